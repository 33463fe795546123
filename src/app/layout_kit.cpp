/*
 * Makes the objects that the screens are put together from. MakeObject creates an object under its
 * parent with a place and a size, and the other builders go through it before they add components
 * and the theme's look. They return the component, or the object for a panel, so a layout can
 * change single fields afterwards, as many do with colour, wrapping and the smallest font size.
 */
#include "app/layout_kit.h"

#include "app/theme.h"

namespace layout {

GameObject* MakeObject(Engine& engine, GameObject* parent, const std::string& name, Rect rect) {
  GameObject* object = engine.CreateObject(name, parent);
  // Relative to the parent, with the depth fixed at 0.
  object->SetLocalPosition({rect.x, rect.y, 0});
  object->SetSize(rect.width, rect.height);
  return object;
}

GameObject* MakePanel(Engine& engine, GameObject* parent, const std::string& name, bool shown) {
  GameObject* panel =
      MakeObject(engine, parent, name, {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
  panel->AddComponent<Panel>()->background = theme::kBackground;
  panel->SetActive(shown);
  return panel;
}

Label* MakeLabel(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                 const std::string& text, float fontSize, TextAlign align) {
  auto* label = MakeObject(engine, parent, name, rect)->AddComponent<Label>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->align = align;
  label->color = theme::kText;
  return label;
}

Label* MakeTitle(Engine& engine, GameObject* panel, const std::string& text) {
  Label* title = MakeLabel(engine, panel, "title",
                           {theme::kMargin, 20, theme::kCanvasWidth - 2 * theme::kMargin, 36}, text,
                           theme::kTitle);
  title->bold = true;
  title->minFontSize = theme::kSubtitle - 2;
  return title;
}

// The button does nothing yet when pressed. The caller binds it, or uses MakeBoundButton, which
// does both.
Button* MakeButton(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                   const std::string& caption, ButtonStyle style) {
  GameObject* object = MakeObject(engine, parent, name, rect);
  auto* button = object->AddComponent<Button>();
  button->style = style;
  // On the same object as the button, which layouts rely on when they fetch the caption with
  // GetComponent to change its font or alignment.
  auto* label = object->AddComponent<Label>();
  label->SetText(caption);
  label->fontSize = theme::kBody;
  // A caption too long for its button is drawn smaller before a word of it is broken.
  label->minFontSize = theme::kCaption;
  label->align = TextAlign::Center;
  label->bold = style == ButtonStyle::Primary;
  // Primary and Danger share the light text for filled buttons, but only Primary is bold; the
  // other styles get the normal text colour.
  label->color = style == ButtonStyle::Primary || style == ButtonStyle::Danger ? theme::kOnPrimary
                                                                               : theme::kText;
  return button;
}

InputField* MakeInput(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                      const std::string& placeholder, InputKind kind) {
  // No confirming button is set here; a layout that wants one assigns `confirm` itself.
  auto* field = MakeObject(engine, parent, name, rect)->AddComponent<InputField>();
  field->placeholder = placeholder;
  field->kind = kind;
  return field;
}

}  // namespace layout
