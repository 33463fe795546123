// TargetProgress: how far today's total is from the daily target, on a label under the ring:
// "72 g to go", "Target reached: 12 g over", or, while no target was ever worked out, an
// invitation to answer the questionnaire. The target is the last one the questionnaire
// worked out, as the archive remembers it across runs; the ring and the questionnaire's own
// class-wide target are not touched. The text is made again only when the total or the
// target changes, so a frame that changes neither costs a comparison.
#pragma once

#include <optional>
#include <string>

#include "history/lazy_history_format.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/label.h"

class DayArchive;

class TargetProgress : public Component {
 public:
  struct Texts {
    std::string toGo;     // "{0} g to go"
    std::string reached;  // "Target reached: {0} g over"
    std::string none;     // "Answer the questionnaire for your daily target"
  };

  // Set by the layout.
  DayArchive* archive = nullptr;
  const float* total = nullptr;
  Texts texts;
  Ref<Label> targetProgress{"targetProgress"};

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;
  // The text for a total against a target (none: no target in range).
  std::string TextFor(float total, std::optional<float> target) const;

 private:
  LazyHistoryFormat format_;
  bool shown_ = false;
  float shownTotal_ = 0;
  std::optional<float> shownTarget_;
};
