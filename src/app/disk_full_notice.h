// DiskFullNotice: the text a label on the main screen shows while the preference store waits
// for space on the disk (the diary is shown as stored, and changes are saved once there is
// space again), and nothing otherwise. It looks every frame, so it goes as soon as the store
// has saved again.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/label.h"

class DiskFullNotice : public Component {
 public:
  Ref<Label> label{"label"};
  std::string notice;

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float /*deltaTime*/) override {
    const PreferenceStore* prefs = GetEngine().GetServices().prefs;
    label->SetText(prefs && prefs->WaitingForSpace() ? notice : std::string());
  }
};
