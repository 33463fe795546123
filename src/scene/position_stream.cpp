/*
 * Turns a position into bytes with small append helpers and reads it back through Reader, a cursor
 * over the caller's bytes. Encode and Decode walk the same fields in the same order from the same
 * constants, so a change to one needs the matching change in the other. Reader keeps one error:
 * once it is set, later reads return zero or empty without moving. Decode can therefore run
 * straight through and look at the error near the end, before it writes the caller's position.
 */
#include "scene/position_stream.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Record types and type tags of the stream format.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kPrimitiveType = 0;
constexpr std::uint8_t kSingle = 11;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kMemberCount = 3;
constexpr std::string_view kMemberNames[kMemberCount] = {"x", "y", "z"};

void PutByte(std::string& out, std::uint8_t value) {
  out.push_back(static_cast<char>(value));
}

// Emits the low byte first whatever the machine's own byte order: 1 becomes 01 00 00 00 and -1
// becomes FF FF FF FF.
void PutInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    PutByte(out, static_cast<std::uint8_t>(bits >> shift));
  }
}

// Sends the float's bit pattern through the integer writer, so nothing is rounded: 1.0 is
// 0x3F800000 and is written 00 00 80 3F.
void PutSingle(std::string& out, float value) {
  PutInt32(out, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

// A length in 7-bit groups, low group first, the high bit marking that more follow.
void PutString(std::string& out, std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  // Tests at the end so that an empty text still writes its single zero length byte. A length of
  // 300 writes AC 02: the low seven bits 0x2C with the high bit set, then 300 >> 7 = 2.
  do {
    std::uint8_t group = length & 0x7F;
    length >>= 7;
    PutByte(out, length ? group | 0x80 : group);
  } while (length);
  out.append(text);
}

// A name from the stream as it may appear in a log line: short, printable ASCII only.
std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 48;
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped as well, as \x5C, so a \x in the result can only be the start of an
    // escape.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      quoted.push_back(static_cast<char>(c));
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted.push_back(kHex[c >> 4]);
      quoted.push_back(kHex[c & 0xF]);
    }
  }
  quoted += text.size() > kShown ? "'..." : "'";
  return quoted;
}

// Reads the stream front to back; the first failure is kept and ends the reading.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Failed() const { return error_.has_value(); }
  const std::optional<std::string>& Error() const { return error_; }
  std::size_t Remaining() const { return bytes_.size() - offset_; }
  std::size_t Offset() const { return offset_; }

  // The message takes its position from offset_ as it stands now, so a caller that wants another
  // byte named must move offset_ first.
  void Fail(const std::string& what) {
    if (!error_) {
      error_ = what + " (at byte " + std::to_string(offset_) + ")";
    }
  }

  std::uint8_t Byte(const char* what) {
    if (!Need(1, what)) {
      return 0;
    }
    return static_cast<std::uint8_t>(bytes_[offset_++]);
  }

  std::int32_t Int32(const char* what) {
    if (!Need(4, what)) {
      return 0;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      // The inner cast to an unsigned byte matters: where char is signed, 0xFF would otherwise
      // widen to all ones and spoil the higher bytes.
      bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[offset_++])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
  }

  float Single(const char* what) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(Int32(what)));
  }

  // Reads what PutString writes. The result is a view into the caller's bytes, not a copy, so it
  // is valid only as long as they are.
  std::string_view String(const char* what) {
    std::uint64_t length = 0;
    for (int group = 0;; ++group) {
      if (group == 5) {
        Fail(std::string("the length of ") + what + " runs past five bytes");
        return {};
      }
      const std::uint8_t byte = Byte(what);
      if (Failed()) {
        return {};
      }
      // AC 02 gives 0x2C + (2 << 7) = 300. Five groups can carry 35 bits, so the total is kept in
      // 64 bits and nothing is lost before the range check below.
      length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * group);
      if (!(byte & 0x80)) {
        // The writer uses as few groups as the length needs; a trailing empty group is
        // another spelling of the same length, which a strict reader does not take.
        if (group > 0 && byte == 0) {
          Fail(std::string("the length of ") + what + " is written with more bytes than it needs");
          return {};
        }
        break;
      }
    }
    if (length > 0x7FFFFFFF) {
      Fail(std::string("the length of ") + what + " is out of range");
      return {};
    }
    if (!Need(length, what)) {
      return {};
    }
    std::string_view text = bytes_.substr(offset_, static_cast<std::size_t>(length));
    offset_ += length;
    return text;
  }

  void ExpectByte(const char* what, std::uint8_t expected) {
    const std::size_t at = offset_;
    const std::uint8_t value = Byte(what);
    if (!Failed() && value != expected) {
      // Steps back to the start of the value, so the message names the byte where the mismatch
      // begins and not the one after it.
      offset_ = at;
      Fail(std::string(what) + " is " + std::to_string(value) + ", not " +
           std::to_string(expected));
    }
  }

  void ExpectInt32(const char* what, std::int32_t expected) {
    const std::size_t at = offset_;
    const std::int32_t value = Int32(what);
    if (!Failed() && value != expected) {
      offset_ = at;
      Fail(std::string(what) + " is " + std::to_string(value) + ", not " +
           std::to_string(expected));
    }
  }

  void ExpectString(const char* what, std::string_view expected) {
    const std::size_t at = offset_;
    const std::string_view value = String(what);
    if (!Failed() && value != expected) {
      // Steps back to the length prefix, ahead of the text itself.
      offset_ = at;
      Fail(std::string(what) + " is " + Quote(value) + ", not " + Quote(expected));
    }
  }

 private:
  // The gate before bytes are consumed: it refuses after an earlier failure and when too few bytes
  // remain. Comparing with Remaining, instead of adding count to offset_, means a huge length
  // cannot wrap around, and offset_ never passes the end.
  bool Need(std::uint64_t count, const char* what) {
    if (Failed()) {
      return false;
    }
    if (Remaining() < count) {
      Fail(std::string("the stream ends inside ") + what + ": " + std::to_string(count) +
           " bytes wanted, " + std::to_string(Remaining()) + " left");
      return false;
    }
    return true;
  }

  std::string_view bytes_;
  std::size_t offset_ = 0;
  std::optional<std::string> error_;
};

}  // namespace

// The result is 112 bytes for any position: 17 for the header, 27 for the library, 67 for the
// class with its values and 1 for the end.
std::string PositionStream::Encode(Vector3 position) {
  std::string out;
  PutByte(out, kSerializedStreamHeader);
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);

  PutByte(out, kBinaryLibrary);
  PutInt32(out, kLibraryId);
  PutString(out, kLibraryName);

  PutByte(out, kClassWithMembersAndTypes);
  PutInt32(out, kRootId);
  PutString(out, kClassName);
  PutInt32(out, kMemberCount);
  for (std::string_view name : kMemberNames) {
    PutString(out, name);
  }
  // The type tags come in two full runs, one after the other, not in pairs per member; Decode
  // reads them in that order.
  for (int i = 0; i < kMemberCount; ++i) {
    PutByte(out, kPrimitiveType);
  }
  for (int i = 0; i < kMemberCount; ++i) {
    PutByte(out, kSingle);
  }
  PutInt32(out, kLibraryId);
  PutSingle(out, position.x);
  PutSingle(out, position.y);
  PutSingle(out, position.z);

  PutByte(out, kMessageEnd);
  return out;
}

std::optional<std::string> PositionStream::Decode(std::string_view bytes, Vector3& position) {
  Reader in(bytes);
  in.ExpectByte("the header's record type", kSerializedStreamHeader);
  in.ExpectInt32("the root id", kRootId);
  in.ExpectInt32("the header id", kHeaderId);
  in.ExpectInt32("the major version", kMajorVersion);
  in.ExpectInt32("the minor version", kMinorVersion);

  in.ExpectByte("the library's record type", kBinaryLibrary);
  in.ExpectInt32("the library id", kLibraryId);
  in.ExpectString("the library name", kLibraryName);

  in.ExpectByte("the class's record type", kClassWithMembersAndTypes);
  in.ExpectInt32("the object id", kRootId);
  in.ExpectString("the class name", kClassName);
  in.ExpectInt32("the member count", kMemberCount);
  for (std::string_view name : kMemberNames) {
    in.ExpectString("a member name", name);
  }
  for (int i = 0; i < kMemberCount; ++i) {
    in.ExpectByte("a member's binary type", kPrimitiveType);
  }
  for (int i = 0; i < kMemberCount; ++i) {
    in.ExpectByte("a member's primitive type", kSingle);
  }
  in.ExpectInt32("the class's library id", kLibraryId);
  // Filled apart from the caller's position because the closing checks can still fail after all
  // three values are read.
  Vector3 read;
  read.x = in.Single("x");
  read.y = in.Single("y");
  read.z = in.Single("z");

  in.ExpectByte("the closing record type", kMessageEnd);
  // Runs once the closing record has been read, so a well-formed stream with even one extra byte
  // is refused.
  if (!in.Failed() && in.Remaining() > 0) {
    in.Fail(std::to_string(in.Remaining()) + " bytes follow the end of the stream");
  }
  // The writer only ever sees finite positions; anything else is damage, and would reach
  // the renderer's integer conversions.
  if (!in.Failed() && !(std::isfinite(read.x) && std::isfinite(read.y) && std::isfinite(read.z))) {
    in.Fail("the position is not finite");
  }
  if (in.Failed()) {
    return in.Error();
  }
  position = read;
  return std::nullopt;
}
