// PositionStream: the bytes of the list position file. A position is written as one binary
// serialization stream of four records (header, library, class with members and types,
// message end) holding a 3-float vector object. Decoding is a strict parser of exactly that
// shape: every length is bounded and checked against the bytes that remain, and every
// record type, id, name and type tag must be the one the encoder writes, so the stream can
// never make the reader build anything but one position.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/vector3.h"

class PositionStream {
 public:
  // The names under which the vector type is written; the decoder accepts only these.
  static constexpr std::string_view kLibraryName = "ProteinDiary.Platform";
  static constexpr std::string_view kClassName = "ProteinDiary.Platform.Vector3";

  static std::string Encode(Vector3 position);
  // Returns nothing and sets `position` when `bytes` is exactly one such stream, else a
  // message naming what was wrong and where (`position` is then left alone).
  static std::optional<std::string> Decode(std::string_view bytes, Vector3& position);
};
