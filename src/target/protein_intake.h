// ProteinIntake: the questionnaire that works out the daily protein target. Each answer is a
// button operation that moves between the question panels (forward answers hide their panel
// first, back answers show the previous one first) and may set one of the class-wide terms.
// The target is ((activity factor x weight) + goal term) + sex term in 32-bit floats; the age
// is read and kept but takes no part. Nothing here is stored: every value is 0 at launch.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

class Engine;

class ProteinIntake : public Component {
 public:
  // Panels.
  Ref<GameObject> FirstCanvas{"FirstCanvas"};
  Ref<GameObject> firstQuestion{"firstQuestion"};
  Ref<GameObject> Weight{"Weight"};
  Ref<GameObject> Age{"Age"};
  Ref<GameObject> Activity{"Activity"};
  Ref<GameObject> Goal{"Goal"};
  Ref<GameObject> Result{"Result"};
  Ref<GameObject> firstcanvas{"firstcanvas"};

  // The target in grams, read by the displays and the progress ring.
  static float proteins;
  std::string weightText;
  std::string ageText;
  Ref<InputField> ageInput{"ageInput"};
  Ref<InputField> weightInput{"weightInput"};
  // Each parse writes here, also a failed one (0).
  static float weightkg;
  static float agey;
  // The sex, activity and goal terms of the target.
  static float agefemale;
  static float activityp;
  static float goalp;
  // The accepted weight and age.
  float weightp = 0;
  float agep = 0;
  Ref<Label> ProteinIntakeText{"ProteinIntakeText"};
  // Told of every target worked out, once it is shown; set by the layout.
  std::function<void(float)> targetWorkedOut;

  void FirstQuestion();
  void ageMale();
  void ageFemale();
  void age();
  void weight();
  void NOactivity();
  void lightactivity();
  void Moderateactivity();
  void Hardactivity();
  void Nogoal();
  void goal();
  void Back();
  void MFback();
  void AgeBack();
  void WeightBack();
  void ActivityBack();
  void GoalBack();

  static const std::map<std::string, void (ProteinIntake::*)()>& Operations();
  // Back to the class-wide values a fresh start has, for another app in the same process.
  static void ResetClassValues();

 private:
  // Reads `input` into `text` and parses it into `parsed`; logs and returns false on failure.
  bool ReadNumber(const Ref<InputField>& input, std::string& text, float& parsed);
  void ChooseActivity(float factor);
  void ShowTarget(float goalTerm);
};
