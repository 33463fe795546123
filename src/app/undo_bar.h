// The bars that offer to undo what was just done: a message and its `Undo` button, bound to
// the `Undo` operation of whoever offers it, hidden until there is something to undo.
#pragma once

#include <string>

#include "app/layout_kit.h"
#include "app/message_bar.h"
#include "app/screen_texts.h"
#include "app/theme.h"

template <class T>
MessageBar MakeUndoBar(Engine& engine, GameObject* panel, const std::string& name, Rect rect,
                       const std::string& message, T* offering) {
  constexpr float kUndoWidth = 120;
  MessageBar made = MakeMessageBar(
      engine, panel, name, rect,
      {theme::kMargin, 0, rect.width - kUndoWidth - 2 * theme::kMargin, rect.height}, message);
  made.message->wrap = false;
  layout::MakeBoundButton(engine, made.bar, offering, "Undo",
                          {rect.width - kUndoWidth - 2, (rect.height - 44) / 2, kUndoWidth, 44},
                          ScreenText(engine, "undo"), ButtonStyle::Secondary);
  return made;
}
