// Play-script lines: parsing never crashes, and a command always has a name without blanks.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  int line = 1;
  // The bound includes text.size(), so empty input still parses one empty line. "a\n" gives two
  // lines: "a", then an empty one at start 2, where find returns npos; the next start, 3, ends the
  // loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    if (auto command = PlayScript::ParseLine(text.substr(start, end - start), line)) {
      if (command->name.empty() || command->name.find_first_of(" \t") != std::string::npos ||
          command->rest.size() > end - start) {
        std::abort();
      }
    }
    start = end + 1;
    ++line;
  }
  return 0;
}
