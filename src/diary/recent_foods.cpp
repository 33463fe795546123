/*
 * Keeps a list of recently logged foods as buttons and adds one again by typing it into the
 * diary's own fields and running the matching converter. Update rebuilds the rows while the
 * chooser shows; a pressed row goes through Relog to Relogged, and a line that was added opens an
 * offer that Undo or a later Update ends. The calculator's show flag paces this: while it is set,
 * the line's entry is still to be made, and neither another re-log nor an undo goes ahead.
 */
#include "diary/recent_foods.h"

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "diary/diary_corrections.h"
#include "diary/food_memory.h"
#include "diary/undo_window.h"
#include "history/history_format.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"

namespace {

const LocaleNumbers& Numbers(Engine& engine) {
  return LocaleNumbers::OrEnglish(engine.GetServices().numbers);
}

}  // namespace

const std::map<std::string, void (RecentFoods::*)()>& RecentFoods::Operations() {
  static const std::map<std::string, void (RecentFoods::*)()> operations = {
      {"Undo", &RecentFoods::Undo},
  };
  return operations;
}

// Serves both the row captions (rowWords) and the bar's message (addedWords), which differ only in
// the words passed in.
std::string RecentFoods::Describe(const Words& words, const RememberedFood& food) const {
  const LocaleNumbers& numbers = Numbers(GetEngine());
  if (food.IsOwnFood()) {
    return HistoryFormat::Fill(words.protein, {food.name, numbers.Format(food.protein)});
  }
  const FoodEntry* entry = Catalogue::Find(food.food);
  // Code 1 reads foodNames[0]. A code outside the list gives an empty name rather than a read past
  // its end.
  const auto index = static_cast<std::size_t>(food.food - 1);
  const std::string name = index < foodNames.size() ? foodNames[index] : std::string();
  const bool millilitres = entry && entry->unit == FoodUnit::Millilitres;
  // A food remembered without an amount is shown as 0 here, though Relogged refuses to add it.
  return HistoryFormat::Fill(millilitres ? words.millilitres : words.grams,
                             {name, numbers.Format(food.amount.value_or(0))});
}

void RecentFoods::ShowRows() {
  rows_.clear();
  if (memory) {
    for (const RememberedFood* food : memory->Recent(kMostRows)) {
      rows_.push_back(*food);
    }
    shownRevision_ = memory->Revision();
  }
  // The rows there already take their new captions, so the keyboard's focus stays on its row.
  while (buttons_.size() > rows_.size()) {
    // Surplus buttons go from the end, so button i goes on serving row i: with six buttons and
    // four rows, the last two are destroyed.
    GetEngine().Destroy(buttons_.back());
    buttons_.pop_back();
  }
  Ref<RecentFoods> self{"recentFoods"};
  self = this;
  for (std::size_t row = 0; row < rows_.size() && makeRow; ++row) {
    const std::string caption = Describe(rowWords, rows_[row]);
    if (row < buttons_.size()) {
      if (Label* label = buttons_[row]->GetComponent<Label>()) {
        label->SetText(caption);
      }
      continue;
    }
    Button* button = makeRow(*recentFoods, row, caption);
    // The button is bound to its row number, not to a food, so a button kept through a rebuild
    // adds whatever rows_ then holds at that place.
    button->Bind("RecentFood", [self, row] { self->Relog(row); });
    buttons_.push_back(&button->GetGameObject());
  }
  recentFoods->SetActive(!rows_.empty());
  if (arrange) {
    arrange(rows_.size());
  }
}

bool RecentFoods::Relogged(const RememberedFood& food) {
  calculator& c = *diary;
  if (food.IsOwnFood()) {
    (c.*Catalogue::OwnFoodNameField())->SetTypedText(food.name);
    (c.*Catalogue::OwnFoodProteinField())
        ->SetTypedText(Numbers(GetEngine()).FormatTyped(food.protein));
    c.CanvasAddYourFoodGr();
    // Relog comes here only with show unset, so finding it set now means the converter took the
    // food.
    return c.show;
  }
  const FoodEntry* entry = Catalogue::Find(food.food);
  if (!entry || !food.amount) {
    return false;
  }
  // The field is the food panel's, whose parts may wait to be built.
  GetEngine().EnsureBuilt(*(c.*entry->panel));
  InputField& field = *(c.*entry->input);
  field.SetTypedText(Numbers(GetEngine()).FormatTyped(*food.amount));
  (c.*calculator::Operations().at(entry->converterName))();
  return c.show;
}

void RecentFoods::Relog(std::size_t row) {
  calculator& c = *diary;
  // One new line a tick: a line that waits for its entry takes no other with it.
  if (row >= rows_.size() || c.show || waitingForEntry_) {
    return;
  }
  const RememberedFood food = rows_[row];
  const bool added = Relogged(food);
  // The converter shows the diary; the chooser stays instead.
  c.canvasCalc->SetActive(false);
  canvasFoodCategories->SetActive(true);
  if (!added) {
    return;
  }
  waitingForEntry_ = true;
  EndOffer();
  // The converter has appended its line by now, so the last one is offered: index 3 when the day
  // has four. The text is kept beside the index because another line can come to stand at that
  // place.
  offered_ = Offered{c.phraseList.size() - 1, c.phraseList.back(), GetEngine().Time()};
  relogMessage->SetText(Describe(addedWords, food));
  relogBar->SetActive(true);
  barRoom_.Take(categoriesViewport.Get());
}

void RecentFoods::Undo() {
  if (!offered_) {
    return;
  }
  calculator& c = *diary;
  GameObject& folder = *c.listItemFolder;
  // Copied because EndOffer, called below before the last checks, resets offered_.
  const Offered offered = *offered_;
  // The entry is made by the tick after the re-log; the offer waits for it.
  if (c.show || offered.index >= folder.ChildCount()) {
    // The offer is left standing here, so a later press can still take the line out.
    return;
  }
  EndOffer();
  if (offered.index >= c.phraseList.size() || c.phraseList[offered.index] != offered.line) {
    return;
  }
  corrections->RemoveEntry(*folder.Child(offered.index));
}

// Relog also calls this when no offer stands, so the room may be given back without having been
// taken.
void RecentFoods::EndOffer() {
  offered_.reset();
  barRoom_.GiveBack();
  if (relogBar) {
    relogBar->SetActive(false);
  }
}

void RecentFoods::Update(float /*deltaTime*/) {
  calculator& c = *diary;
  if (waitingForEntry_ && !c.show) {
    // The entry is made and has shown its line: what `back` clears is cleared.
    waitingForEntry_ = false;
    calculator::t = 0;
    c.ClearProteinValues();
  }
  if (offered_) {
    // Removing an earlier line ends the offer too: with index 3 of four lines, three remain and 3
    // is no longer below the size.
    const bool stillThere =
        offered_->index < c.phraseList.size() && c.phraseList[offered_->index] == offered_->line;
    if (!canvasFoodCategories->IsShown() || !stillThere ||
        !UndoWindow::Stands(GetEngine(), offered_->at)) {
      EndOffer();
    }
  }
  // An unset revision forces the first build; changes made while the chooser is hidden are picked
  // up once it shows.
  if (canvasFoodCategories->IsShown() && memory &&
      (!shownRevision_ || *shownRevision_ != memory->Revision())) {
    ShowRows();
  }
}
