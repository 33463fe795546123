// Button: a control that calls one public operation of a component. It holds the name of
// the bound operation (automation presses buttons by it), the handler, and an interactable
// flag; the engine guards the handler like any lifecycle call.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/color.h"

enum class ButtonStyle { Primary, Secondary, Tile, Danger, Link };

class Button final : public Component {
 public:
  bool interactable = true;
  ButtonStyle style = ButtonStyle::Primary;
  // The screen's way back, which Escape presses; the layouts mark each one.
  bool goesBack = false;
  // Takes out the item of the row it sits in, which Delete presses while it has the focus.
  bool removesItem = false;

  void Bind(std::string operation, std::function<void()> handler) {
    operation_ = std::move(operation);
    handler_ = std::move(handler);
    ownHandler_ = nullptr;
  }
  // A handler told which button ran it: bound once on a template, it serves every clone, each
  // pressing for its own object.
  void BindToOwnObject(std::string operation, std::function<void(GameObject&)> handler) {
    operation_ = std::move(operation);
    ownHandler_ = std::move(handler);
    handler_ = nullptr;
  }
  const std::string& Operation() const { return operation_; }

  // Runs the bound handler (if interactable), guarded by the engine. Returns whether it ran.
  bool Press();

 private:
  std::string operation_;
  std::function<void()> handler_;
  std::function<void(GameObject&)> ownHandler_;
};
