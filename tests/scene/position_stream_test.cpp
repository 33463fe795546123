/*
 * Pins down the bytes PositionStream writes and the streams it refuses. HandWrittenStream builds
 * the 112 bytes for (1.5, -2, 0) without the encoder, which gives encoding an independent
 * reference, and the damage tests alter the same stream at named offsets. Decode returns an
 * optional error text and hands the position back through its second argument; the rejection tests
 * preset that argument to (7, 8, 9) to show that a failure leaves it untouched. A layout change
 * has to be carried through the builder, the offsets and the fuzz seeds together.
 */
#include "scene/position_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Appends byte by byte so that zero bytes are kept; a string built from a C literal would stop at
// the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) {
    out.push_back(static_cast<char>(value));
  }
  return out;
}

// The stream for (1.5, -2, 0), written out record by record from the format's layout.
std::string HandWrittenStream() {
  // Integers and floats are stored with the lowest byte first: 1.5 is 0x3FC00000 and so appears as
  // 00 00 C0 3F. Each name is preceded by its length.
  std::string s;
  s += Bytes({0x00});                                    // SerializedStreamHeader
  s += Bytes({0x01, 0x00, 0x00, 0x00});                  // RootId 1
  s += Bytes({0xFF, 0xFF, 0xFF, 0xFF});                  // HeaderId -1
  s += Bytes({0x01, 0x00, 0x00, 0x00});                  // MajorVersion 1
  s += Bytes({0x00, 0x00, 0x00, 0x00});                  // MinorVersion 0
  s += Bytes({0x0C});                                    // BinaryLibrary
  s += Bytes({0x02, 0x00, 0x00, 0x00});                  // LibraryId 2
  s += Bytes({0x15}) + "ProteinDiary.Platform";          // 21 bytes
  s += Bytes({0x05});                                    // ClassWithMembersAndTypes
  s += Bytes({0x01, 0x00, 0x00, 0x00});                  // ObjectId 1
  s += Bytes({0x1D}) + "ProteinDiary.Platform.Vector3";  // 29 bytes
  s += Bytes({0x03, 0x00, 0x00, 0x00});                  // MemberCount 3
  s += Bytes({0x01, 'x', 0x01, 'y', 0x01, 'z'});         // MemberNames
  s += Bytes({0x00, 0x00, 0x00});                        // Primitive x3
  s += Bytes({0x0B, 0x0B, 0x0B});                        // Single x3
  s += Bytes({0x02, 0x00, 0x00, 0x00});                  // LibraryId 2
  s += Bytes({0x00, 0x00, 0xC0, 0x3F});                  // x = 1.5
  s += Bytes({0x00, 0x00, 0x00, 0xC0});                  // y = -2
  s += Bytes({0x00, 0x00, 0x00, 0x00});                  // z = 0
  s += Bytes({0x0B});                                    // MessageEnd
  return s;
}

// Offsets into the stream above.
constexpr std::size_t kLibraryNameLength = 22;
// The library name's length byte is at 22 and its 21 characters fill 23 to 43, so the next record
// starts at 44.
constexpr std::size_t kClassRecordType = 44;
constexpr std::size_t kClassNameLength = 49;
// One past the last character: the 29 characters after the length byte at 49 fill 50 to 78. The
// member count starts here, hence the equal offsets.
constexpr std::size_t kClassNameEnd = 79;
constexpr std::size_t kMemberCount = 79;
// The count takes 79 to 82, then each name takes a length byte and a letter: 'x' is at 84 and 'y'
// at 86.
constexpr std::size_t kSecondMemberName = 86;
constexpr std::size_t kFirstBinaryType = 89;
constexpr std::size_t kFirstAdditionalInfo = 92;
// Three binary types, three primitive types and a four-byte library id lie between 89 and 98. The
// values fill 99 to 110, and the end record is at 111.
constexpr std::size_t kFirstValue = 99;

TEST(PositionStreamTest, EncodesTheFourRecordsByteForByte) {
  const std::string expected = HandWrittenStream();
  ASSERT_EQ(expected.size(), 112u);
  EXPECT_EQ(PositionStream::Encode({1.5f, -2.0f, 0.0f}), expected);
}

TEST(PositionStreamTest, RoundTripsEveryCoordinateBitForBit) {
  const float subnormal = std::numeric_limits<float>::denorm_min();
  // Negative zero, subnormals and the largest finite values are the cases where a conversion
  // through text or arithmetic could lose bits.
  const std::vector<Vector3> cases = {
      {0.0f, 0.0f, 0.0f},           {-0.0f, -0.0f, -0.0f},
      {-1.0f, -250.75f, -0.001f},   {subnormal, -subnormal, 1.0e-40f},
      {FLT_MAX, -FLT_MAX, FLT_MIN}, {0.1f, 78.36001f, -123456.7f},
  };
  for (const Vector3& original : cases) {
    // Preset to a value found in no case, so a Decode that wrote nothing would be noticed.
    Vector3 read{7, 7, 7};
    const auto error = PositionStream::Decode(PositionStream::Encode(original), read);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.x), std::bit_cast<std::uint32_t>(original.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.y), std::bit_cast<std::uint32_t>(original.y));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.z), std::bit_cast<std::uint32_t>(original.z));
  }
}

TEST(PositionStreamTest, EveryShortenedStreamIsRejected) {
  const std::string whole = HandWrittenStream();
  // The loop covers every cut from 0 to 111 bytes, so each field is cut both before and inside it.
  // Even the empty stream gets the same kind of message.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    Vector3 read{7, 8, 9};
    const auto error = PositionStream::Decode(std::string_view(whole).substr(0, length), read);
    ASSERT_TRUE(error) << "accepted the first " << length << " bytes";
    EXPECT_THAT(*error, HasSubstr("the stream ends inside")) << length;
    EXPECT_EQ(read, (Vector3{7, 8, 9}));
  }
}

struct Damage {
  const char* name;
  // Changes a fresh copy of the good stream in place; it may also change the length.
  std::function<void(std::string&)> apply;
  // A part of the expected error, not necessarily the whole text.
  const char* message;
};

// Writes the four bytes lowest first whatever the machine's byte order. Negative infinity,
// 0xFF800000, becomes 00 00 80 FF.
void SetSingle(std::string& s, std::size_t at, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    s[at + i] = static_cast<char>(bits >> (8 * i));
  }
}

TEST(PositionStreamTest, DamagedStreamsAreRejectedWithTheReason) {
  // Each row breaks one thing, so the message shows which check caught it. Some rows depend on
  // sizes: the shorter class name replaces the length byte and 29 characters, 30 bytes in all, and
  // a library name length of 127 exceeds the 89 bytes left after its prefix.
  const std::vector<Damage> cases = {
      {"trailing byte", [](std::string& s) { s += '\0'; }, "1 bytes follow the end of the stream"},
      {"another record type first", [](std::string& s) { s[0] = 1; },
       "the header's record type is 1, not 0"},
      {"header id", [](std::string& s) { s[5] = 0; }, "the header id is"},
      {"major version 2", [](std::string& s) { s[9] = 2; }, "the major version is 2, not 1"},
      {"class record without types", [](std::string& s) { s[kClassRecordType] = 4; },
       "the class's record type is 4, not 5"},
      {"another class of the same length", [](std::string& s) { s[kClassNameEnd - 1] = '2'; },
       "the class name is 'ProteinDiary.Platform.Vector2', not 'ProteinDiary.Platform.Vector3'"},
      {"a shorter class name",
       [](std::string& s) { s.replace(kClassNameLength, 30, Bytes({0x0E}) + "System.Numeric"); },
       "the class name is 'System.Numeric'"},
      {"library name longer than the stream", [](std::string& s) { s[kLibraryNameLength] = 0x7F; },
       "the stream ends inside the library name: 127 bytes wanted"},
      {"length prefix past five bytes",
       [](std::string& s) {
         // The high bit of a length byte means that another follows, and here it is still set in
         // the fifth.
         s.replace(kLibraryNameLength, 1, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
       },
       "the length of the library name runs past five bytes"},
      {"a length in more bytes than it needs (found by the fuzzer)",
       [](std::string& s) {
         // 0x15 becomes 0x95 0x00, which still means 21 but takes two bytes where one is enough.
         s.replace(kLibraryNameLength, 1,
                   Bytes({static_cast<std::uint8_t>(s[kLibraryNameLength] | 0x80), 0x00}));
       },
       "the length of the library name is written with more bytes than it needs"},
      {"length beyond 31 bits",
       [](std::string& s) {
         // Four bytes give 28 one bits and the last adds four more, making 0xFFFFFFFF, which
         // doesn't fit in 31 bits.
         s.replace(kLibraryNameLength, 1, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
       },
       "the length of the library name is out of range"},
      {"four members", [](std::string& s) { s[kMemberCount] = 4; }, "the member count is 4, not 3"},
      {"member name", [](std::string& s) { s[kSecondMemberName] = 'w'; },
       "a member name is 'w', not 'y'"},
      {"member of a class type", [](std::string& s) { s[kFirstBinaryType] = 4; },
       "a member's binary type is 4, not 0"},
      {"member as a double", [](std::string& s) { s[kFirstAdditionalInfo + 2] = 6; },
       "a member's primitive type is 6, not 11"},
      {"no message end", [](std::string& s) { s.back() = 0x0A; },
       "the closing record type is 10, not 11"},
      {"not a number",
       [](std::string& s) { SetSingle(s, kFirstValue, std::numeric_limits<float>::quiet_NaN()); },
       "the position is not finite"},
      {"infinite",
       [](std::string& s) {
         // Offset 8 from the first value is z, so the last coordinate is checked for finiteness as
         // well as the first.
         SetSingle(s, kFirstValue + 8, -std::numeric_limits<float>::infinity());
       },
       "the position is not finite"},
      {"unprintable name shown escaped", [](std::string& s) { s[kClassNameLength + 1] = '\n'; },
       "the class name is '\\x0AroteinDiary"},
  };
  for (const Damage& damage : cases) {
    std::string bytes = HandWrittenStream();
    damage.apply(bytes);
    Vector3 read{7, 8, 9};
    const auto error = PositionStream::Decode(bytes, read);
    ASSERT_TRUE(error) << damage.name;
    EXPECT_THAT(*error, HasSubstr(damage.message)) << damage.name;
    EXPECT_EQ(read, (Vector3{7, 8, 9})) << damage.name;
  }
}

// The fuzzing seeds say what they are by name: "valid_" ones decode, the others do not.
TEST(PositionStreamTest, TheFuzzSeedsAreWhatTheirNamesSay) {
  // The test needs this variable to find the seeds, and fails without it instead of being skipped.
  const char* source = std::getenv("PD_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::filesystem::path folder = std::filesystem::path(source) / "fuzz/corpus/position_file";
  // Counting both kinds keeps the test from passing on an empty folder or on one with a single
  // kind of seed.
  int valid = 0;
  int broken = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Braces are used because with parentheses this line could be parsed as a function
    // declaration.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Vector3 read;
    // An empty optional means the stream was accepted.
    const bool accepted = !PositionStream::Decode(bytes, read);
    const bool namedValid = entry.path().filename().string().starts_with("valid_");
    EXPECT_EQ(accepted, namedValid) << entry.path();
    (namedValid ? valid : broken) += 1;
  }
  EXPECT_GT(valid, 0);
  EXPECT_GT(broken, 0);
}

}  // namespace
