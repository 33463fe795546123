// LineEditor: changing the amount of a line of the day in place. Each entry with details has
// an edit button (`EditLine`); it opens `editLineCanvas` with `editLineField` holding the
// line's amount (an own food's protein), selected, under the food's name. `EditLineSave` (and
// Enter) writes the line as its converter would have written it for the new amount (the same
// form and numbers, at the same place and key), with its details and protein, and sets the
// day's total to the running sum of the lines' proteins (as a removal does); an amount the
// converter would refuse stays on the panel with the reason in `inputHint`. `EditLineCancel` (and
// Escape) goes back to the diary. After a save a bar on the diary offers to put the old line back,
// for kUndoSeconds of app time while the diary shows and nothing else changed the day.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diary/bar_room.h"
#include "diary/line_record.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

class DiaryCorrections;
class FoodMemory;
class calculator;

class LineEditor : public Component {
 public:
  Ref<calculator> diary{"diary"};
  Ref<DiaryCorrections> corrections{"corrections"};
  Ref<GameObject> editLineCanvas{"editLineCanvas"};
  Ref<InputField> editLineField{"editLineField"};
  Ref<Label> editLineTitle{"editLineTitle"};
  Ref<Label> editLineNote{"editLineNote"};
  Ref<Label> inputHint{"inputHint"};
  Ref<GameObject> editBar{"editBar"};
  // The diary list's viewport, which makes room for the bar while it shows (may be unset).
  Ref<GameObject> listViewport{"listViewport"};
  // What is remembered of the foods learns the new amount (may be null).
  FoodMemory* memory = nullptr;

  // The words, set by the layout: the field's note for grams, millilitres and an own food's
  // protein, and the reasons an amount is refused, with "{0}" for an example number.
  std::string gramsNote;
  std::string millilitresNote;
  std::string proteinNote;
  std::string emptyText;
  std::string notANumberText;
  std::string tooLargeText;
  std::vector<std::string> foodNames;  // by code - 1
  // What an entry shows for a catalogue line with these details, in the user's language.
  std::function<std::string(const LineDetails& details)> shownLine;

  // Opens the editor for the line of `entry`, an entry object of the diary's list.
  void Edit(GameObject& entry);
  void EditLineSave();
  void EditLineCancel();
  // Puts back the line as it was before the last save, while the bar offers it.
  void Undo();
  bool Editing() const { return editing_.has_value(); }
  bool Offering() const { return offered_.has_value(); }

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

  static const std::map<std::string, void (LineEditor::*)()>& Operations();

 private:
  struct EditedLine {
    std::size_t index = 0;
    std::string line;
    LineDetails details;
  };
  struct Offered {
    std::size_t index = 0;
    std::string line;  // the line the save wrote
    std::string oldLine;
    LineRecord oldRecord;
    std::string oldShown;
    float oldTotal = 0;
    std::string oldCaption;
    double at = 0;
  };
  void Refuse(const std::string& why);
  void Close();
  void EndOffer();

  std::optional<EditedLine> editing_;
  std::optional<Offered> offered_;
  BarRoom barRoom_;
};
