// The diary's lifecycle and persistence: creation, first activation, the fixed tick that
// carries out a pending clear of the day and a pending new line, the day's total, and the
// list kept in the preference store.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "diary/deferred_entry.h"
#include "diary/diary_observer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/l10n/string_tables.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/numbers/shortest_float_text.h"
#include "platform/prefs/preference_store.h"

namespace {

constexpr const char* kLastLineKey = "listitems";
// The reset writes this caption whatever the language, until the next line is added.
constexpr const char* kEnglishCaption = " DAILY PROTEINS:";

// The protein values of the foods from `first` down to `last`, added in that order.
float SumDown(int first, int last) {
  float sum = *Catalogue::Find(first)->protein;
  for (int code = first - 1; code >= last; --code) {
    sum += *Catalogue::Find(code)->protein;
  }
  return sum;
}

// A stored Count for the error log: its value, and its kind when it is not a whole number.
std::string CountText(const PrefValue& count) {
  if (const int* number = std::get_if<int>(&count)) {
    return "of " + std::to_string(*number);
  }
  if (const float* real = std::get_if<float>(&count)) {
    return "of " + ShortestFloatText(*real) + " (a float)";
  }
  return "\"" + std::get<std::string>(count) + "\" (a text)";
}

}  // namespace

void calculator::Awake() {
  nameText = listItem->GetComponentInChildren<Label>();
  firstCanvas->SetActive(true);
  RecomputeTotal();
}

void calculator::Start() {
  LoadList();
  AdsSetUp();
  reset = false;
  show = false;
  chickenProteins = 0;
  c1 = c2 = c3 = c4 = c5 = c6 = c7 = 0;
}

void calculator::FixedUpdate() {
  if (reset) {
    Notify(&DiaryObserver::DayClearing);
    ClearDay();
    Notify(&DiaryObserver::DayCleared);
  }
  if (show) {
    AddNewEntry();
    Notify(&DiaryObserver::LineAdded);
  }
}

void calculator::Notify(void (DiaryObserver::*event)(calculator&)) {
  for (DiaryObserver* observer : observers) {
    GetEngine().InvokeHook(this, "observer", [&] { (observer->*event)(*this); });
  }
}

void calculator::RecomputeTotal() {
  oldChickenProtein = Prefs().GetFloat(kTotalKey);
  const Sums sums = FormSums(oldChickenProtein);
  c1 = sums.c1;
  c2 = sums.c2;
  c3 = sums.c3;
  c4 = sums.c4;
  c5 = sums.c5;
  c6 = sums.c6;
  c7 = sums.c7;
  Ck1 = sums.Total();
  Prefs().SetFloat(kTotalKey, Ck1);
  SetString();
}

calculator::Sums calculator::FormSums(float storedTotal) const {
  Sums sums;
  sums.c1 = SumDown(161, 152);
  sums.c2 = SumDown(151, 143);
  sums.c3 = SumDown(142, 130);
  sums.c4 = SumDown(129, 117);
  sums.c5 = SumDown(116, 106);
  sums.c6 = SumDown(105, 91);
  float inner = yourProteins;
  for (int code = 90; code >= 9; --code) {
    inner += *Catalogue::Find(code)->protein;
  }
  for (int code : {3, 2, 1, 4, 5, 6, 7, 8}) {
    inner += *Catalogue::Find(code)->protein;
  }
  sums.c7 = storedTotal + inner;
  return sums;
}

bool calculator::TakeProtein(float& protein, float value) {
  const float storedTotal = Prefs().GetFloat(kTotalKey);
  const float previous = protein;
  const bool countedBefore = std::isfinite(FormSums(storedTotal).Total());
  protein = value;
  // A total that is already past counting (a store from before this check) takes lines on.
  if (std::isfinite(value) && (std::isfinite(FormSums(storedTotal).Total()) || !countedBefore)) {
    return true;
  }
  protein = previous;
  return false;
}

std::string calculator::GetStringForUI() const {
  const StringTables* strings = GetEngine().GetServices().strings;
  return strings ? strings->Lookup("UI", "String2") : std::string();
}

void calculator::SetString() {
  Chickenproteins->SetText(GetStringForUI() + Numbers().Format(Ck1));
}

void calculator::ClearProteinValues() {
  for (const FoodEntry& food : Catalogue::Foods()) {
    *food.protein = 0;
  }
  yourProteins = 0;
}

void calculator::ClearDay() {
  ClearProteinValues();
  oldChickenProtein = 0;
  c1 = c2 = c3 = c4 = c5 = c6 = c7 = 0;
  Ck1 = 0;
  Prefs().SetFloat(kTotalKey, 0);
  oldChickenProtein = Prefs().GetFloat(kTotalKey);
  Chickenproteins->SetText(kEnglishCaption + Numbers().Format(Ck1));
  GameObject& folder = *listItemFolder;
  for (const auto& child : folder.Children()) {
    GetEngine().Destroy(child.get());
  }
  phraseList.clear();
  directLines_ = 0;
  skippedLines_ = 0;
  SaveList();
  reset = false;
}

void calculator::AddNewEntry() {
  Prefs().SetString(kLastLineKey, listitems);
  // Setting the label to each line in turn leaves only the newest visible: set it once.
  if (!phraseList.empty()) {
    nameText->SetText(phraseList.back());
  }
  GetEngine().Instantiate(*listItem, &*listItemFolder);
  RecomputeTotal();
  SaveList();
  show = false;
}

void calculator::LoadList() {
  phraseList.clear();
  PreferenceStore& prefs = Prefs();
  SavedListCount = prefs.GetInt(kCountKey);
  int restored = SavedListCount;
  directLines_ = 0;
  skippedLines_ = 0;
  const std::optional<PrefValue> count = prefs.Find(kCountKey);
  if (count && (!std::holds_alternative<int>(*count) || SavedListCount < 0)) {
    // The count is damaged, not the lines: none is shown, as for a count of 0, and none is
    // overwritten, as new lines go after those stored.
    while (prefs.HasKey(LineKey(static_cast<std::size_t>(skippedLines_))) &&
           skippedLines_ < std::numeric_limits<int>::max()) {
      ++skippedLines_;
    }
    Log::Error("the store's Count " + CountText(*count) + " is not a number of lines; " +
               "no line is restored, and new lines go after the " + std::to_string(skippedLines_) +
               " stored");
    restored = 0;
  } else if (restored > kMostRestoredLines) {
    Log::Error("the store's Count of " + std::to_string(SavedListCount) + " is more than " +
               std::to_string(kMostRestoredLines) + " lines; restoring the first " +
               std::to_string(kMostRestoredLines));
    restored = kMostRestoredLines;
    // The lines past the first are still stored; new lines go after them.
    skippedLines_ = SavedListCount - kMostRestoredLines;
  }
  // Every restored line in one read; a line whose key is missing, or holds no text, comes
  // back empty and is saved back as such.
  std::vector<std::string> lines;
  // Room for the day's next lines too, so the first new line does not move a long list.
  lines.reserve(static_cast<std::size_t>(std::max(restored, 0)) * 5 / 4 + 16);
  const std::vector<bool> stored =
      prefs.ReadTexts(kLineKeyPrefix, static_cast<std::size_t>(std::max(restored, 0)), lines);
  phraseList = std::move(lines);
  phraseList.MarkSavedUpTo(
      static_cast<std::size_t>(std::find(stored.begin(), stored.end(), false) - stored.begin()));
  // With no food code set, an entry's text component leaves it as made, so each entry's
  // parts can wait until it comes into sight; the template ends up showing the last line.
  const bool deferred = Catalogue::Find(t) == nullptr;
  for (const std::string& line : phraseList) {
    if (deferred) {
      GetEngine().InstantiateDeferred(*listItem, &*listItemFolder,
                                      std::make_unique<DeferredEntry>(line));
    } else {
      listitems = line;
      nameText->SetText(listitems);
      GetEngine().Instantiate(*listItem, &*listItemFolder);
    }
  }
  if (deferred && !phraseList.empty()) {
    listitems = phraseList.back();
    nameText->SetText(listitems);
  }
  directLines_ = restored;
  Notify(&DiaryObserver::ListLoaded);
}

std::size_t calculator::StoredIndex(std::size_t line) const {
  const auto direct = static_cast<std::size_t>(directLines_);
  return line < direct ? line : line + static_cast<std::size_t>(skippedLines_);
}

void calculator::SaveList() {
  // Only the lines that changed since the last save: the keys before them hold them already.
  PreferenceStore& prefs = Prefs();
  // They changed from there on (a removal moves every later line a key), so they are written
  // without reading what their keys held, and shared with the store rather than copied: those
  // before directLines_ at their own index, the later ones past the lines skipped.
  const std::size_t first = phraseList.FirstUnsaved();
  const auto direct = static_cast<std::size_t>(directLines_);
  const auto lines = phraseList.Shared();
  if (first < direct) {
    prefs.WriteTexts(kLineKeyPrefix, first, lines, first, std::min(direct, phraseList.size()));
  }
  const std::size_t later = std::max(first, direct);
  prefs.WriteTexts(kLineKeyPrefix, StoredIndex(later), lines, later, phraseList.size());
  const auto count = static_cast<long long>(phraseList.size()) + skippedLines_;
  prefs.SetInt(kCountKey,
               static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max())));
  phraseList.MarkSaved();
  Notify(&DiaryObserver::ListSaved);
}

void calculator::back() {
  t = 0;
  canvasCalc->SetActive(false);
  firstCanvas->SetActive(true);
  ClearProteinValues();
}

void calculator::allmhden() {
  reset = true;
  t = 0;
  canvasCalc->SetActive(false);
  firstCanvas->SetActive(true);
}
