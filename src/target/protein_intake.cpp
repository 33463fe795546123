/*
 * Walks the user through panels, collecting a sex term, an age, a weight, an activity factor and a
 * goal term, then computes and shows the target. The terms are shared by all instances, while the
 * accepted weight and age belong to one. ShowTarget combines whatever is stored at that moment, so
 * the weight and activity steps must come before a goal step. Back clears the terms for another
 * round.
 */
#include "target/protein_intake.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "target/target_numbers.h"

float ProteinIntake::proteins = 0;
float ProteinIntake::weightkg = 0;
float ProteinIntake::agey = 0;
float ProteinIntake::agefemale = 0;
float ProteinIntake::activityp = 0;
float ProteinIntake::goalp = 0;

void ProteinIntake::FirstQuestion() {
  FirstCanvas->SetActive(false);
  firstQuestion->SetActive(true);
}

void ProteinIntake::ageMale() {
  firstQuestion->SetActive(false);
  Age->SetActive(true);
  agefemale = 0;
}

void ProteinIntake::ageFemale() {
  firstQuestion->SetActive(false);
  Age->SetActive(true);
  // Added to the target as it is, so this choice lowers the result by 10 grams; ageMale sets the
  // term back to 0.
  agefemale = -10;
}

// The raw text is stored before parsing, so it is kept even when the parse fails.
bool ProteinIntake::ReadNumber(const Ref<InputField>& input, std::string& text, float& parsed) {
  text = input->Text();
  if (!TargetNumbers(GetEngine()).TryParse(text, parsed)) {
    Log::Info("den douleuei");
    return false;
  }
  return true;
}

void ProteinIntake::age() {
  // A failed parse returns before any panel changes, so the question stays open and the accepted
  // agep keeps its old value.
  if (!ReadNumber(ageInput, ageText, agey)) {
    return;
  }
  Age->SetActive(false);
  Weight->SetActive(true);
  agep = agey;
}

void ProteinIntake::weight() {
  if (!ReadNumber(weightInput, weightText, weightkg)) {
    return;
  }
  Weight->SetActive(false);
  Activity->SetActive(true);
  weightp = weightkg;
}

void ProteinIntake::ChooseActivity(float factor) {
  Activity->SetActive(false);
  Goal->SetActive(true);
  activityp = factor;
}

void ProteinIntake::NOactivity() {
  ChooseActivity(0.8f);
}

void ProteinIntake::lightactivity() {
  ChooseActivity(1.2f);
}

void ProteinIntake::Moderateactivity() {
  ChooseActivity(1.8f);
}

void ProteinIntake::Hardactivity() {
  ChooseActivity(2.0f);
}

// For 70 kg at factor 2.0 the product is 140, a goal term of 10 makes it 150, and a female term of
// -10 brings it back to 140. The target is stored first, then shown, then reported.
void ProteinIntake::ShowTarget(float goalTerm) {
  // One 32-bit rounding per operation, in this order, so 65.3 kg at 1.2 gives 78.36001.
  const float product = activityp * weightp;
  const float withGoal = product + goalTerm;
  proteins = withGoal + agefemale;
  ProteinIntakeText->SetText(TargetNumbers(GetEngine()).Format(proteins) + "Grams");
  // The callback is optional, and calling an empty std::function would throw.
  if (targetWorkedOut) {
    targetWorkedOut(proteins);
  }
}

void ProteinIntake::Nogoal() {
  Goal->SetActive(false);
  Result->SetActive(true);
  // goalp is 0 at launch and after Back, so nothing is added in those cases.
  ShowTarget(goalp);
}

void ProteinIntake::goal() {
  Goal->SetActive(false);
  Result->SetActive(true);
  goalp = 10;
  ShowTarget(10);
}

void ProteinIntake::Back() {
  // firstcanvas and FirstCanvas are separate references, wired under their own names; MFback shows
  // the other one. The target in proteins is not cleared here, so displays that read it keep the
  // last result.
  firstcanvas->SetActive(true);
  Result->SetActive(false);
  weightp = 0;
  activityp = 0;
  goalp = 0;
  agefemale = 0;
}

void ProteinIntake::MFback() {
  FirstCanvas->SetActive(true);
  firstQuestion->SetActive(false);
}

void ProteinIntake::AgeBack() {
  firstQuestion->SetActive(true);
  Age->SetActive(false);
}

void ProteinIntake::WeightBack() {
  Age->SetActive(true);
  Weight->SetActive(false);
}

void ProteinIntake::ActivityBack() {
  Weight->SetActive(true);
  Activity->SetActive(false);
}

void ProteinIntake::GoalBack() {
  Activity->SetActive(true);
  Goal->SetActive(false);
}

const std::map<std::string, void (ProteinIntake::*)()>& ProteinIntake::Operations() {
  static const std::map<std::string, void (ProteinIntake::*)()> operations = {
      {"FirstQuestion", &ProteinIntake::FirstQuestion},
      {"ageMale", &ProteinIntake::ageMale},
      {"ageFemale", &ProteinIntake::ageFemale},
      {"age", &ProteinIntake::age},
      {"weight", &ProteinIntake::weight},
      {"NOactivity", &ProteinIntake::NOactivity},
      {"lightactivity", &ProteinIntake::lightactivity},
      {"Moderateactivity", &ProteinIntake::Moderateactivity},
      {"Hardactivity", &ProteinIntake::Hardactivity},
      {"Nogoal", &ProteinIntake::Nogoal},
      {"goal", &ProteinIntake::goal},
      {"Back", &ProteinIntake::Back},
      {"MFback", &ProteinIntake::MFback},
      {"AgeBack", &ProteinIntake::AgeBack},
      {"WeightBack", &ProteinIntake::WeightBack},
      {"ActivityBack", &ProteinIntake::ActivityBack},
      {"GoalBack", &ProteinIntake::GoalBack},
  };
  return operations;
}

// Covers the static values only; weightp and agep belong to each instance. A new static term needs
// a line here too.
void ProteinIntake::ResetClassValues() {
  proteins = 0;
  weightkg = 0;
  agey = 0;
  agefemale = 0;
  activityp = 0;
  goalp = 0;
}
