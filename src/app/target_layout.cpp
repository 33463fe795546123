/*
 * Builds the questionnaire's panels and the progress ring, and connects their widgets to the
 * components that work with them. A single ProteinIntake on the first question panel serves the
 * whole questionnaire: answer and back buttons are bound to its operations by name, and it is
 * handed the panels, fields and result label at the end. The component must therefore exist before
 * the first button is made. The result panel also carries two replay displays with components of
 * their own, and the ring's GameUI reads the day's total through a pointer.
 */
#include "app/target_layout.h"

#include <string>
#include <string_view>

#include "app/layout_kit.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "target/game_ui.h"
#include "target/number_counter.h"
#include "target/number_counter_updater.h"
#include "target/protein_intake.h"
#include "target/sliding_number.h"

namespace {

constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
// The top edge of the bottom button: 640 - 16 - 48 = 576. Content above it has to end before that.
constexpr float kBottomY = theme::kCanvasHeight - theme::kMargin - theme::kTouch;
constexpr Rect kBackButton{theme::kMargin, kBottomY, kContentWidth, theme::kTouch};
constexpr float kFirstRowY = 112;
constexpr float kRowPitch = theme::kTouch + theme::kGap;

// Rows count from 0 and start 56 apart, so Row(3) starts at 112 + 3 * 56 = 280 and ends at 328.
// The index is not checked against the bottom button.
constexpr Rect Row(int index) {
  return {theme::kMargin, kFirstRowY + static_cast<float>(index) * kRowPitch, kContentWidth,
          theme::kTouch};
}

// The ring: a disc of kRingSize centred in areas::kMainRing.
constexpr float kRingSize = 200;
constexpr float kRingThickness = 14;
// Relative to the ring's own object, not to the canvas, because the discs are made as its
// children.
constexpr float kRingLeft = (areas::kMainRing.width - kRingSize) / 2;
constexpr float kRingTop = (areas::kMainRing.height - kRingSize) / 2;
constexpr float kMarkerSize = 12;

// A hidden top-level question panel with its title and question, given by their text keys.
GameObject* QuestionPanel(Engine& engine, const std::string& name, std::string_view titleKey,
                          std::string_view questionKey) {
  // The null parent makes the panel top-level and the false leaves it hidden.
  GameObject* panel = layout::MakePanel(engine, nullptr, name, false);
  layout::MakeTitle(engine, panel, ScreenText(engine, titleKey));
  Label* prompt =
      layout::MakeLabel(engine, panel, "question", {theme::kMargin, 64, kContentWidth, 40},
                        ScreenText(engine, questionKey), theme::kBody);
  prompt->color = theme::kMutedText;
  return panel;
}

// Carries the engine and the one ProteinIntake through the building, so that a call names just the
// panel, operation, place and text key. It owns neither pointer and is needed only while the
// questionnaire is built.
class TargetBuilder {
 public:
  TargetBuilder(Engine& engine, ProteinIntake* intake) : engine_(engine), intake_(intake) {}

  GameObject* Panel(const std::string& name, std::string_view titleKey,
                    std::string_view questionKey) {
    return QuestionPanel(engine_, name, titleKey, questionKey);
  }

  // A button bound to `operation`, its caption given by its text key.
  Button* Answer(GameObject* panel, const std::string& operation, Rect rect,
                 std::string_view captionKey, ButtonStyle style = ButtonStyle::Tile) {
    // The operation is given as a string, so a misspelt name is not caught by the compiler. It has
    // to match one of ProteinIntake's operations exactly, including its capitals.
    return layout::MakeBoundButton(engine_, panel, intake_, operation, rect,
                                   ScreenText(engine_, captionKey), style);
  }

  void BackButton(GameObject* panel, const std::string& operation) {
    // Besides its operation the button is marked as the one that goes back, a mark the result
    // panel's closing button sets for itself.
    Answer(panel, operation, kBackButton, "back", ButtonStyle::Secondary)->goesBack = true;
  }

  // A number field with its confirm button below it.
  InputField* NumberEntry(GameObject* panel, const std::string& fieldName,
                          std::string_view placeholderKey, const std::string& operation) {
    InputField* field = layout::MakeInput(engine_, panel, fieldName, Row(0),
                                          ScreenText(engine_, placeholderKey), InputKind::Number);
    // Ties the field to its button, so the two are known as a pair and not just as neighbours on
    // the panel.
    field->confirm = Answer(panel, operation, Row(1), "next", ButtonStyle::Primary);
    return field;
  }

  Engine& engine_;
  ProteinIntake* intake_;
};

// Binds `button` to `operation` of `component` and shows `display` before each press, so a
// display appears with the first number its button puts there.
template <class T>
void BindShowing(Button* button, T* component, const std::string& operation, GameObject* display) {
  layout::Bind(button, component, operation);
  // Looked up once while binding, so a press calls the method directly without another search by
  // name.
  const auto method = T::Operations().at(operation);
  // Holds plain pointers by value: the component and the display must live as long as the button
  // can be pressed.
  button->Bind(operation, [component, method, display] {
    // The display is activated first, so the method already works on an active object. This
    // matters for the sliding number, whose component sits on the hidden label itself.
    display->SetActive(true);
    (component->*method)();
  });
}

// The two animated displays of the target, on a card below it: each display stands above the
// button that animates it, and shows only once that button has been pressed. Each has the
// card's whole width, so the widest number a display passes through (seven digits, a sign or
// an exponent, and " Grams") fits at its size.
void BuildResultDisplays(Engine& engine, GameObject* panel) {
  // The heights below add up from the card's top: the first display is at 184 + 12 + 20 + 8 = 224
  // with its button at 272, and the pitch of 40 + 48 + 2 * 8 = 104 puts the second display at 328
  // with its button at 376.
  constexpr float kCardY = 184;
  constexpr float kPadding = 12;
  constexpr float kCaptionHeight = 20;
  constexpr float kDisplayHeight = 40;
  constexpr float kFirstDisplayY = kCardY + kPadding + kCaptionHeight + theme::kGap;
  constexpr float kDisplayPitch = kDisplayHeight + theme::kTouch + 2 * theme::kGap;
  constexpr float kSecondDisplayY = kFirstDisplayY + kDisplayPitch;
  // Takes off the gap after the last button and adds the padding instead: 328 + 104 - 8 + 12 - 184
  // = 252. The card so ends at 436, which is 12 below the last button's end at 424 and well above
  // the bottom button at 576.
  constexpr float kCardHeight = kSecondDisplayY + kDisplayPitch - theme::kGap + kPadding - kCardY;
  const float inner = kContentWidth - 2 * kPadding;
  const float left = theme::kMargin + kPadding;
  // Puts a button right below the display at `displayY`. It captures locals by reference, so it
  // must not be kept beyond this function.
  const auto buttonRect = [&](float displayY) {
    return Rect{left, displayY + kDisplayHeight + theme::kGap, inner, theme::kTouch};
  };

  auto* card = layout::MakeObject(engine, panel, "replayCard",
                                  {theme::kMargin, kCardY, kContentWidth, kCardHeight})
                   ->AddComponent<Image>();
  card->shape = ImageShape::RoundedRectangle;
  card->color = theme::kSurface;
  layout::MakeLabel(engine, panel, "replayCaption",
                    {left, kCardY + kPadding, inner, kCaptionHeight},
                    ScreenText(engine, "resultReplay"), theme::kCaption)
      ->color = theme::kMutedText;

  // An object without height that carries the counter and places the label, whose own rectangle
  // starts at 0, 0 within it. Hiding the label leaves this object and its counter active.
  GameObject* counterObject =
      layout::MakeObject(engine, panel, "NumberCounter", {left, kFirstDisplayY, inner, 0});
  auto* counter = counterObject->AddComponent<NumberCounter>();
  Label* counterLabel =
      layout::MakeLabel(engine, counterObject, "Text", {0, 0, inner, kDisplayHeight}, "",
                        theme::kSubtitle, TextAlign::Center);
  counterLabel->GetGameObject().SetActive(false);
  counter->Text = counterLabel;
  Button* count = layout::MakeButton(engine, panel, "setvalue", buttonRect(kFirstDisplayY),
                                     ScreenText(engine, "countUp"), ButtonStyle::Secondary);
  // The updater sits on the button's own object and holds the counter, so a press goes from the
  // button to the updater and on to the counter.
  auto* updater = count->GetGameObject().AddComponent<NumberCounterUpdater>();
  updater->NumberCounter = counter;
  BindShowing(count, updater, "setvalue", &counterLabel->GetGameObject());

  Label* slidingLabel =
      layout::MakeLabel(engine, panel, "numberText", {left, kSecondDisplayY, inner, kDisplayHeight},
                        "", theme::kSubtitle, TextAlign::Center);
  // Keeps the number on one line while it changes.
  slidingLabel->wrap = false;
  slidingLabel->GetGameObject().SetActive(false);
  // Added to the label's object, so hiding the label deactivates this component's object too.
  auto* sliding = slidingLabel->GetGameObject().AddComponent<SlidingNumber>();
  sliding->numberText = slidingLabel;
  Button* slide = layout::MakeButton(engine, panel, "setNumber", buttonRect(kSecondDisplayY),
                                     ScreenText(engine, "slide"), ButtonStyle::Secondary);
  BindShowing(slide, sliding, "setNumber", &slidingLabel->GetGameObject());
}

void BuildQuestionnaire(Engine& engine, GameObject* mainPanel) {
  // The questionnaire's component sits on its first panel, the one every pass goes through.
  GameObject* firstQuestion = QuestionPanel(engine, "firstQuestion", "targetTitle", "questionSex");
  auto* intake = firstQuestion->AddComponent<ProteinIntake>();
  // From here each button made through `b` is bound to this component, whichever panel it stands
  // on.
  TargetBuilder b(engine, intake);
  b.Answer(firstQuestion, "ageMale", Row(0), "answerMan");
  b.Answer(firstQuestion, "ageFemale", Row(1), "answerWoman");
  b.BackButton(firstQuestion, "MFback");

  GameObject* age = b.Panel("Age", "ageTitle", "questionAge");
  // The field is kept by the component, while its confirm button runs "age", which is a different
  // operation from the "AgeBack" of the bottom button.
  intake->ageInput = b.NumberEntry(age, "ageInput", "ageHint", "age");
  b.BackButton(age, "AgeBack");

  GameObject* weight = b.Panel("Weight", "weightTitle", "questionWeight");
  intake->weightInput = b.NumberEntry(weight, "weightInput", "weightHint", "weight");
  b.BackButton(weight, "WeightBack");
  // Each opens with the focus in its field, so the number is typed at once.
  for (GameObject* asking : {age, weight}) {
    asking->GetComponent<Panel>()->focusesFirstField = true;
  }

  // The panel with the most answers: its four rows end at 328, clear of the back button at 576.
  GameObject* activity = b.Panel("Activity", "activityTitle", "questionActivity");
  b.Answer(activity, "NOactivity", Row(0), "activityNone");
  b.Answer(activity, "lightactivity", Row(1), "activityLight");
  b.Answer(activity, "Moderateactivity", Row(2), "activityModerate");
  b.Answer(activity, "Hardactivity", Row(3), "activityHard");
  b.BackButton(activity, "ActivityBack");

  GameObject* goal = b.Panel("Goal", "goalTitle", "questionGoal");
  b.Answer(goal, "Nogoal", Row(0), "goalKeep");
  b.Answer(goal, "goal", Row(1), "goalBuild");
  b.BackButton(goal, "GoalBack");

  GameObject* result = b.Panel("Result", "resultTitle", "resultIntro");
  // Starts empty and takes the place of the first answer row, 112 to 160, above the replay card at
  // 184.
  Label* text = layout::MakeLabel(engine, result, "ProteinIntakeText", Row(0), "", theme::kDisplay,
                                  TextAlign::Center);
  text->bold = true;
  text->color = theme::kPrimary;
  intake->ProteinIntakeText = text;
  BuildResultDisplays(engine, result);
  // Stands where the other panels have their back button, but is made by hand because its caption
  // and style differ.
  b.Answer(result, "Back", kBackButton, "done", ButtonStyle::Primary)->goesBack = true;

  // The two members differ only in their capitals and both have to point at the main panel.
  intake->FirstCanvas = mainPanel;
  intake->firstcanvas = mainPanel;
  intake->firstQuestion = firstQuestion;
  intake->Age = age;
  intake->Weight = weight;
  intake->Activity = activity;
  intake->Goal = goal;
  intake->Result = result;

  // The entry to the questionnaire stands on the main panel but is bound to the same component,
  // although that sits on a hidden panel.
  b.Answer(mainPanel, "FirstQuestion", areas::kMainTargetButton, "proteinTarget",
           ButtonStyle::Primary);
}

void BuildProgressRing(Engine& engine, GameObject* mainPanel, const float* dayTotal) {
  GameObject* ring = layout::MakeObject(engine, mainPanel, "ProgressRing", areas::kMainRing);
  const Rect disc{kRingLeft, kRingTop, kRingSize, kRingSize};

  auto* track = layout::MakeObject(engine, ring, "ringTrack", disc)->AddComponent<Image>();
  track->shape = ImageShape::Ring;
  track->color = theme::kPrimarySoft;
  track->ringThickness = kRingThickness;

  // Has the same rectangle and thickness as the track, so the two bands cover each other exactly.
  auto* circle = layout::MakeObject(engine, ring, "CircleImage", disc)->AddComponent<Image>();
  circle->shape = ImageShape::Ring;
  circle->color = theme::kPrimary;
  circle->ringThickness = kRingThickness;

  // The holder sits on the ring's centre, so turning it swings its marker round the ring.
  const float centreX = kRingLeft + kRingSize / 2;
  const float centreY = kRingTop + kRingSize / 2;
  GameObject* holder = layout::MakeObject(engine, ring, "FxHolder", {centreX, centreY, 0, 0});
  // The middle of the ring's band: 100 - 14 / 2 = 93 from the centre.
  const float markerRadius = kRingSize / 2 - kRingThickness / 2;
  // Placed relative to the holder, whose origin is the ring's centre. The rectangle starts at -6,
  // -99 and is 12 wide and high, so the marker's own centre is at 0, -93: straight above the
  // ring's centre while the holder is not turned.
  auto* marker = layout::MakeObject(
                     engine, holder, "marker",
                     {-kMarkerSize / 2, -markerRadius - kMarkerSize / 2, kMarkerSize, kMarkerSize})
                     ->AddComponent<Image>();
  marker->shape = ImageShape::Circle;
  marker->color = theme::kAccent;

  // Fits inside the band: 200 - 2 * 14 = 172 wide, and 40 high around the centre.
  Label* progressText = layout::MakeLabel(
      engine, ring, "textprogress",
      {kRingLeft + kRingThickness, centreY - 20, kRingSize - 2 * kRingThickness, 40}, "",
      theme::kBody, TextAlign::Center);
  progressText->bold = true;

  auto* gameUi = ring->AddComponent<GameUI>();
  gameUi->CircleImage = circle;
  gameUi->FxHolder = holder;
  gameUi->textprogress = progressText;
  // The pointer is stored, not the number, so the total must outlive the component. With null the
  // member keeps its default.
  if (dayTotal) {
    gameUi->total = dayTotal;
  }
}

}  // namespace

void BuildTargetLayout(Engine& engine, GameObject* mainPanel, const float* dayTotal) {
  BuildQuestionnaire(engine, mainPanel);
  BuildProgressRing(engine, mainPanel, dayTotal);
}
