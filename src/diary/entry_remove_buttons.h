// EntryRemoveButtons: gives each diary entry its remove button when the entry first comes into
// sight (the list's rows in its viewport, whether or not the diary panel is shown just then).
// The entry template carries none, so restoring a long diary, and the memory it takes, stay as
// they were: only the entries the user has had in sight carry a button, and every entry on the
// screen does.
#pragma once

#include <functional>

#include "platform/engine/component.h"

class GameObject;

class EntryRemoveButtons : public Component {
 public:
  static constexpr const char* kButtonName = "RemoveLine";

  // Makes the button inside `entry`; set by the layout.
  std::function<void(GameObject& entry)> makeButton;

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;
};
