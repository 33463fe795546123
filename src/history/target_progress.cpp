#include "history/target_progress.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "history/day_archive.h"
#include "history/history_format.h"
#include "history/history_stats.h"
#include "platform/engine/engine.h"

namespace {

// The same bits: a NaN is the same as itself, and -0 differs from 0 only in its sign.
bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool Same(std::optional<float> a, std::optional<float> b) {
  return a.has_value() == b.has_value() && (!a || Same(*a, *b));
}

}  // namespace

std::string TargetProgress::TextFor(float grams, std::optional<float> target) const {
  if (!target || !HistoryStats::TargetInRange(*target)) {
    return texts.none;
  }
  if (!std::isfinite(grams)) {
    return std::string();  // a damaged total has no distance to tell
  }
  const HistoryFormat& format = format_.Get(GetEngine());
  // Reached as the history's chart and streak say it: the total itself, not as rounded.
  if (grams >= *target) {
    return HistoryFormat::Fill(texts.reached, {format.ReadableGrams(grams - *target)});
  }
  return HistoryFormat::Fill(texts.toGo, {format.ReadableGrams(*target - grams)});
}

void TargetProgress::Update(float /*deltaTime*/) {
  const float grams = total ? *total : 0;
  std::optional<float> target;
  if (archive && archive->LastTarget()) {
    target = archive->LastTarget()->grams;
  }
  if (shown_ && Same(grams, shownTotal_) && Same(target, shownTarget_)) {
    return;
  }
  targetProgress->SetText(TextFor(grams, target));
  shown_ = true;
  shownTotal_ = grams;
  shownTarget_ = target;
}
