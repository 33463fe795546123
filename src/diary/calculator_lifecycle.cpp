// The diary's lifecycle and persistence: creation, first activation, the fixed tick that
// carries out a pending clear of the day and a pending new line, the day's total, and the
// list kept in the preference store.
#include <string>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/l10n/string_tables.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/preference_store.h"

namespace {

constexpr const char* kTotalKey = "NumberOfProteins";
constexpr const char* kCountKey = "Count";
constexpr const char* kLastLineKey = "listitems";
// The reset writes this caption whatever the language, until the next line is added.
constexpr const char* kEnglishCaption = " DAILY PROTEINS:";
// A damaged store may claim billions of lines; making an entry for each would exhaust memory,
// so a count beyond any real diary restores this many, with an error line.
constexpr int kMostRestoredLines = 100000;

std::string LineKey(std::size_t index) {
  return "ListItems" + std::to_string(index);
}

// The protein values of the foods from `first` down to `last`, added in that order.
float SumDown(int first, int last) {
  float sum = *Catalogue::Find(first)->protein;
  for (int code = first - 1; code >= last; --code) {
    sum += *Catalogue::Find(code)->protein;
  }
  return sum;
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
    ClearDay();
  }
  if (show) {
    AddNewEntry();
  }
}

void calculator::RecomputeTotal() {
  oldChickenProtein = Prefs().GetFloat(kTotalKey);
  c1 = SumDown(161, 152);
  c2 = SumDown(151, 143);
  c3 = SumDown(142, 130);
  c4 = SumDown(129, 117);
  c5 = SumDown(116, 106);
  c6 = SumDown(105, 91);
  float inner = yourProteins;
  for (int code = 90; code >= 9; --code) {
    inner += *Catalogue::Find(code)->protein;
  }
  for (int code : {3, 2, 1, 4, 5, 6, 7, 8}) {
    inner += *Catalogue::Find(code)->protein;
  }
  c7 = oldChickenProtein + inner;
  Ck1 = c1 + c2 + c3 + c4 + c5 + c6 + c7;
  Prefs().SetFloat(kTotalKey, Ck1);
  SetString();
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
  if (restored > kMostRestoredLines) {
    Log::Error("the store's Count of " + std::to_string(SavedListCount) + " is more than " +
               std::to_string(kMostRestoredLines) + " lines; restoring the first " +
               std::to_string(kMostRestoredLines));
    restored = kMostRestoredLines;
  }
  for (int i = 0; i < restored; ++i) {
    listitems = prefs.GetString(LineKey(static_cast<std::size_t>(i)));
    phraseList.push_back(listitems);
    nameText->SetText(listitems);
    GetEngine().Instantiate(*listItem, &*listItemFolder);
  }
}

void calculator::SaveList() {
  PreferenceStore& prefs = Prefs();
  for (std::size_t i = 0; i < phraseList.size(); ++i) {
    prefs.SetString(LineKey(i), phraseList[i]);
  }
  prefs.SetInt(kCountKey, static_cast<int>(phraseList.size()));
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
