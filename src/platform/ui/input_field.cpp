#include "platform/ui/input_field.h"

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void InputField::SetTypedText(std::string text) {
  if (text.size() > kMaxTypedBytes) {
    // The first byte left out must begin a character, so no character is cut in two.
    std::size_t keep = kMaxTypedBytes;
    while (keep > 0 && IsContinuationByte(text[keep])) {
      --keep;
    }
    text.resize(keep);
  }
  SetText(std::move(text));
}
