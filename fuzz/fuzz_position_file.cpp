// The position file's reader on arbitrary bytes: it never crashes, and whatever it accepts is
// exactly the stream the writer makes for that position (the reader is strict, so there is
// one accepted spelling of each position).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "scene/position_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Vector3 position{1, 2, 3};
  const Vector3 untouched = position;
  if (auto error = PositionStream::Decode(bytes, position)) {
    if (error->empty() || std::memcmp(&position, &untouched, sizeof position) != 0) {
      std::abort();
    }
    return 0;
  }
  if (PositionStream::Encode(position) != bytes) {
    std::abort();
  }
  return 0;
}
