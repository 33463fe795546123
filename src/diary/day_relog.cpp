#include "diary/day_relog.h"

#include <cmath>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "diary/diary_corrections.h"
#include "diary/undo_window.h"
#include "history/day_archive.h"
#include "history/history_format.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/prefs/preference_store.h"

const std::map<std::string, void (DayRelog::*)()>& DayRelog::Operations() {
  static const std::map<std::string, void (DayRelog::*)()> operations = {
      {"HistoryDayRelog", &DayRelog::HistoryDayRelog},
      {"Undo", &DayRelog::Undo},
  };
  return operations;
}

void DayRelog::HistoryDayRelog() {
  if (Relogging()) {
    return;  // the lines of the last press are still on their way
  }
  std::vector<ArchivedLine> lines = openDay ? openDay() : std::vector<ArchivedLine>();
  if (lines.empty()) {
    return;
  }
  EndOffer();
  calculator& c = *diary;
  const PreferenceStore* prefs = GetEngine().GetServices().prefs;
  before_ = Before{c.phraseList.size(), prefs ? prefs->GetFloat(calculator::kTotalKey) : 0,
                   c.Chickenproteins->Text(),
                   archive ? archive->DayStarted() : std::optional<LocalDateTime>()};
  ownFoodText_ = c.YourFoodText;
  pending_.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  added_.clear();
  HandOver();
}

std::optional<float> DayRelog::ProteinOf(const ArchivedLine& line) const {
  if (line.details) {
    return line.details->protein;
  }
  if (line.protein && std::isfinite(*line.protein)) {
    return line.protein;
  }
  // A line kept from before the proteins were kept shows its protein in its text.
  return corrections ? corrections->ProteinFromLine(line.text) : std::nullopt;
}

void DayRelog::HandOver() {
  calculator& c = *diary;
  while (!pending_.empty() && !c.show && !c.reset) {
    ArchivedLine line = std::move(pending_.front());
    pending_.pop_front();
    // The line before it was counted by its tick: its value goes, as `back` clears it.
    calculator::t = 0;
    c.ClearProteinValues();
    const std::optional<float> protein = ProteinOf(line);
    if (!protein) {
      Log::Error("the line \"" + line.text + "\" shows no protein; it is added with none");
    }
    const FoodEntry* food =
        line.details && !line.details->IsOwnFood() ? Catalogue::Find(line.details->food) : nullptr;
    float& value = food ? *food->protein : c.yourProteins;
    if (!c.TakeProtein(value, protein.value_or(0))) {
      Log::Error("the line \"" + line.text + "\" is more protein than the day's total can count; " +
                 "it is not added");
      continue;
    }
    if (food) {
      *food->amount = line.details->amount.value_or(0);
      calculator::t = food->code;
    } else {
      c.YourFoodText = line.details ? line.details->name : std::string();
    }
    c.listitems = line.text;
    c.phraseList.push_back(line.text);
    added_.push_back(line.text);
    c.show = true;
    waiting_ = true;
  }
}

void DayRelog::Finish() {
  calculator& c = *diary;
  waiting_ = false;
  calculator::t = 0;
  c.ClearProteinValues();
  c.YourFoodText = ownFoodText_;
  if (added_.empty()) {
    before_.reset();
    return;
  }
  const HistoryFormat& format = format_.Get(GetEngine());
  const auto count = static_cast<long long>(added_.size());
  const std::string& words = format.PluralKeyword(count) == "one" ? addedOne : addedOther;
  dayRelogBarMessage->SetText(
      HistoryFormat::Fill(words, {format.Grams(static_cast<float>(count))}));
  dayRelogBar->SetActive(true);
  historyDayRelog->SetActive(false);
  offeredAt_ = GetEngine().Time();
}

void DayRelog::Update(float /*deltaTime*/) {
  calculator& c = *diary;
  if (Relogging()) {
    if (c.reset) {
      pending_.clear();  // a clear of the day takes what came so far with it
    }
    // A line's entry is made, and has shown its line, by the time this runs.
    if (!c.show) {
      HandOver();
      if (!c.show) {
        Finish();
      }
    }
    if (Relogging()) {
      GetEngine().WakeAt(GetEngine().Time());  // the next line waits for the next frame
    }
  }
  if (!offeredAt_) {
    return;
  }
  // The offer stands on the past day's screen for 10 seconds of app time, while the lines it
  // added are the day's last.
  const bool stillThere = before_ && c.phraseList.size() == before_->lines + added_.size();
  if (!dayRelogBar->IsShown() || !stillThere || !UndoWindow::Stands(GetEngine(), *offeredAt_)) {
    EndOffer();
  }
}

void DayRelog::Undo() {
  if (!offeredAt_ || Relogging() || !before_) {
    return;
  }
  const Before before = *before_;
  const std::vector<std::string> added = added_;
  EndOffer();
  calculator& c = *diary;
  GameObject& folder = *c.listItemFolder;
  std::vector<GameObject*> entries;
  std::size_t line = 0;
  for (const auto& child : folder.Children()) {
    if (child->IsDestroyPending()) {
      continue;
    }
    if (line >= before.lines && line < before.lines + added.size() && line < c.phraseList.size() &&
        c.phraseList[line] == added[line - before.lines]) {
      entries.push_back(child.get());
    }
    ++line;
  }
  if (entries.size() != added.size()) {
    return;
  }
  // The last first, so the ones before keep their places.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    corrections->RemoveEntry(**it);
  }
  corrections->EndOffer();
  calculator::Ck1 = before.total;
  if (PreferenceStore* prefs = GetEngine().GetServices().prefs) {
    prefs->SetFloat(calculator::kTotalKey, before.total);
  }
  c.Chickenproteins->SetText(before.caption);
  if (archive) {
    archive->SetDayStarted(before.started);
  }
}

void DayRelog::EndOffer() {
  offeredAt_.reset();
  if (dayRelogBar) {
    dayRelogBar->SetActive(false);
  }
  if (historyDayRelog) {
    historyDayRelog->SetActive(true);
  }
}
