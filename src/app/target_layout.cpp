#include "app/target_layout.h"

#include <string>

#include "app/layout_kit.h"
#include "app/screen_areas.h"
#include "app/theme.h"
#include "platform/ui/image.h"
#include "target/game_ui.h"
#include "target/number_counter.h"
#include "target/number_counter_updater.h"
#include "target/protein_intake.h"
#include "target/sliding_number.h"

namespace {

constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
constexpr float kBottomY = theme::kCanvasHeight - theme::kMargin - theme::kTouch;
constexpr Rect kBackButton{theme::kMargin, kBottomY, kContentWidth, theme::kTouch};
constexpr float kFirstRowY = 112;
constexpr float kRowPitch = theme::kTouch + theme::kGap;

constexpr Rect Row(int index) {
  return {theme::kMargin, kFirstRowY + static_cast<float>(index) * kRowPitch, kContentWidth,
          theme::kTouch};
}

// The ring: a disc of kRingSize centred in areas::kMainRing.
constexpr float kRingSize = 200;
constexpr float kRingThickness = 14;
constexpr float kRingLeft = (areas::kMainRing.width - kRingSize) / 2;
constexpr float kRingTop = (areas::kMainRing.height - kRingSize) / 2;
constexpr float kMarkerSize = 12;

// A hidden top-level question panel with its title and question.
GameObject* QuestionPanel(Engine& engine, const std::string& name, const std::string& title,
                          const std::string& question) {
  GameObject* panel = layout::MakePanel(engine, nullptr, name, false);
  layout::MakeTitle(engine, panel, title);
  Label* prompt = layout::MakeLabel(
      engine, panel, "question", {theme::kMargin, 64, kContentWidth, 40}, question, theme::kBody);
  prompt->color = theme::kMutedText;
  return panel;
}

class TargetBuilder {
 public:
  TargetBuilder(Engine& engine, ProteinIntake* intake) : engine_(engine), intake_(intake) {}

  GameObject* Panel(const std::string& name, const std::string& title,
                    const std::string& question) {
    return QuestionPanel(engine_, name, title, question);
  }

  Button* Answer(GameObject* panel, const std::string& operation, Rect rect,
                 const std::string& caption, ButtonStyle style = ButtonStyle::Tile) {
    return layout::MakeBoundButton(engine_, panel, intake_, operation, rect, caption, style);
  }

  void BackButton(GameObject* panel, const std::string& operation) {
    Answer(panel, operation, kBackButton, "Back", ButtonStyle::Secondary);
  }

  // A number field with its confirm button below it.
  InputField* NumberEntry(GameObject* panel, const std::string& fieldName,
                          const std::string& placeholder, const std::string& operation) {
    InputField* field =
        layout::MakeInput(engine_, panel, fieldName, Row(0), placeholder, InputKind::Number);
    field->confirm = Answer(panel, operation, Row(1), "Next", ButtonStyle::Primary);
    return field;
  }

  Engine& engine_;
  ProteinIntake* intake_;
};

void BuildResultDisplays(Engine& engine, GameObject* panel) {
  const float half = (kContentWidth - theme::kGap) / 2;
  const float right = theme::kMargin + half + theme::kGap;
  constexpr float kDisplayY = 200;
  constexpr float kDisplayHeight = 40;
  constexpr float kButtonY = kDisplayY + kDisplayHeight + theme::kGap;

  GameObject* counterObject =
      layout::MakeObject(engine, panel, "NumberCounter", {theme::kMargin, kDisplayY, half, 0});
  auto* counter = counterObject->AddComponent<NumberCounter>();
  counter->Text = layout::MakeLabel(engine, counterObject, "Text", {0, 0, half, kDisplayHeight}, "",
                                    theme::kSubtitle, TextAlign::Center);
  Button* count =
      layout::MakeButton(engine, panel, "setvalue", {theme::kMargin, kButtonY, half, theme::kTouch},
                         "Count up", ButtonStyle::Secondary);
  auto* updater = count->GetGameObject().AddComponent<NumberCounterUpdater>();
  updater->NumberCounter = counter;
  layout::Bind(count, updater, "setvalue");

  Label* slidingLabel =
      layout::MakeLabel(engine, panel, "numberText", {right, kDisplayY, half, kDisplayHeight}, "",
                        theme::kSubtitle, TextAlign::Center);
  auto* sliding = slidingLabel->GetGameObject().AddComponent<SlidingNumber>();
  sliding->numberText = slidingLabel;
  Button* slide =
      layout::MakeButton(engine, panel, "setNumber", {right, kButtonY, half, theme::kTouch},
                         "Slide", ButtonStyle::Secondary);
  layout::Bind(slide, sliding, "setNumber");
}

void BuildQuestionnaire(Engine& engine, GameObject* mainPanel) {
  // The questionnaire's component sits on its first panel, the one every pass goes through.
  GameObject* firstQuestion =
      QuestionPanel(engine, "firstQuestion", "Your protein target", "Are you a man or a woman?");
  auto* intake = firstQuestion->AddComponent<ProteinIntake>();
  TargetBuilder b(engine, intake);
  b.Answer(firstQuestion, "ageMale", Row(0), "Man");
  b.Answer(firstQuestion, "ageFemale", Row(1), "Woman");
  b.BackButton(firstQuestion, "MFback");

  GameObject* age = b.Panel("Age", "Your age", "How old are you, in years?");
  intake->ageInput = b.NumberEntry(age, "ageInput", "Age in years", "age");
  b.BackButton(age, "AgeBack");

  GameObject* weight = b.Panel("Weight", "Your weight", "How much do you weigh, in kilograms?");
  intake->weightInput = b.NumberEntry(weight, "weightInput", "Weight in kg", "weight");
  b.BackButton(weight, "WeightBack");

  GameObject* activity = b.Panel("Activity", "Your activity", "How much exercise do you do?");
  b.Answer(activity, "NOactivity", Row(0), "None");
  b.Answer(activity, "lightactivity", Row(1), "Light");
  b.Answer(activity, "Moderateactivity", Row(2), "Moderate");
  b.Answer(activity, "Hardactivity", Row(3), "Hard");
  b.BackButton(activity, "ActivityBack");

  GameObject* goal = b.Panel("Goal", "Your goal", "Do you want to build muscle?");
  b.Answer(goal, "Nogoal", Row(0), "No, keep as I am");
  b.Answer(goal, "goal", Row(1), "Yes, build muscle");
  b.BackButton(goal, "GoalBack");

  GameObject* result = b.Panel("Result", "Your daily target", "Protein to eat every day:");
  Label* text = layout::MakeLabel(engine, result, "ProteinIntakeText", Row(0), "", theme::kDisplay,
                                  TextAlign::Center);
  text->bold = true;
  text->color = theme::kPrimary;
  intake->ProteinIntakeText = text;
  BuildResultDisplays(engine, result);
  b.Answer(result, "Back", kBackButton, "Done", ButtonStyle::Primary);

  intake->FirstCanvas = mainPanel;
  intake->firstcanvas = mainPanel;
  intake->firstQuestion = firstQuestion;
  intake->Age = age;
  intake->Weight = weight;
  intake->Activity = activity;
  intake->Goal = goal;
  intake->Result = result;

  b.Answer(mainPanel, "FirstQuestion", areas::kMainTargetButton, "Protein target",
           ButtonStyle::Primary);
}

void BuildProgressRing(Engine& engine, GameObject* mainPanel, const float* dayTotal) {
  GameObject* ring = layout::MakeObject(engine, mainPanel, "ProgressRing", areas::kMainRing);
  const Rect disc{kRingLeft, kRingTop, kRingSize, kRingSize};

  auto* track = layout::MakeObject(engine, ring, "ringTrack", disc)->AddComponent<Image>();
  track->shape = ImageShape::Ring;
  track->color = theme::kPrimarySoft;
  track->ringThickness = kRingThickness;

  auto* circle = layout::MakeObject(engine, ring, "CircleImage", disc)->AddComponent<Image>();
  circle->shape = ImageShape::Ring;
  circle->color = theme::kPrimary;
  circle->ringThickness = kRingThickness;

  // The holder sits on the ring's centre, so turning it swings its marker round the ring.
  const float centreX = kRingLeft + kRingSize / 2;
  const float centreY = kRingTop + kRingSize / 2;
  GameObject* holder = layout::MakeObject(engine, ring, "FxHolder", {centreX, centreY, 0, 0});
  const float markerRadius = kRingSize / 2 - kRingThickness / 2;
  auto* marker = layout::MakeObject(
                     engine, holder, "marker",
                     {-kMarkerSize / 2, -markerRadius - kMarkerSize / 2, kMarkerSize, kMarkerSize})
                     ->AddComponent<Image>();
  marker->shape = ImageShape::Circle;
  marker->color = theme::kAccent;

  Label* progressText = layout::MakeLabel(
      engine, ring, "textprogress",
      {kRingLeft + kRingThickness, centreY - 20, kRingSize - 2 * kRingThickness, 40}, "",
      theme::kBody, TextAlign::Center);
  progressText->bold = true;

  auto* gameUi = ring->AddComponent<GameUI>();
  gameUi->CircleImage = circle;
  gameUi->FxHolder = holder;
  gameUi->textprogress = progressText;
  if (dayTotal) {
    gameUi->total = dayTotal;
  }
}

}  // namespace

void BuildTargetLayout(Engine& engine, GameObject* mainPanel, const float* dayTotal) {
  BuildQuestionnaire(engine, mainPanel);
  BuildProgressRing(engine, mainPanel, dayTotal);
}
