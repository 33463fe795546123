// HitTester answers where input goes, over the same walk the drawing uses, so that only what
// is shown (and inside its scroll viewport) takes input, made if it waited. The topmost object
// under a point among buttons, input fields and opaque panels wins: a panel drawn over another one
// hides that one's buttons from the pointer too.
#pragma once

#include <vector>

class Engine;
class GameObject;
class Button;
class InputField;
class ScrollView;

struct Hit {
  GameObject* object = nullptr;  // null when nothing takes the point
  Button* button = nullptr;
  InputField* field = nullptr;
};

class HitTester {
 public:
  static Hit At(Engine& engine, float x, float y);
  // The innermost shown scroll container whose viewport holds the point.
  static ScrollView* ScrollAt(Engine& engine, float x, float y);
  // The first shown scroll container, for keys when the pointer is elsewhere.
  static ScrollView* FirstScroll(Engine& engine);
  // Shown interactable buttons and shown input fields, in reading order: top to bottom, then
  // left to right, as they are drawn.
  static std::vector<GameObject*> Focusables(Engine& engine);
  // The topmost shown, interactable button marked as the screen's way back.
  static Button* BackButton(Engine& engine);
  // The shown field that Escape empties (see InputField::escapeClears) while it holds text.
  static InputField* FieldEscapeClears(Engine& engine);
  // The shown panels that focus their first field when they open, in layout order.
  static std::vector<GameObject*> PanelsFocusingFirstField(Engine& engine);
  // The first shown input field inside `panel`, in layout order.
  static GameObject* FirstField(Engine& engine, const GameObject& panel);
};
