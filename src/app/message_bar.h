// MessageBar: a dark bar with a message and the buttons that answer it, hidden until it has
// something to offer: the undo bars, the offer of a new day. Its buttons are as wide as their
// words need at the normal size in every language (checked for every bar of every screen).
#pragma once

#include <string>

#include "app/layout_kit.h"

struct MessageBar {
  GameObject* bar = nullptr;
  Label* message = nullptr;
};

// `message` is the message's own rectangle inside the bar.
MessageBar MakeMessageBar(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                          Rect message, const std::string& text);
