/*
 * Turns the names in a play script into live objects, buttons and input fields, or throws a
 * ScriptError. Plain names go through the engine's name index, while paths are walked step by step
 * from an object found that way. Parts may still be waiting to be built, so each lookup has them
 * built before it reads children or components. Where several objects share a name, being shown is
 * what settles the choice.
 */
#include "app/play_lookup.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "app/play_script.h"
#include "app/script_error.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace {

// The objects named `name` at or below `object`, in layout order.
void CollectNamed(GameObject& object, const std::string& name, std::vector<GameObject*>* found) {
  if (object.Name() == name) {
    found->push_back(&object);
  }
  // The search goes on below a match, so an object and its descendant of the same name are both
  // found.
  for (const auto& child : object.Children()) {
    CollectNamed(*child, name, found);
  }
}

}  // namespace

// One such character is enough, so an object whose own name contains '[' or '/' cannot be reached
// by its plain name.
bool PlayLookup::IsPath(const std::string& name) {
  return name.find('[') != std::string::npos || name.find('/') != std::string::npos;
}

GameObject& PlayLookup::FindPath(const std::string& path) {
  GameObject* current = nullptr;
  std::size_t start = 0;
  // The <= lets a path ending in '/' yield one last empty step, which is then refused for its
  // empty name.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string step =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::string name = step;
    std::optional<std::size_t> index;
    if (const auto open = step.find('['); open != std::string::npos) {
      long number = 0;
      // For "List[2]" the bracket is at 4 and the size is 7, so one character from position 5 is
      // parsed: "2". The test for ']' comes first because "List[" would make the length wrap below
      // zero.
      if (step.back() != ']' ||
          !PlayScript::ParseCount(step.substr(open + 1, step.size() - open - 2), number)) {
        throw ScriptError{"'" + path + "' is not a path of the form PARENT[i]/NAME"};
      }
      name = step.substr(0, open);
      index = static_cast<std::size_t>(number);
    }
    if (name.empty()) {
      throw ScriptError{"'" + path + "' is not a path of the form PARENT[i]/NAME"};
    }
    if (!current) {
      // The name holds neither '/' nor '[' by now, so FindObject does not call back into FindPath.
      current = &FindObject(name);
    } else {
      // CollectNamed sees only children that exist, so everything below is built first. The search
      // starts at the children, which keeps the current object from matching itself.
      engine_.EnsureTreeBuilt(*current);
      std::vector<GameObject*> inside;
      for (const auto& child : current->Children()) {
        CollectNamed(*child, name, &inside);
      }
      std::vector<GameObject*> shown;
      std::copy_if(inside.begin(), inside.end(), std::back_inserter(shown),
                   [](GameObject* object) { return object->IsShown(); });
      // A single match is taken even when hidden; among several, exactly one must be shown. Three
      // matches with one shown give that one, while two hidden ones are ambiguous.
      if (inside.size() != 1 && shown.size() != 1) {
        throw ScriptError{
            inside.empty()
                ? "no object named '" + name + "' in '" + path.substr(0, start - 1) + "'"
                : "ambiguous name '" + name + "' in '" + path.substr(0, start - 1) + "'"};
      }
      current = inside.size() == 1 ? inside.front() : shown.front();
    }
    if (index) {
      // Built before counting, or waiting children would be missing from the count. Indexes start
      // at 0, so "List[2]" is the third child and needs at least three.
      engine_.EnsureBuilt(*current);
      if (*index >= current->ChildCount()) {
        throw ScriptError{"'" + name + "' has " + std::to_string(current->ChildCount()) +
                          " children, so there is no " + step};
      }
      current = current->Child(*index);
    }
    if (slash == std::string::npos) {
      break;
    }
    start = slash + 1;
  }
  return *current;
}

GameObject& PlayLookup::FindObject(const std::string& name) {
  if (IsPath(name)) {
    return FindPath(name);
  }
  // Through the engine's name index: the cost is what carries the name, not the whole tree.
  std::size_t count = 0;
  GameObject* only = nullptr;
  std::vector<GameObject*> shown;
  engine_.ForEachNamed(name, Build::Waiting, [&](GameObject& object) {
    ++count;
    // Holds the last match seen, so it is meaningful only when the count is 1.
    only = &object;
    if (object.IsShown()) {
      shown.push_back(&object);
    }
  });
  if (count == 0) {
    throw ScriptError{"no object named '" + name + "'"};
  }
  // A sole match is returned even when hidden; callers that need it shown, such as FindShownField,
  // test that themselves.
  if (count == 1) {
    return *only;
  }
  if (shown.size() == 1) {
    return *shown.front();
  }
  throw ScriptError{"ambiguous name '" + name + "' (" + std::to_string(count) + " objects, " +
                    std::to_string(shown.size()) + " shown)"};
}

GameObject& PlayLookup::FindMade(const std::string& name) {
  GameObject& object = FindObject(name);
  engine_.EnsureBuilt(object);
  return object;
}

Button& PlayLookup::FindButton(const std::string& name, bool mustBeShown) {
  // At a path only the object's own button counts; operations are not searched.
  if (IsPath(name)) {
    GameObject& object = FindMade(name);
    auto* button = object.GetComponent<Button>();
    if (!button) {
      throw ScriptError{"'" + name + "' is not a button"};
    }
    if (mustBeShown && (!object.IsShown() || !button->interactable)) {
      throw ScriptError{"no shown, interactable button '" + name + "'"};
    }
    return *button;
  }
  auto takes = [mustBeShown](const Button& button) {
    return !mustBeShown || (button.GetGameObject().IsShown() && button.interactable);
  };
  // A button whose object has the name wins over one bound to an operation of that name;
  // only when none of the first kind qualifies are all buttons searched for the second.
  std::vector<Button*> found;
  engine_.ForEachNamed(name, Build::Waiting, [&](GameObject& object) {
    engine_.EnsureBuilt(object);
    // Each component is looked at, so two qualifying buttons on one object count as two matches.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      auto* button = dynamic_cast<Button*>(object.ComponentAt(i));
      if (button && takes(*button)) {
        found.push_back(button);
      }
    }
  });
  if (found.empty()) {
    for (Button* button : engine_.FindComponents<Button>(Build::Waiting)) {
      // Buttons whose object has the name were already judged above. Leaving them out keeps a
      // hidden one from being reconsidered through its operation.
      if (button->GetGameObject().Name() != name && button->Operation() == name && takes(*button)) {
        found.push_back(button);
      }
    }
  }
  // With mustBeShown every candidate is shown already, so this choice would settle nothing.
  // Without it, a single shown button wins over its hidden namesakes.
  if (!mustBeShown && found.size() > 1) {
    std::vector<Button*> shown;
    for (Button* button : found) {
      if (button->GetGameObject().IsShown()) {
        shown.push_back(button);
      }
    }
    if (shown.size() == 1) {
      return *shown.front();
    }
  }
  if (found.empty()) {
    throw ScriptError{std::string(mustBeShown ? "no shown, interactable button '" : "no button '") +
                      name + "'"};
  }
  if (found.size() > 1) {
    throw ScriptError{"ambiguous button '" + name + "' (" + std::to_string(found.size()) +
                      " match)"};
  }
  return *found.front();
}

InputField& PlayLookup::FindShownField(const std::string& name) {
  if (IsPath(name)) {
    GameObject& object = FindMade(name);
    auto* field = object.GetComponent<InputField>();
    if (!field || !object.IsShown()) {
      throw ScriptError{"no shown input field '" + name + "'"};
    }
    return *field;
  }
  InputField* found = nullptr;
  bool ambiguous = false;
  engine_.ForEachNamed(name, Build::Waiting, [&](GameObject& object) {
    engine_.EnsureBuilt(object);
    if (auto* field = object.GetComponent<InputField>(); field && object.IsShown()) {
      // Tested before found is overwritten: the first shown field leaves it false, a second makes
      // it true. Hidden fields do not count.
      ambiguous = ambiguous || found;
      found = field;
    }
  });
  if (ambiguous) {
    throw ScriptError{"ambiguous input field '" + name + "'"};
  }
  if (!found) {
    throw ScriptError{"no shown input field '" + name + "'"};
  }
  return *found;
}
