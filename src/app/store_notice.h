// StoreNotice: the text a label on the main screen shows while the preference store cannot
// save, and nothing otherwise: one label for a disk without space (the diary is shown as
// stored, and changes are saved once there is space again), one for commits that keep
// failing for another reason (changes are kept only while the app runs). It looks every
// frame, so it goes as soon as the store has saved again.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/label.h"

class StoreNotice : public Component {
 public:
  enum class Trouble { NoSpace, SaveFails };

  Ref<Label> label{"label"};
  Trouble trouble = Trouble::NoSpace;
  std::string notice;

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float /*deltaTime*/) override {
    const PreferenceStore* prefs = GetEngine().GetServices().prefs;
    const bool shown =
        prefs && (trouble == Trouble::NoSpace ? prefs->WaitingForSpace() : prefs->FailingToSave());
    label->SetText(shown ? notice : std::string());
  }
};
