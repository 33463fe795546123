#include "target/game_ui.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/numbers/locale_numbers.h"
#include "target/protein_intake.h"
#include "target/target_numbers.h"

void GameUI::Update(float /*deltaTime*/) {
  progress = *total;
  const float target = ProteinIntake::proteins;
  CircleImage->SetFillAmount(target);
  const LocaleNumbers& numbers = TargetNumbers(GetEngine());
  // The text is written afresh only when what it says would change (or something else wrote
  // the label since): formatting a large total every frame would cost more than the frame.
  const Shown shown{std::floor(progress), target, &numbers};
  Label& label = *textprogress;
  if (!(shown == shown_) || label.Revision() != shownRevision_) {
    label.SetText(numbers.Format(shown.grams) + " OF " + numbers.Format(target) + "GRAMS");
    shown_ = shown;
    shownRevision_ = label.Revision();
  }
  FxHolder->SetRotation(-progress);
}

const std::map<std::string, void (GameUI::*)()>& GameUI::Operations() {
  // The ring only follows the values; it offers no button operations.
  static const std::map<std::string, void (GameUI::*)()> operations;
  return operations;
}
