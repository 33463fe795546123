// Small builders for the scenes' layouts, so every screen shares one look: panels that fill
// the canvas, titles, labels, buttons bound to a component's operation by name, and input
// fields. Positions are top-left corners relative to the parent, in reference pixels.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_rect.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

// Layouts place objects with the same rectangle the renderer draws and hit-tests with.
using Rect = CanvasRect;

namespace layout {

// A full-canvas panel under `parent` (or at the top level), hidden unless `shown`.
GameObject* MakePanel(Engine& engine, GameObject* parent, const std::string& name, bool shown);
GameObject* MakeObject(Engine& engine, GameObject* parent, const std::string& name, Rect rect);
Label* MakeLabel(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                 const std::string& text, float fontSize, TextAlign align = TextAlign::Left);
// A panel's title bar text at the top.
Label* MakeTitle(Engine& engine, GameObject* panel, const std::string& text);
Button* MakeButton(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                   const std::string& caption, ButtonStyle style = ButtonStyle::Primary);
InputField* MakeInput(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                      const std::string& placeholder, InputKind kind);

// Binds `button` to the operation `name` of `component`, looked up in the class's table of
// operations (`T::Operations()`, a map from name to member function).
template <class T>
void Bind(Button* button, T* component, const std::string& name) {
  const auto& table = T::Operations();
  auto it = table.find(name);
  if (it == table.end()) {
    throw std::logic_error("no operation '" + name + "' to bind");
  }
  auto method = it->second;
  button->Bind(name, [component, method] { (component->*method)(); });
}

// A button named after the operation it is bound to.
template <class T>
Button* MakeBoundButton(Engine& engine, GameObject* parent, T* component,
                        const std::string& operation, Rect rect, const std::string& caption,
                        ButtonStyle style = ButtonStyle::Primary) {
  Button* button = MakeButton(engine, parent, operation, rect, caption, style);
  Bind(button, component, operation);
  return button;
}

}  // namespace layout
