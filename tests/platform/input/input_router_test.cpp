#include "platform/input/input_router.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/input/ad_overlay.h"
#include "platform/input/screen_scene.h"

using namespace screen_scene;

namespace {

using Kind = InputEvent::Kind;

InputEvent Mouse(Kind kind, float x, float y) {
  return InputEvent::Pointer(kind, x, y);
}

InputEvent Key(InputKey key, bool shift = false) {
  return InputEvent::Key(key, shift);
}

InputEvent Text(const char* text) {
  return InputEvent::Text(text);
}

InputEvent Wheel(float x, float y, float notches) {
  return InputEvent::Wheel(x, y, notches);
}

InputEvent Finger(Kind kind, float x, float y, std::int64_t finger = 7) {
  return InputEvent::Touch(kind, finger, x, y);
}

// The window's side, as the router asks it: text input started over an area, stopped, and
// the clipboard's text.
class RecordingHost : public InputHost {
 public:
  void StartTextInput(const TextInputArea& area) override {
    textInput = true;
    lastArea = area;
  }
  void StopTextInput() override { textInput = false; }
  std::optional<std::string> ClipboardText() override { return clipboard; }

  bool textInput = false;
  TextInputArea lastArea;
  std::optional<std::string> clipboard;
};

constexpr CanvasRect kOk{16, 16, 150, 48};
constexpr CanvasRect kOff{190, 16, 150, 48};
constexpr CanvasRect kField{16, 80, 200, 48};
constexpr CanvasRect kViewport{16, 300, 328, 200};
constexpr CanvasRect kBack{16, 576, 150, 48};

// A screen with an enabled and a disabled button, a number field confirmed by "ok", a list
// of 100 lines and a back button; the window maps one to one onto the canvas.
class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest() {
    panel = MakePanel(engine, "panel");
    MakeButton(engine, panel, "ok", kOk, &okPresses);
    MakeButton(engine, panel, "off", kOff, &offPresses, false);
    GameObject* fieldObject = Make(engine, panel, "amount", kField);
    field = fieldObject->AddComponent<InputField>();
    field->kind = InputKind::Number;
    field->confirm = engine.Find("ok")->GetComponent<Button>();
    list = MakeList(engine, panel, kViewport, 100, {});
    MakeButton(engine, panel, "back", kBack, &backPresses)->goesBack = true;
  }

  void Send(const InputEvent& event) { router.Handle(event); }
  void Click(float x, float y) {
    Send(Mouse(Kind::PointerDown, x, y));
    Send(Mouse(Kind::PointerUp, x, y));
  }
  float ListY() const { return list->GetGameObject().LocalPosition().y; }

  Engine engine;
  ScriptedAds ads;
  RecordingHost host;
  InputRouter router{engine, &ads, &host};
  GameObject* panel = nullptr;
  InputField* field = nullptr;
  ScrollView* list = nullptr;
  int okPresses = 0;
  int offPresses = 0;
  int backPresses = 0;
};

TEST_F(InputRouterTest, ClickPressesOnlyAShownInteractableButtonUnderThePointer) {
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 1);
  Click(kOff.x + 10, kOff.y + 10);
  EXPECT_EQ(offPresses, 0);
  // Pressed on one button, released elsewhere: no press.
  Send(Mouse(Kind::PointerDown, kOk.x + 10, kOk.y + 10));
  Send(Mouse(Kind::PointerUp, 340, 250));
  EXPECT_EQ(okPresses, 1);
  // A panel drawn over the screen takes the pointer from the buttons below it.
  GameObject* cover = MakePanel(engine, "cover");
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 1);
  cover->SetActive(false);
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 2);
  // Hidden buttons take nothing.
  panel->SetActive(false);
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 2);
}

TEST_F(InputRouterTest, TouchPressesLikeTheMouse) {
  Send(Finger(Kind::PointerDown, kOk.x + 20, kOk.y + 20));
  EXPECT_TRUE(router.State().pressed.Is(engine.Find("ok")));
  Send(Finger(Kind::PointerUp, kOk.x + 20, kOk.y + 20));
  EXPECT_EQ(okPresses, 1);
}

TEST_F(InputRouterTest, TouchFollowsTheFirstFingerUntilItLifts) {
  Send(Finger(Kind::PointerDown, kOk.x + 20, kOk.y + 20, 1));
  // A second finger neither moves the press away nor ends it.
  Send(Finger(Kind::PointerDown, kOff.x + 20, kOff.y + 20, 2));
  Send(Finger(Kind::PointerMove, 100, 450, 2));
  Send(Finger(Kind::PointerUp, 100, 450, 2));
  EXPECT_TRUE(router.State().pressed.Is(engine.Find("ok")));
  EXPECT_EQ(okPresses, 0);
  Send(Finger(Kind::PointerUp, kOk.x + 20, kOk.y + 20, 1));
  EXPECT_EQ(okPresses, 1);
  // Once the first finger is up, another one is followed.
  Send(Finger(Kind::PointerDown, kOk.x + 20, kOk.y + 20, 2));
  Send(Finger(Kind::PointerUp, kOk.x + 20, kOk.y + 20, 2));
  EXPECT_EQ(okPresses, 2);
}

TEST_F(InputRouterTest, AScaledWindowMapsOntoTheCanvas) {
  // A window of 720 x 1280 points drawn at two pixels a point: four pixels a canvas unit.
  PointerMapping mapping;
  mapping.windowWidth = 720;
  mapping.windowHeight = 1280;
  mapping.pixelsPerPoint = 2;
  mapping.transform = CanvasTransform(1440, 2560);
  router.SetMapping(mapping);
  Click(2 * (kOk.x + 10), 2 * (kOk.y + 10));
  EXPECT_EQ(okPresses, 1);
  Click(kOk.x + 10, kOk.y + 10);  // canvas units taken as window points land elsewhere
  EXPECT_EQ(okPresses, 1);
  Click(2 * (kField.x + 10), 2 * (kField.y + 10));
  EXPECT_TRUE(host.textInput);
  EXPECT_EQ(host.lastArea.x, 2 * kField.x);
  EXPECT_EQ(host.lastArea.y, 2 * kField.y);
  EXPECT_EQ(host.lastArea.width, 2 * kField.width);
  EXPECT_EQ(host.lastArea.height, 2 * kField.height);
}

TEST_F(InputRouterTest, TextInputRunsWhileAFieldHasTheFocusAndPasteTypesTheClipboard) {
  host.clipboard = "12a3";
  Send(Key(InputKey::Paste));  // nothing has the focus
  EXPECT_EQ(field->Text(), "");
  Click(kField.x + 10, kField.y + 10);
  EXPECT_TRUE(host.textInput);
  Send(Key(InputKey::Paste));
  EXPECT_EQ(field->Text(), "123");  // pasted like typed text, so a number field drops letters
  host.clipboard.reset();
  Send(Key(InputKey::Paste));
  EXPECT_EQ(field->Text(), "123");
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_FALSE(host.textInput);
  Click(kField.x + 10, kField.y + 10);
  ASSERT_TRUE(host.textInput);
  // A field that goes out of sight takes the text input method with it.
  panel->SetActive(false);
  router.BeginFrame();
  EXPECT_FALSE(host.textInput);
  EXPECT_EQ(router.State().focused.Get(), nullptr);
}

TEST_F(InputRouterTest, TypingStopsAtTheFieldsLimitOnAWholeCharacter) {
  field->kind = InputKind::Text;
  Click(kField.x + 10, kField.y + 10);
  Send(Text(std::string(InputRouter::kMaxFieldBytes - 1, 'a').c_str()));
  Send(Text("\xCE\xB5"));  // two bytes, one past the limit: left out whole
  EXPECT_EQ(field->Text(), std::string(InputRouter::kMaxFieldBytes - 1, 'a'));
  Send(Text("bc"));
  EXPECT_EQ(field->Text(), std::string(InputRouter::kMaxFieldBytes - 1, 'a') + "b");
}

TEST_F(InputRouterTest, WhileAnAdCoversOnlyItsCloseButtonWorks) {
  ASSERT_NE(ShowAd(ads), nullptr);
  ASSERT_TRUE(ads.CoversScreen());
  Click(kOk.x + 10, kOk.y + 10);
  Send(Key(InputKey::Tab));
  Send(Key(InputKey::Space));
  EXPECT_EQ(okPresses, 0);
  EXPECT_TRUE(ads.CoversScreen());
  Click(AdOverlay::kCloseButton.x + 10, AdOverlay::kCloseButton.y + 10);
  EXPECT_FALSE(ads.CoversScreen());
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 1);
}

TEST_F(InputRouterTest, TypingEditsTheFocusedFieldAndEnterConfirms) {
  Send(Text("9"));  // no field has the focus yet
  EXPECT_EQ(field->Text(), "");
  Click(kField.x + 10, kField.y + 10);
  for (const char* typed : {"1", "5", "x", "0", ",", "5"}) {
    Send(Text(typed));
  }
  EXPECT_EQ(field->Text(), "150,5");  // a number field drops letters
  Send(Key(InputKey::Backspace));
  Send(Key(InputKey::Space));  // a space in a field is text, not a press
  EXPECT_EQ(field->Text(), "150,");
  EXPECT_EQ(okPresses, 0);
  Send(Key(InputKey::Enter));
  EXPECT_EQ(okPresses, 1);

  // Backspace removes whole characters of a text field, however many bytes they take.
  field->kind = InputKind::Text;
  field->SetText("");
  Send(Text("a\xCE\xB5\xE2\x82\xAC"));  // a, epsilon, euro sign
  Send(Key(InputKey::Backspace));
  EXPECT_EQ(field->Text(), "a\xCE\xB5");
  Send(Key(InputKey::Backspace));
  Send(Key(InputKey::Backspace));
  Send(Key(InputKey::Backspace));
  EXPECT_EQ(field->Text(), "");
}

TEST_F(InputRouterTest, FocusOfAFieldThatGoesAwayIsDropped) {
  Click(kField.x + 10, kField.y + 10);
  ASSERT_TRUE(router.State().focused.Is(&field->GetGameObject()));
  engine.Destroy(&field->GetGameObject());
  engine.RunFrame(0);
  router.BeginFrame();
  EXPECT_EQ(router.State().focused.Get(), nullptr);
  Send(Text("1"));
  Send(Key(InputKey::Enter));
  EXPECT_EQ(okPresses, 0);
}

TEST_F(InputRouterTest, TabMovesTheFocusOverShownButtonsAndFields) {
  // In layout order: ok, amount, the back button; the disabled button is skipped.
  Send(Key(InputKey::Tab));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("ok")));
  EXPECT_TRUE(router.State().focusVisible);
  Send(Key(InputKey::Tab));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("amount")));
  Send(Key(InputKey::Tab));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("back")));
  Send(Key(InputKey::Tab));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("ok")));
  Send(Key(InputKey::Tab, true));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("back")));
  Send(Key(InputKey::Space));
  EXPECT_EQ(backPresses, 1);
  Send(Key(InputKey::Tab));
  Send(Key(InputKey::Enter));
  EXPECT_EQ(okPresses, 1);
}

TEST_F(InputRouterTest, EscapePressesTheShownBackButton) {
  Send(Key(InputKey::Escape));
  EXPECT_EQ(backPresses, 1);
  engine.Find("back")->SetActive(false);
  Send(Key(InputKey::Escape));
  EXPECT_EQ(backPresses, 1);
}

TEST_F(InputRouterTest, WheelKeysAndDragScrollTheListWithinItsContent) {
  const float lowest = kViewport.height - list->ContentHeight();
  Send(Wheel(100, 400, -2));
  EXPECT_FLOAT_EQ(ListY(), -2 * InputRouter::kWheelStep);
  Send(Wheel(100, 400, 50));
  EXPECT_FLOAT_EQ(ListY(), 0);  // not above the top
  Send(Wheel(100, 100, -2));    // not over the list
  EXPECT_FLOAT_EQ(ListY(), 0);
  Send(Key(InputKey::End));
  EXPECT_FLOAT_EQ(ListY(), lowest);  // not past the last line
  Send(Key(InputKey::Up));
  EXPECT_FLOAT_EQ(ListY(), lowest + InputRouter::kKeyStep);
  Send(Key(InputKey::Home));
  EXPECT_FLOAT_EQ(ListY(), 0);

  // A drag moves the list with the pointer.
  Send(Mouse(Kind::PointerDown, 100, 450));
  Send(Mouse(Kind::PointerMove, 100, 420));
  Send(Mouse(Kind::PointerMove, 100, 350));
  Send(Mouse(Kind::PointerUp, 100, 350));
  EXPECT_FLOAT_EQ(ListY(), -100);
}

TEST_F(InputRouterTest, DraggingOverAButtonInTheListDoesNotPressIt) {
  int linePresses = 0;
  GameObject* line = list->GetGameObject().Child(1);
  line->AddComponent<Button>()->Bind("line", [&] { ++linePresses; });
  const float y = kViewport.y + list->Pitch() + 10;
  Send(Mouse(Kind::PointerDown, 100, y));
  Send(Mouse(Kind::PointerMove, 100, y - 30));
  Send(Mouse(Kind::PointerUp, 100, y - 30));
  EXPECT_EQ(linePresses, 0);
  list->GetGameObject().SetLocalPosition({0, 0, 0});
  Click(100, y);
  EXPECT_EQ(linePresses, 1);
}

TEST_F(InputRouterTest, DeleteOnAFocusedRemoveButtonPressesItAndTheFocusGoesOn) {
  int removed = 0;
  GameObject* line = list->GetGameObject().Child(0);
  Button* remove = MakeButton(engine, line, "RemoveLine", {280, 2, 44, 44}, &removed);
  // Delete presses only a button that takes out its row, and never while a field is typed in.
  Send(Key(InputKey::Tab));
  Send(Key(InputKey::Delete));
  EXPECT_EQ(okPresses, 0);
  Send(Key(InputKey::Tab));
  ASSERT_TRUE(router.State().focused.Is(engine.Find("amount")));
  Send(Key(InputKey::Delete));
  remove->removesItem = true;
  Send(Key(InputKey::Tab));
  ASSERT_TRUE(router.State().focused.Is(&remove->GetGameObject()));
  Send(Key(InputKey::Delete));
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(router.State().focused.Is(engine.Find("back")));
  EXPECT_TRUE(router.State().focusVisible);
}

TEST_F(InputRouterTest, APanelThatOpensWithItsFirstFieldFocusedGetsItOnce) {
  GameObject* food = MakePanel(engine, "food");
  food->SetActive(false);
  food->GetComponent<Panel>()->focusesFirstField = true;
  Make(engine, food, "first", {16, 100, 200, 48})->AddComponent<InputField>();
  Make(engine, food, "second", {16, 160, 200, 48})->AddComponent<InputField>();
  router.BeginFrame();
  EXPECT_FALSE(router.State().focused.Get());
  panel->SetActive(false);
  food->SetActive(true);
  router.BeginFrame();
  EXPECT_TRUE(router.State().focused.Is(engine.Find("first")));
  EXPECT_TRUE(host.textInput);
  // Moved on by the user, the focus stays where it went while the panel stays open.
  Send(Key(InputKey::Tab));
  ASSERT_TRUE(router.State().focused.Is(engine.Find("second")));
  router.BeginFrame();
  EXPECT_TRUE(router.State().focused.Is(engine.Find("second")));
  // Opened again, it focuses its first field again.
  food->SetActive(false);
  router.BeginFrame();
  food->SetActive(true);
  router.BeginFrame();
  EXPECT_TRUE(router.State().focused.Is(engine.Find("first")));
}

TEST_F(InputRouterTest, AFieldTakingTheFocusSelectsItsTextSoTypingReplacesIt) {
  field->SetText("400");
  // By a click: typing replaces the kept amount instead of going after it.
  Click(kField.x + 10, kField.y + 10);
  EXPECT_EQ(field->SelectionStart(), 0u);
  EXPECT_EQ(field->SelectionEnd(), 3u);
  Send(Text("40"));
  EXPECT_EQ(field->Text(), "40");
  // A second click in the focused field ends the selection; typing then goes at the end.
  field->SelectAll();
  Click(kField.x + 10, kField.y + 10);
  EXPECT_FALSE(field->HasSelection());
  Send(Text("5"));
  EXPECT_EQ(field->Text(), "405");
  // By Tab, from elsewhere.
  Click(kOk.x + 10, kOk.y + 10);
  Send(Key(InputKey::Tab));
  ASSERT_TRUE(router.State().focused.Is(&field->GetGameObject()));
  Send(Text("7"));
  EXPECT_EQ(field->Text(), "7");
  // Ctrl+A, the arrows with Shift, Home and End, Backspace and Delete on the selection.
  Send(Text("89"));
  Send(Key(InputKey::SelectAll));
  Send(Key(InputKey::Delete));
  EXPECT_EQ(field->Text(), "");
  Send(Text("1234"));
  Send(Key(InputKey::Left, true));
  Send(Key(InputKey::Left, true));
  Send(Key(InputKey::Backspace));
  EXPECT_EQ(field->Text(), "12");
  Send(Key(InputKey::Home));
  Send(Key(InputKey::Right));
  Send(Key(InputKey::End, true));
  Send(Text("9"));
  EXPECT_EQ(field->Text(), "19");
  Send(Key(InputKey::Up, true));
  Send(Key(InputKey::Delete));
  EXPECT_EQ(field->Text(), "");
  // Without Shift the up and down arrows still scroll the list, the focus in the field.
  const float before = ListY();
  Send(Mouse(Kind::PointerMove, kViewport.x + 10, kViewport.y + 10));
  Send(Key(InputKey::Down));
  EXPECT_LT(ListY(), before);
  // A Delete in a field erases; it presses no remove button.
  EXPECT_TRUE(router.State().focused.Is(&field->GetGameObject()));
}

TEST_F(InputRouterTest, APanelsFirstFieldGetsTheFocusWithItsTextSelected) {
  GameObject* food = MakePanel(engine, "food");
  food->SetActive(false);
  food->GetComponent<Panel>()->focusesFirstField = true;
  auto* first = Make(engine, food, "first", {16, 100, 200, 48})->AddComponent<InputField>();
  first->SetText("400");
  router.BeginFrame();
  panel->SetActive(false);
  food->SetActive(true);
  router.BeginFrame();
  ASSERT_TRUE(router.State().focused.Is(&first->GetGameObject()));
  Send(Text("40"));
  EXPECT_EQ(first->Text(), "40");
}

}  // namespace
