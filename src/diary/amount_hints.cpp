#include "diary/amount_hints.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/numbers/locale_numbers.h"

namespace {

std::string Fill(std::string text, const std::string& value) {
  if (const auto slot = text.find("{0}"); slot != std::string::npos) {
    text.replace(slot, 3, value);
  }
  return text;
}

const LocaleNumbers& Numbers(Engine& engine) {
  static const LocaleNumbers english("en");
  const LocaleNumbers* numbers = engine.GetServices().numbers;
  return numbers ? *numbers : english;
}

}  // namespace

std::size_t AmountHints::Add(Panel panel) {
  panels_.push_back({std::move(panel), {}, false, std::nullopt});
  return panels_.size() - 1;
}

void AmountHints::SetParts(std::size_t index, Panel panel) {
  if (index < panels_.size()) {
    panels_[index].panel = std::move(panel);
  }
}

void AmountHints::ShowPreview(State& state) {
  const std::string& text = state.panel.field->Text();
  state.previewed = text;
  state.hasPreview = true;
  if (!state.panel.preview) {
    return;
  }
  const LocaleNumbers& numbers = Numbers(GetEngine());
  float amount = 0;
  std::string preview;
  if (numbers.TryParse(text, amount)) {
    // The same 32-bit product the converter will make.
    const float protein = amount * state.panel.factor;
    if (std::isfinite(protein)) {
      preview = Fill(previewText, numbers.Format(protein));
    }
  }
  state.panel.preview->SetText(preview);
}

void AmountHints::Update(float /*deltaTime*/) {
  // One food panel at a time is shown; look where it was last first.
  std::size_t shown = panels_.size();
  if (lastShown_ < panels_.size() && panels_[lastShown_].panel.panel &&
      panels_[lastShown_].panel.panel->ActiveSelf()) {
    shown = lastShown_;
  } else {
    for (std::size_t i = 0; i < panels_.size(); ++i) {
      if (panels_[i].panel.panel && panels_[i].panel.panel->ActiveSelf()) {
        shown = i;
        break;
      }
    }
  }
  if (shown == panels_.size()) {
    return;
  }
  lastShown_ = shown;
  State& state = panels_[shown];
  if (!state.panel.field) {
    return;
  }
  const std::string& text = state.panel.field->Text();
  if (!state.hasPreview || text != state.previewed) {
    ShowPreview(state);
    // A refusal's hint goes once the refused amount is changed; the soft one follows the text.
    if (state.refused && text != *state.refused) {
      state.refused.reset();
    }
    if (!state.refused && state.panel.hint) {
      state.panel.hint->SetText(UnusualHint(state));
    }
  }
}

std::string AmountHints::UnusualHint(const State& state) const {
  const Panel& panel = state.panel;
  const LocaleNumbers& numbers = Numbers(GetEngine());
  float amount = 0;
  if (panel.unusualText.empty() || !numbers.TryParse(panel.field->Text(), amount) ||
      !(amount > panel.unusualAbove)) {
    return std::string();
  }
  return Fill(panel.unusualText, numbers.Format(amount / panel.unusualDivisor));
}

void AmountHints::Confirmed(std::size_t index) noexcept {
  // Called also while the converter's own error is on its way to the engine's report.
  try {
    Refused(index);
  } catch (...) {
  }
}

void AmountHints::Refused(std::size_t index) {
  if (index >= panels_.size()) {
    return;
  }
  State& state = panels_[index];
  if (!state.panel.panel || !state.panel.panel->ActiveSelf() || !state.panel.field ||
      !state.panel.hint) {
    return;  // accepted: the converter left the panel
  }
  const LocaleNumbers& numbers = Numbers(GetEngine());
  const std::string& text = state.panel.field->Text();
  const std::string example = numbers.Format(80.5f);
  std::string why;
  switch (numbers.WhyUnreadable(text)) {
    case LocaleNumbers::ReadProblem::Empty:
      why = emptyText;
      break;
    case LocaleNumbers::ReadProblem::NotANumber:
      why = notANumberText;
      break;
    case LocaleNumbers::ReadProblem::TooLarge:
    case LocaleNumbers::ReadProblem::None:
      // Read, yet refused: its protein or the new total would be beyond any number.
      why = tooLargeText;
      break;
  }
  state.refused = text;
  state.panel.hint->SetText(Fill(why, example));
}
