#include "platform/input/hit_tester.h"

#include "platform/engine/engine.h"
#include "platform/input/visible_objects.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"

namespace {

bool Under(const VisibleObject& visible, float x, float y) {
  return visible.clip.Contains(x, y) && visible.rect.Contains(x, y);
}

}  // namespace

Hit HitTester::At(const Engine& engine, float x, float y) {
  Hit hit;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    if (!Under(visible, x, y)) {
      return;
    }
    GameObject& object = *visible.object;
    auto* button = object.GetComponent<Button>();
    auto* field = object.GetComponent<InputField>();
    auto* panel = object.GetComponent<Panel>();
    if (button || field || (panel && panel->opaque)) {
      hit = {&object, button, field};
    }
  });
  return hit;
}

ScrollView* HitTester::ScrollAt(const Engine& engine, float x, float y) {
  ScrollView* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    if (visible.clip.Contains(x, y)) {
      if (auto* view = visible.object->GetComponent<ScrollView>()) {
        found = view;
      }
    }
  });
  return found;
}

ScrollView* HitTester::FirstScroll(const Engine& engine) {
  ScrollView* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    if (!found && !visible.clip.Empty()) {
      found = visible.object->GetComponent<ScrollView>();
    }
  });
  return found;
}

std::vector<GameObject*> HitTester::Focusables(const Engine& engine) {
  std::vector<GameObject*> found;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    GameObject& object = *visible.object;
    auto* button = object.GetComponent<Button>();
    const bool onScreen = !visible.clip.Intersect(visible.rect).Empty();
    if (onScreen && ((button && button->interactable) || object.GetComponent<InputField>())) {
      found.push_back(&object);
    }
  });
  return found;
}

Button* HitTester::BackButton(const Engine& engine) {
  Button* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    auto* button = visible.object->GetComponent<Button>();
    if (button && button->interactable && button->goesBack) {
      found = button;
    }
  });
  return found;
}

std::vector<GameObject*> HitTester::PanelsFocusingFirstField(const Engine& engine) {
  std::vector<GameObject*> found;
  for (const auto& root : engine.Roots()) {
    // Shown first: a hidden panel's parts may wait to be made.
    if (!root->IsShown()) {
      continue;
    }
    auto* panel = root->GetComponent<Panel>();
    if (panel && panel->focusesFirstField) {
      found.push_back(root.get());
    }
  }
  return found;
}

GameObject* HitTester::FirstField(const Engine& engine, const GameObject& panel) {
  GameObject* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    if (!found && visible.object->GetComponent<InputField>()) {
      for (const GameObject* up = visible.object; up; up = up->Parent()) {
        if (up == &panel) {
          found = visible.object;
          break;
        }
      }
    }
  });
  return found;
}
