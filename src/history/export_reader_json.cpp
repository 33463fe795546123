// The JSON of the export, read as it streams past (one array of day objects, each with its
// array of line objects), so every fault is named where it stands in the file.
#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "history/export_reader.h"

namespace {

// Walks the text for the parser and keeps how far it has read, so a fault found in a value
// is placed at it.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const {
    *furthest_ = at_;
    return *at_;
  }
  CountingIterator& operator++() {
    ++at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++at_;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
    return a.at_ == b.at_;
  }

 private:
  const char* at_;
  const char** furthest_;
};

// Where the reading is: the days' array, a day, its lines' array, a line; a value of a key it
// does not know is passed over whole, however deep.
enum class Level { Top, Days, Day, Lines, Line, Done };

class DaysReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  DaysReader(std::string_view text, const char** furthest, std::vector<ExportDay>* days,
             ExportedDetails::FoodNames names)
      : text_(text), furthest_(furthest), days_(days), names_(names) {}

  const std::string& Error() const { return error_; }

  bool null() override { return Value(Kind::Null, {}, {}); }
  bool boolean(bool) override { return Value(Kind::Other, {}, {}); }
  bool number_integer(number_integer_t value) override {
    return Value(Kind::Number, {}, static_cast<float>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Value(Kind::Number, {}, static_cast<float>(value));
  }
  bool number_float(number_float_t, const string_t& text) override {
    // Read from its own digits, as the 32-bit value it was written from.
    const auto value = ExportReader::Number(text);
    if (!value) {
      return Fault("'" + text + "' is beyond the 32-bit range");
    }
    return Value(Kind::Number, {}, *value);
  }
  bool string(string_t& text) override { return Value(Kind::String, text, {}); }
  bool binary(binary_t&) override { return Value(Kind::Other, {}, {}); }

  bool start_object(std::size_t) override {
    if (skipping_ > 0 || Unknown()) {
      ++skipping_;
      return true;
    }
    if (level_ == Level::Days) {
      level_ = Level::Day;
      days_->emplace_back();
      seen_ = {};
      key_.clear();
      return true;
    }
    if (level_ == Level::Lines) {
      level_ = Level::Line;
      days_->back().lines.push_back({});
      hasText_ = false;
      fields_ = {};
      key_.clear();
      return true;
    }
    return Fault(Expected());
  }
  bool key(string_t& name) override {
    if (skipping_ == 0) {
      key_ = name;
    }
    return true;
  }
  bool end_object() override {
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    if (level_ == Level::Line) {
      level_ = Level::Lines;
      if (!hasText_) {
        return Fault("a line has no \"text\"");
      }
      ArchivedLine& line = days_->back().lines.back();
      std::string why;
      line.details = fields_.Details(line.protein, names_, &why);
      return why.empty() || Fault(why);
    }
    // A day: every key of the export's is there.
    for (std::size_t i = 0; i < kDayKeys.size(); ++i) {
      if (!seen_[i]) {
        return Fault("a day has no \"" + std::string(kDayKeys[i]) + "\"");
      }
    }
    level_ = Level::Days;
    return true;
  }
  bool start_array(std::size_t) override {
    if (skipping_ > 0 || Unknown()) {
      ++skipping_;
      return true;
    }
    if (level_ == Level::Top) {
      level_ = Level::Days;
      return true;
    }
    if (level_ == Level::Day && key_ == "lines") {
      Seen();
      level_ = Level::Lines;
      return true;
    }
    return Fault(Expected());
  }
  bool end_array() override {
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    level_ = level_ == Level::Lines ? Level::Day : Level::Done;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& problem) override {
    // The library's message says what it found and what it wanted; the place is said ours.
    const std::string what = problem.what();
    const std::size_t column = what.find("column ");
    const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    error_ = ExportReader::Place(text_, position > 0 ? position - 1 : 0) +
             ": the JSON is malformed (" +
             (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
    return false;
  }

 private:
  enum class Kind { Null, Number, String, Other };
  static constexpr std::array<std::string_view, 5> kDayKeys = {"day_started", "day_cleared",
                                                               "day_total", "target", "lines"};
  static constexpr std::array<std::string_view, 6> kLineKeys = {"text",   "protein", "food",
                                                                "amount", "unit",    "added"};

  bool Value(Kind kind, const std::string& text, std::optional<float> number) {
    if (skipping_ > 0 || Unknown()) {
      return true;
    }
    if (level_ == Level::Line) {
      ArchivedLine& line = days_->back().lines.back();
      if (key_ == "text") {
        hasText_ = true;
        line.text = text;
        return kind == Kind::String || Fault("a line's \"text\" must be a string");
      }
      if (key_ == "amount") {
        fields_.amount = number;
        return kind == Kind::Number || kind == Kind::Null ||
               Fault("a line's \"amount\" must be a number or null");
      }
      if (key_ != "protein") {
        auto& field = key_ == "food" ? fields_.food : key_ == "unit" ? fields_.unit : fields_.added;
        if (kind == Kind::String) {
          field = text;
        }
        return kind == Kind::String || kind == Kind::Null ||
               Fault("a line's \"" + key_ + "\" must be a string or null");
      }
      line.protein = number;
      return kind == Kind::Number || kind == Kind::Null ||
             Fault("a line's \"protein\" must be a number or null");
    }
    if (level_ != Level::Day) {
      return Fault(Expected());
    }
    ExportDay& day = days_->back();
    if (key_ == "day_started" || key_ == "day_cleared") {
      Seen();
      auto& time = key_ == "day_started" ? day.started : day.cleared;
      if (kind == Kind::Null) {
        return true;
      }
      time = LocalDateTime::FromIso(text);
      return (kind == Kind::String && time) ||
             Fault("\"" + key_ + "\" must be a time YYYY-MM-DDTHH:MM:SS or null");
    }
    if (key_ == "day_total" || key_ == "target") {
      Seen();
      if (kind != Kind::Number && kind != Kind::Null) {
        return Fault("\"" + key_ + "\" must be a number or null");
      }
      // A total that was not a number is written as null.
      if (key_ == "day_total") {
        day.total = number.value_or(std::numeric_limits<float>::quiet_NaN());
      } else {
        day.target = number;
      }
      return true;
    }
    return Fault("\"lines\" must be an array");
  }

  void Seen() {
    for (std::size_t i = 0; i < kDayKeys.size(); ++i) {
      if (key_ == kDayKeys[i]) {
        seen_[i] = true;
      }
    }
  }
  // Whether the value to come belongs to a key not known here, to be passed over whole.
  bool Unknown() const {
    if (level_ == Level::Line) {
      // The details name their foods by the catalogue's names: without them they are passed
      // over, as "text" and "protein" are read alone.
      const auto known = names_.empty() ? kLineKeys.begin() + 2 : kLineKeys.end();
      return std::find(kLineKeys.begin(), known, key_) == known;
    }
    return level_ == Level::Day &&
           std::find(kDayKeys.begin(), kDayKeys.end(), key_) == kDayKeys.end();
  }
  std::string Expected() const {
    switch (level_) {
      case Level::Top:
        return "the export is an array of days";
      case Level::Days:
        return "each day is an object";
      case Level::Lines:
        return "each line is an object";
      default:
        return "\"" + key_ + "\" has a value of the wrong kind";
    }
  }
  bool Fault(const std::string& why) {
    error_ = ExportReader::Place(text_, static_cast<std::size_t>(*furthest_ - text_.data())) +
             ": " + why;
    return false;
  }

  std::string_view text_;
  const char** furthest_;
  std::vector<ExportDay>* days_;
  Level level_ = Level::Top;
  std::string key_;
  std::array<bool, kDayKeys.size()> seen_{};
  ExportedDetails::FoodNames names_;
  ExportedDetails fields_;
  bool hasText_ = false;
  int skipping_ = 0;
  std::string error_;
};

}  // namespace

ExportReader::Result ExportReader::Json(std::string_view text, ExportedDetails::FoodNames names) {
  Result result;
  const char* furthest = text.data();
  DaysReader reader(text, &furthest, &result.days, names);
  const bool read =
      nlohmann::json::sax_parse(CountingIterator(text.data(), &furthest),
                                CountingIterator(text.data() + text.size(), &furthest), &reader);
  if (!read) {
    result.error =
        reader.Error().empty() ? Place(text, 0) + ": the JSON cannot be read" : reader.Error();
    result.days.clear();
  }
  return result;
}
