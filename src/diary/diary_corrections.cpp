#include "diary/diary_corrections.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "diary/day_recorder.h"
#include "diary/deferred_entry.h"
#include "diary/line_protein_table.h"
#include "diary/undo_window.h"
#include "history/day_archive.h"
#include "platform/clock/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/label.h"

namespace {

// The room the removal bar takes below the list while it shows.
constexpr float kBarRoom = 56;

PreferenceStore& Prefs(Engine& engine) {
  PreferenceStore* prefs = engine.GetServices().prefs;
  if (!prefs) {
    throw std::logic_error("the diary has no preference store");
  }
  return *prefs;
}

}  // namespace

const std::map<std::string, void (DiaryCorrections::*)()>& DiaryCorrections::Operations() {
  static const std::map<std::string, void (DiaryCorrections::*)()> operations = {
      {"Undo", &DiaryCorrections::Undo},
  };
  return operations;
}

std::optional<float> DiaryCorrections::ProteinFromLine(const std::string& line) const {
  const std::string closing = calculator::kClosingWords;
  if (line.size() < closing.size() ||
      line.compare(line.size() - closing.size(), std::string::npos, closing) != 0) {
    return std::nullopt;
  }
  const std::size_t end = line.size() - closing.size();
  const std::size_t equals = end == 0 ? std::string::npos : line.rfind('=', end - 1);
  if (equals == std::string::npos) {
    return std::nullopt;
  }
  const std::string number = line.substr(equals + 1, end - equals - 1);
  // A line is written in the locale of the day it was added, most likely the user's own.
  float value = 0;
  const LocaleNumbers* numbers = GetEngine().GetServices().numbers;
  if ((numbers && numbers->TryParse(number, value)) ||
      LocaleNumbers("en").TryParse(number, value)) {
    return value;
  }
  return std::nullopt;
}

void DiaryCorrections::EnsureLoaded(calculator& c) {
  // A line whose tick has not come yet (a converter pressed in this frame) is in the list but
  // not here: the proteins are read again so that every line has its place.
  if (loaded_ && proteins_.size() == c.phraseList.size()) {
    return;
  }
  proteins_ =
      table ? table->Read(std::span<const std::string>(c.phraseList.begin(), c.phraseList.end()))
            : std::vector<std::optional<float>>(c.phraseList.size());
  loaded_ = true;
}

const std::vector<std::optional<float>>& DiaryCorrections::KnownProteins() {
  EnsureLoaded(*diary);
  return proteins_;
}

std::vector<LineRecord> DiaryCorrections::KnownRecords() {
  DayRecords known = KnownDayRecords();
  std::vector<LineRecord> records(known.proteins.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].protein = known.proteins[i];
  }
  for (auto& [position, details] : known.details) {
    records[position].details = std::move(details);
  }
  return records;
}

DayRecords DiaryCorrections::KnownDayRecords() {
  DayRecords known;
  known.proteins = ProteinsNow();
  if (table) {
    known.details = table->ReadDetails(
        std::span<const std::string>(diary->phraseList.begin(), diary->phraseList.end()),
        known.proteins);
  }
  return known;
}

DayRecords DiaryCorrections::ClearingRecords() {
  std::shared_ptr<const LineDetailsSource> lent =
      table ? table->KeptDetails(diary->phraseList.Shared()) : nullptr;
  if (!lent) {
    return KnownDayRecords();
  }
  DayRecords known;
  known.proteins = ProteinsNow();
  known.detailsSource = std::move(lent);
  return known;
}

std::vector<std::optional<float>> DiaryCorrections::ProteinsNow() const {
  const calculator& c = *diary;
  // Read for the moment when not held already: a clear asks for them once, and its undo has
  // the rows to read again.
  if (loaded_ && proteins_.size() == c.phraseList.size()) {
    return proteins_;
  }
  if (table) {
    return table->Read(std::span<const std::string>(c.phraseList.begin(), c.phraseList.end()));
  }
  return std::vector<std::optional<float>>(c.phraseList.size());
}

std::size_t DiaryCorrections::LineOf(const GameObject& entry) const {
  // Entries on their way out stand behind the others and count for no line.
  std::size_t index = 0;
  for (const auto& child : diary->listItemFolder->Children()) {
    if (child.get() == &entry) {
      break;
    }
    index += child->IsDestroyPending() ? 0 : 1;
  }
  return index;
}

LineRecord DiaryCorrections::RecordOf(std::size_t index) {
  calculator& c = *diary;
  if (index >= c.phraseList.size()) {
    return {};
  }
  if (table) {
    return table->ReadRecord(index, c.phraseList[index]);
  }
  EnsureLoaded(c);
  return LineRecord{proteins_[index], std::nullopt};
}

std::optional<LineDetails> DiaryCorrections::DetailsOf(std::size_t index) {
  return RecordOf(index).details;
}

void DiaryCorrections::ReplaceLine(std::size_t index, std::string line, LineRecord record,
                                   const std::string& shown) {
  calculator& c = *diary;
  if (index >= c.phraseList.size()) {
    return;
  }
  Prefs(GetEngine()).SetString(calculator::LineKey(c.StoredIndex(index)), line);
  if (table) {
    table->Put(index, line, record);
  }
  if (loaded_ && proteins_.size() == c.phraseList.size()) {
    proteins_[index] = record.protein;
  }
  c.phraseList.ReplaceSaved(index, std::move(line));
  GameObject& folder = *c.listItemFolder;
  if (index < folder.ChildCount()) {
    DeferredEntry::SetShownText(*folder.Child(index), shown);
  }
}

std::optional<float> DiaryCorrections::RunningTotal() {
  calculator& c = *diary;
  EnsureLoaded(c);
  return LinesTotal(c);
}

void DiaryCorrections::ShowTotal(float total) {
  SetTotal(total);
  diary->SetString();
}

void DiaryCorrections::PutBackTotal(float total, const std::string& caption) {
  SetTotal(total);
  diary->Chickenproteins->SetText(caption);
}

LineRecord DiaryCorrections::NewLineRecord(const calculator& c) const {
  const WallClock* clock = GetEngine().GetServices().clock;
  LineDetails details;
  details.added = clock ? clock->Now() : LocalDateTime();
  // The converter that made the line left its protein in the food's value (or in the own
  // food's), where the tick that just counted it read it too.
  if (const FoodEntry* food = Catalogue::Find(calculator::t)) {
    details.food = food->code;
    details.amount = *food->amount;
    details.unit = food->unit == FoodUnit::Millilitres ? LineUnit::Millilitres : LineUnit::Grams;
    details.protein = *food->protein;
  } else {
    details.name = c.YourFoodText;
    details.protein = c.yourProteins;
  }
  LineRecord record{details.protein, std::nullopt};
  // An own food's line begins with its name; a line handed over without one (a past day's
  // line kept before the details were) is not that food's, and gets no details.
  const bool named = !details.IsOwnFood() ||
                     (!c.phraseList.empty() && c.phraseList.back().starts_with(details.name + "="));
  if (named && details.WellFormed()) {
    record.details = std::move(details);
  }
  return record;
}

void DiaryCorrections::ListLoaded(calculator& /*diary*/) {
  EndOffer();
  proteins_.clear();
  loaded_ = false;
}

void DiaryCorrections::ListSaved(calculator& c) {
  // The clear empties the list: its lines' proteins go with it (their rows stay, as the keys).
  if (loaded_ && c.phraseList.size() < proteins_.size() && c.phraseList.empty()) {
    proteins_.clear();
  }
}

void DiaryCorrections::LineAdded(calculator& c) {
  EndOffer();
  if (c.phraseList.empty()) {
    return;  // a clear in the same tick took the line
  }
  LineRecord record = NewLineRecord(c);
  const std::size_t position = c.phraseList.size() - 1;
  if (table) {
    table->Put(position, c.phraseList.back(), record);
  }
  if (lineRecorded && record.details) {
    lineRecorded(*record.details);
  }
  if (loaded_ && proteins_.size() == position) {
    proteins_.push_back(record.protein);
  } else {
    loaded_ = false;  // read again when next needed
  }
}

void DiaryCorrections::DayClearing(calculator& c) {
  clearing_.reset();
  Clear day;
  day.lines = c.phraseList;
  // The proteins go with the day when held (the clear leaves none to hold); else the undo
  // leaves them to be read again.
  day.proteinsLoaded = loaded_ && proteins_.size() == c.phraseList.size();
  if (day.proteinsLoaded) {
    day.proteins = std::move(proteins_);
  }
  std::size_t line = 0;
  for (const auto& child : c.listItemFolder->Children()) {
    if (!child->IsDestroyPending() && line < day.lines.size()) {
      const std::string& shown = DeferredEntry::ShownText(*child);
      if (shown != day.lines[line]) {
        day.shownOtherwise.emplace_back(line, shown);
      }
      ++line;
    }
  }
  day.total = Prefs(GetEngine()).GetFloat(calculator::kTotalKey);
  day.caption = c.Chickenproteins->Text();
  if (recorder && recorder->archive) {
    day.started = recorder->archive->DayStarted();
  }
  day.directLines = c.directLines_;
  day.skippedLines = c.skippedLines_;
  clearing_ = std::move(day);
}

void DiaryCorrections::DayCleared(calculator& /*diary*/) {
  // Whatever was offered before belongs to a day that is gone now.
  EndOffer();
  if (!clearing_) {
    return;
  }
  Clear day = std::move(*clearing_);
  clearing_.reset();
  proteins_.clear();
  if (recorder) {
    day.archived = recorder->LastArchived();
  }
  // An empty day had nothing to take back.
  if (!day.lines.empty() || day.total != 0) {
    Offer(std::move(day));
  }
}

void DiaryCorrections::RemoveEntry(GameObject& entry) {
  calculator& c = *diary;
  GameObject& folder = *c.listItemFolder;
  if (entry.Parent() != &folder || entry.IsDestroyPending()) {
    return;
  }
  if (c.skippedLines_ > 0) {
    // Its stored lines past those shown would shift out of place.
    Log::Error(
        "this diary keeps more stored lines than it shows; clear the day before removing "
        "a line");
    return;
  }
  const std::size_t index = LineOf(entry);
  Engine& engine = GetEngine();
  if (index >= c.phraseList.size()) {
    engine.Destroy(&entry);  // an entry with no line of the day behind it
    return;
  }
  EnsureLoaded(c);
  Removal removal;
  removal.index = index;
  removal.line = c.phraseList[index];
  removal.record = RecordOf(index);
  removal.shown = DeferredEntry::ShownText(entry);
  removal.total = Prefs(engine).GetFloat(calculator::kTotalKey);
  removal.caption = c.Chickenproteins->Text();
  // A line stored before the proteins were kept has its protein in its own text.
  const std::optional<float> protein =
      removal.record.protein ? removal.record.protein : ProteinFromLine(removal.line);
  if (!protein) {
    Log::Error("the line \"" + removal.line +
               "\" shows no protein to take off the day's total; the total stays");
  }
  const std::size_t lines = c.phraseList.size();
  c.phraseList.erase(c.phraseList.begin() + static_cast<std::ptrdiff_t>(index));
  proteins_.erase(proteins_.begin() + static_cast<std::ptrdiff_t>(index));
  // Out of sight and behind the others at once, so the list closes up in this frame; the
  // object itself goes at the frame's end.
  entry.SetActive(false);
  entry.SetSiblingIndex(folder.ChildCount() - 1);
  engine.Destroy(&entry);
  // The remaining lines added up again leave no trace of the removed one in the total; with a
  // line stored before the proteins were kept, the removed protein comes off the stored total,
  // and a removed line that shows no protein leaves the total as it was.
  const std::optional<float> remaining = protein ? LinesTotal(c) : std::nullopt;
  SetTotal(remaining ? *remaining : removal.total - protein.value_or(0.0f));
  c.SetString();
  c.SaveList();
  // The later lines' rows move up with them.
  if (table) {
    table->Move(index + 1, lines, -1);
  }
  // A removal while the bar shows joins its offer: one undo puts back every line it took.
  if (auto* removals = std::get_if<Removals>(&offer_)) {
    removals->push_back(std::move(removal));
    offeredAt_ = engine.Time();
    return;
  }
  Offer(Removals{std::move(removal)});
}

std::optional<float> DiaryCorrections::LinesTotal(const calculator& c) const {
  if (proteins_.size() != c.phraseList.size()) {
    return std::nullopt;
  }
  float total = 0;
  for (const std::optional<float>& protein : proteins_) {
    if (!protein) {
      return std::nullopt;
    }
    total += *protein;
  }
  return total;
}

void DiaryCorrections::SetTotal(float total) {
  calculator::Ck1 = total;
  Prefs(GetEngine()).SetFloat(calculator::kTotalKey, total);
}

void DiaryCorrections::RestoreEntry(calculator& c, const std::string& shown, std::size_t index) {
  // The entry's text component rewrites a new entry only for a catalogue food code; with none
  // the entry keeps the text it showed before.
  calculator::t = 0;
  GameObject& folder = *c.listItemFolder;
  GameObject* entry =
      GetEngine().InstantiateDeferred(*c.listItem, &folder, std::make_unique<DeferredEntry>(shown));
  // With no more entries before it than its place, the new last entry already stands there:
  // the entries of an undone clear come back one after another without a search each.
  if (folder.ChildCount() - 1 <= index) {
    return;
  }
  std::size_t at = 0;
  for (std::size_t live = 0; at < folder.ChildCount() && live < index; ++at) {
    live += folder.Child(at)->IsDestroyPending() ? 0 : 1;
  }
  if (at + 1 < folder.ChildCount()) {
    entry->SetSiblingIndex(at);
  }
}

void DiaryCorrections::Undo() {
  if (!Offering()) {
    return;
  }
  auto offer = std::move(offer_);
  EndOffer();
  calculator& c = *diary;
  if (auto* removals = std::get_if<Removals>(&offer)) {
    // The last removal first, so each line goes back to the place it was taken from.
    for (auto removal = removals->rbegin(); removal != removals->rend(); ++removal) {
      UndoRemoval(c, std::move(*removal));
    }
  } else if (auto* clear = std::get_if<Clear>(&offer)) {
    UndoClear(c, std::move(*clear));
  }
}

void DiaryCorrections::UndoRemoval(calculator& c, Removal removal) {
  EnsureLoaded(c);
  const std::size_t lines = c.phraseList.size();
  const std::size_t index = std::min(removal.index, lines);
  c.phraseList.insert(c.phraseList.begin() + static_cast<std::ptrdiff_t>(index), removal.line);
  proteins_.insert(proteins_.begin() + static_cast<std::ptrdiff_t>(index), removal.record.protein);
  SetTotal(removal.total);
  c.Chickenproteins->SetText(removal.caption);
  c.SaveList();
  // The later lines' rows move down with them, and the line's own comes back at its place.
  if (table) {
    table->Move(index, lines, 1);
    table->Put(index, removal.line, removal.record);
  }
  RestoreEntry(c, removal.shown, index);
}

void DiaryCorrections::UndoClear(calculator& c, Clear clear) {
  c.phraseList.Restore(clear.lines);
  // The clear wrote none of the lines' keys: those saved before it still hold them.
  c.phraseList.MarkSavedUpTo(clear.lines.FirstUnsaved());
  proteins_ = std::move(clear.proteins);
  loaded_ = clear.proteinsLoaded;
  c.directLines_ = clear.directLines;
  c.skippedLines_ = clear.skippedLines;
  SetTotal(clear.total);
  c.Chickenproteins->SetText(clear.caption);
  // The clear left the lines' keys (and their proteins' rows) where they were; the count is
  // all that comes back.
  c.SaveList();
  auto otherwise = clear.shownOtherwise.begin();
  for (std::size_t i = 0; i < clear.lines.size(); ++i) {
    const bool differs = otherwise != clear.shownOtherwise.end() && otherwise->first == i;
    RestoreEntry(c, differs ? (otherwise++)->second : clear.lines[i], i);
  }
  if (recorder) {
    recorder->UndoClear(clear.archived, clear.started);
  }
}

GameObject* DiaryCorrections::BarOfOffer() const {
  if (std::holds_alternative<Removals>(offer_)) {
    return removalBar.Get();
  }
  if (std::holds_alternative<Clear>(offer_)) {
    return clearBar.Get();
  }
  return nullptr;
}

void DiaryCorrections::Offer(Offered offer) {
  EndOffer();
  offer_ = std::move(offer);
  offeredAt_ = GetEngine().Time();
  if (GameObject* bar = BarOfOffer()) {
    bar->SetActive(true);
  }
  if (std::holds_alternative<Removals>(offer_) && listViewport) {
    GameObject& viewport = *listViewport;
    viewportHeight_ = viewport.Size().height;
    viewport.SetSize(viewport.Size().width, std::max(0.0f, viewportHeight_ - kBarRoom));
  }
}

void DiaryCorrections::EndOffer() {
  if (GameObject* bar = BarOfOffer()) {
    bar->SetActive(false);
  }
  if (std::holds_alternative<Removals>(offer_) && listViewport) {
    GameObject& viewport = *listViewport;
    viewport.SetSize(viewport.Size().width, viewportHeight_);
  }
  offer_ = std::monostate();
}

void DiaryCorrections::Update(float /*deltaTime*/) {
  if (!Offering()) {
    return;
  }
  // The offer stands on its own screen for 10 seconds of app time.
  const GameObject* bar = BarOfOffer();
  if (!bar || !bar->IsShown() || !UndoWindow::Stands(GetEngine(), offeredAt_)) {
    EndOffer();
  }
}
