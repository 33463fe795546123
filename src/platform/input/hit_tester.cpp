/*
 * Answers by walking the visible objects in drawing order, except for panels that focus a field,
 * which are sought among the engine's roots. A query for what is on top lets later matches
 * overwrite earlier ones; a query for the first keeps its match and ignores the rest of the walk.
 * The pointers returned belong to the engine's objects, and null or an empty list means nothing
 * matched.
 */
#include "platform/input/hit_tester.h"

#include <algorithm>
#include <cmath>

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

Hit HitTester::At(Engine& engine, float x, float y) {
  Hit hit;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    if (!Under(visible, x, y)) {
      return;
    }
    GameObject& object = *visible.object;
    auto* button = object.GetComponent<Button>();
    auto* field = object.GetComponent<InputField>();
    auto* panel = object.GetComponent<Panel>();
    // A button that is not interactable still takes the point and shields what lies beneath it, so
    // callers check that flag themselves. A panel that is not opaque leaves the earlier hit
    // standing.
    if (button || field || (panel && panel->opaque)) {
      hit = {&object, button, field};
    }
  });
  return hit;
}

ScrollView* HitTester::ScrollAt(Engine& engine, float x, float y) {
  ScrollView* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    // Only the clip is tested, not the object's own rectangle, so a point in the viewport below a
    // short list still finds the list. A nested view comes later in the walk and replaces the
    // outer one.
    if (visible.clip.Contains(x, y)) {
      if (auto* view = visible.object->GetComponent<ScrollView>()) {
        found = view;
      }
    }
  });
  return found;
}

ScrollView* HitTester::FirstScroll(Engine& engine) {
  ScrollView* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    // A view whose clip is empty has no part in sight, so scrolling it by key would show nothing.
    if (!found && !visible.clip.Empty()) {
      found = visible.object->GetComponent<ScrollView>();
    }
  });
  return found;
}

std::vector<GameObject*> HitTester::Focusables(Engine& engine) {
  struct Place {
    GameObject* object;
    float top;
    float left;
  };
  std::vector<Place> found;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    GameObject& object = *visible.object;
    auto* button = object.GetComponent<Button>();
    const CanvasRect seen = visible.clip.Intersect(visible.rect);
    // A control partly inside its viewport counts; one scrolled right out of it does not, so Tab
    // skips it.
    if (!seen.Empty() && ((button && button->interactable) || object.GetComponent<InputField>())) {
      // Whole canvas units, so controls of one row drawn a fraction apart share their row.
      found.push_back({&object, std::round(visible.rect.y), std::round(visible.rect.x)});
    }
  });
  // Reading order: top to bottom, then left to right, as drawn; layout order among equals.
  std::stable_sort(found.begin(), found.end(), [](const Place& a, const Place& b) {
    // Comparing rounded values keeps this a strict weak ordering, which stable_sort requires and a
    // tolerance would break. Tops of 99.8 and 100.2 both become 100, and the left edge decides.
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  std::vector<GameObject*> order;
  order.reserve(found.size());
  for (const Place& place : found) {
    order.push_back(place.object);
  }
  return order;
}

Button* HitTester::BackButton(Engine& engine) {
  Button* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    auto* button = visible.object->GetComponent<Button>();
    if (button && button->interactable && button->goesBack) {
      found = button;
    }
  });
  return found;
}

InputField* HitTester::FieldEscapeClears(Engine& engine) {
  InputField* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    auto* field = visible.object->GetComponent<InputField>();
    // An empty field is passed over, which lets Escape go on to the back button.
    if (!found && field && field->escapeClears && !field->Text().empty()) {
      found = field;
    }
  });
  return found;
}

std::vector<GameObject*> HitTester::PanelsFocusingFirstField(Engine& engine) {
  std::vector<GameObject*> found;
  // Indexed: a build may make objects, which may move the list.
  for (std::size_t i = 0; i < engine.Roots().size(); ++i) {
    // This refers to the object, not to its slot in the list, so it stays good if building moves
    // the list.
    GameObject& root = *engine.Roots()[i];
    // Shown first: a hidden panel's parts may wait to be made, and stay waiting.
    if (!root.IsShown()) {
      continue;
    }
    engine.EnsureBuilt(root);
    auto* panel = root.GetComponent<Panel>();
    if (panel && panel->focusesFirstField) {
      found.push_back(&root);
    }
  }
  return found;
}

GameObject* HitTester::FirstField(Engine& engine, const GameObject& panel) {
  GameObject* found = nullptr;
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) {
    if (!found && visible.object->GetComponent<InputField>()) {
      // The climb starts at the field's own object and goes up through its parents, so a field at
      // any depth in the panel matches.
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
