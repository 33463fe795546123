/*
 * Builds a rounded bar in the text colour, with its message as a child object, and returns both.
 */
#include "app/message_bar.h"

#include "app/theme.h"
#include "platform/ui/image.h"

MessageBar MakeMessageBar(Engine& engine, GameObject* parent, const std::string& name, Rect rect,
                          Rect message, const std::string& text) {
  MessageBar made;
  made.bar = layout::MakeObject(engine, parent, name, rect);
  Image* background = made.bar->AddComponent<Image>();
  background->shape = ImageShape::RoundedRectangle;
  background->color = theme::kText;
  made.message = layout::MakeLabel(engine, made.bar, name + "Message", message, text, theme::kBody);
  made.message->color = theme::kOnPrimary;
  made.message->minFontSize = theme::kCaption;
  // Hidden only once its parts are made; switching off the bar covers the message below it too.
  made.bar->SetActive(false);
  return made;
}
