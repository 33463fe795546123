// GameUI: the progress ring. Every frame it copies the day's total, fills the ring image by
// the target itself (clamped to 0..1, not a ratio), writes "<floor(total)> OF <target>GRAMS"
// and turns the holder to -total degrees in screen space, one degree clockwise per gram. The
// total is read through `total`, which the scene points at the diary's class-wide total.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

class Engine;
class LocaleNumbers;

class GameUI : public Component {
 public:
  // Display elements, set by the layout.
  Ref<GameObject> FxHolder{"FxHolder"};
  Ref<Image> CircleImage{"CircleImage"};
  Ref<Label> textprogress{"textprogress"};
  float progress = 0;
  // The day's total; until the scene points it elsewhere, an empty diary.
  const float* total = &kNoTotal;

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

  static const std::map<std::string, void (GameUI::*)()>& Operations();

 private:
  static constexpr float kNoTotal = 0;

  // What the text says, to know when it must be written again.
  struct Shown {
    float grams = -1;
    float target = -1;
    const LocaleNumbers* numbers = nullptr;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  Shown shown_;
  unsigned shownRevision_ = 0;
};
