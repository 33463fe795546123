#include "diary/line_editor.h"

#include <cmath>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "diary/deferred_entry.h"
#include "diary/diary_corrections.h"
#include "diary/food_memory.h"
#include "diary/undo_window.h"
#include "history/history_format.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/preference_store.h"

namespace {

const LocaleNumbers& Numbers(Engine& engine) {
  return LocaleNumbers::OrEnglish(engine.GetServices().numbers);
}

}  // namespace

const std::map<std::string, void (LineEditor::*)()>& LineEditor::Operations() {
  static const std::map<std::string, void (LineEditor::*)()> operations = {
      {"EditLineSave", &LineEditor::EditLineSave},
      {"EditLineCancel", &LineEditor::EditLineCancel},
      {"Undo", &LineEditor::Undo},
  };
  return operations;
}

void LineEditor::Edit(GameObject& entry) {
  calculator& c = *diary;
  GameObject& folder = *c.listItemFolder;
  // A line that waits for its entry is not the day's yet; the entries stand for the lines.
  if (c.show || entry.Parent() != &folder || entry.IsDestroyPending()) {
    return;
  }
  if (c.skippedLines_ > 0) {
    // The day's total adds up every line, and this diary keeps lines it does not show.
    Log::Error(
        "this diary keeps more stored lines than it shows; clear the day before changing a "
        "line");
    return;
  }
  const std::size_t index = corrections->LineOf(entry);
  const std::optional<LineDetails> details = corrections->DetailsOf(index);
  if (!details) {
    return;
  }
  // The save adds up every line's protein: read them now, not in the save.
  corrections->KnownProteins();
  corrections->EndOffer();
  EndOffer();
  editing_ = EditedLine{index, c.phraseList[index], *details};
  const LocaleNumbers& numbers = Numbers(GetEngine());
  const FoodEntry* food = Catalogue::Find(details->food);
  editLineField->SetText(
      numbers.FormatTyped(food ? details->amount.value_or(0) : details->protein));
  const auto name = static_cast<std::size_t>(details->food - 1);
  editLineTitle->SetText(food ? (name < foodNames.size() ? foodNames[name] : std::string())
                              : details->name);
  editLineNote->SetText(!food                                 ? proteinNote
                        : food->unit == FoodUnit::Millilitres ? millilitresNote
                                                              : gramsNote);
  inputHint->SetText("");
  c.canvasCalc->SetActive(false);
  editLineCanvas->SetActive(true);
}

void LineEditor::Refuse(const std::string& why) {
  inputHint->SetText(HistoryFormat::Fill(why, {Numbers(GetEngine()).Format(80.5f)}));
}

void LineEditor::EditLineSave() {
  if (!editing_) {
    return;
  }
  calculator& c = *diary;
  const EditedLine editing = *editing_;
  if (editing.index >= c.phraseList.size() || c.phraseList[editing.index] != editing.line) {
    Close();  // the day changed under the editor
    return;
  }
  const LocaleNumbers& numbers = Numbers(GetEngine());
  const std::string& text = editLineField->Text();
  float typed = 0;
  if (!numbers.TryParse(text, typed)) {
    switch (numbers.WhyUnreadable(text)) {
      case LocaleNumbers::ReadProblem::Empty:
        Refuse(emptyText);
        break;
      case LocaleNumbers::ReadProblem::TooLarge:
        Refuse(tooLargeText);
        break;
      case LocaleNumbers::ReadProblem::NotANumber:
      case LocaleNumbers::ReadProblem::None:
        Refuse(notANumberText);
        break;
    }
    return;
  }
  LineDetails details = editing.details;
  std::string line;
  if (const FoodEntry* food = Catalogue::Find(details.food)) {
    details.amount = typed;
    // The same 32-bit product the converter makes.
    details.protein = typed * food->factor;
    line = c.CatalogueLine(*food, typed, details.protein);
  } else {
    details.protein = typed;
    line = c.OwnFoodLine(details.name, typed);
  }
  if (!std::isfinite(details.protein)) {
    Refuse(tooLargeText);
    return;
  }
  GameObject& entry = *c.listItemFolder->Child(editing.index);
  Offered offered;
  offered.index = editing.index;
  offered.line = line;
  offered.oldLine = editing.line;
  offered.oldRecord = corrections->RecordOf(editing.index);
  offered.oldShown = DeferredEntry::ShownText(entry);
  offered.oldTotal = GetEngine().GetServices().prefs->GetFloat(calculator::kTotalKey);
  offered.oldCaption = c.Chickenproteins->Text();
  const std::string shown = !details.IsOwnFood() && shownLine ? shownLine(details) : line;
  // The lines added up again; with a line stored before the proteins were kept, the old protein
  // comes off the stored total and the new one goes on, as a removal takes one off.
  const std::optional<float> oldProtein = offered.oldRecord.protein
                                              ? offered.oldRecord.protein
                                              : corrections->ProteinFromLine(offered.oldLine);
  corrections->ReplaceLine(editing.index, line, LineRecord{details.protein, details}, shown);
  const std::optional<float> lines = corrections->RunningTotal();
  const float total =
      lines ? *lines : offered.oldTotal - oldProtein.value_or(0.0f) + details.protein;
  if (!std::isfinite(total)) {
    // More than the day's total can count: the line stays as it was.
    corrections->ReplaceLine(editing.index, offered.oldLine, offered.oldRecord, offered.oldShown);
    Refuse(tooLargeText);
    return;
  }
  corrections->ShowTotal(total);
  if (memory) {
    memory->Amend(details);
  }
  Close();
  offered.at = GetEngine().Time();
  offered_ = std::move(offered);
  editBar->SetActive(true);
  barRoom_.Take(listViewport.Get());
}

void LineEditor::EditLineCancel() {
  if (editing_) {
    Close();
  }
}

void LineEditor::Close() {
  editing_.reset();
  editLineCanvas->SetActive(false);
  diary->canvasCalc->SetActive(true);
}

void LineEditor::Undo() {
  if (!offered_) {
    return;
  }
  const Offered offered = std::move(*offered_);
  EndOffer();
  calculator& c = *diary;
  if (offered.index >= c.phraseList.size() || c.phraseList[offered.index] != offered.line) {
    return;
  }
  corrections->ReplaceLine(offered.index, offered.oldLine, offered.oldRecord, offered.oldShown);
  corrections->PutBackTotal(offered.oldTotal, offered.oldCaption);
  if (memory && offered.oldRecord.details) {
    memory->Amend(*offered.oldRecord.details);
  }
}

void LineEditor::EndOffer() {
  offered_.reset();
  barRoom_.GiveBack();
  if (editBar) {
    editBar->SetActive(false);
  }
}

void LineEditor::Update(float /*deltaTime*/) {
  if (editing_ && !editLineCanvas->ActiveSelf()) {
    editing_.reset();  // left some other way
  }
  if (!offered_) {
    return;
  }
  const calculator& c = *diary;
  const bool stillThere =
      offered_->index < c.phraseList.size() && c.phraseList[offered_->index] == offered_->line;
  // Another change of the day offers its own undo; this one ends.
  if (!stillThere || corrections->Offering() || !editBar->IsShown() ||
      !UndoWindow::Stands(GetEngine(), offered_->at)) {
    EndOffer();
  }
}
