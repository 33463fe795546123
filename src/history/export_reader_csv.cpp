// The CSV of the export, read by RFC 4180 (fields quoted with doubled quotes, CRLF or LF line
// ends), one row a line, the rows of a day one after the other with their lines numbered
// from 1.
#include <array>
#include <cmath>

#include "history/export_reader.h"

namespace {

constexpr std::array<std::string_view, 6> kColumns = {"day_started", "day_cleared", "line",
                                                      "text",        "day_total",   "target"};

struct Field {
  std::string text;
  std::size_t offset = 0;  // where it begins in the file
};

struct Record {
  std::vector<Field> fields;
  std::size_t offset = 0;
};

// Splits the text into records; false with *error at the first fault of the quoting.
class Splitter {
 public:
  explicit Splitter(std::string_view text) : text_(text) {}

  // The next record, or false at the end of the text or on a fault (then *error is set).
  bool Next(Record* record, std::string* error) {
    record->fields.clear();
    record->offset = at_;
    if (at_ >= text_.size()) {
      return false;
    }
    while (true) {
      Field field;
      field.offset = at_;
      if (at_ < text_.size() && text_[at_] == '"') {
        ++at_;
        while (true) {
          if (at_ >= text_.size()) {
            *error = ExportReader::Place(text_, field.offset) + ": a quoted field is not closed";
            return false;
          }
          if (text_[at_] == '"') {
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
              field.text += '"';
              at_ += 2;
              continue;
            }
            ++at_;
            break;
          }
          field.text += text_[at_++];
        }
        if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n') {
          *error = ExportReader::Place(text_, at_) + ": text after the closing quote of a field";
          return false;
        }
      } else {
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' &&
               text_[at_] != '\n') {
          if (text_[at_] == '"') {
            *error = ExportReader::Place(text_, at_) + ": a quote inside an unquoted field";
            return false;
          }
          field.text += text_[at_++];
        }
      }
      record->fields.push_back(std::move(field));
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '\r') {
        if (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n') {
          *error = ExportReader::Place(text_, at_) + ": a carriage return without a line feed";
          return false;
        }
        ++at_;
      }
      if (at_ < text_.size()) {
        ++at_;  // the line feed
      }
      return true;
    }
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Reads the fields of one row into the day it belongs to.
class RowReader {
 public:
  RowReader(std::string_view text, std::vector<std::string> header,
            ExportedDetails::FoodNames names)
      : text_(text), header_(std::move(header)), names_(names) {
    for (std::size_t i = kColumns.size(); i < header_.size(); ++i) {
      // The details name their foods by the catalogue's names: without them they are passed
      // over.
      for (auto [name, column] : {std::pair{"protein", &proteinColumn_},
                                  {"food", &foodColumn_},
                                  {"amount", &amountColumn_},
                                  {"unit", &unitColumn_},
                                  {"added", &addedColumn_}}) {
        if (header_[i] == name && (column == &proteinColumn_ || !names_.empty())) {
          *column = i;
        }
      }
    }
  }

  bool Read(const Record& record, std::vector<ExportDay>* days, std::string* error) {
    if (record.fields.size() != header_.size()) {
      *error = ExportReader::Place(text_, record.offset) + ": the row has " +
               std::to_string(record.fields.size()) + " fields where the header has " +
               std::to_string(header_.size());
      return false;
    }
    auto fault = [&](std::size_t column, const std::string& why) {
      *error = ExportReader::Place(text_, record.fields[column].offset) + " (" + header_[column] +
               "): " + why;
      return false;
    };
    auto text = [&](std::size_t column) -> const std::string& {
      return record.fields[column].text;
    };
    ExportDay day;
    for (std::size_t column : {0, 1}) {
      if (text(column).empty()) {
        continue;
      }
      auto time = LocalDateTime::FromIso(text(column));
      if (!time) {
        return fault(column, "'" + text(column) + "' is not a time YYYY-MM-DDTHH:MM:SS");
      }
      (column == 0 ? day.started : day.cleared) = time;
    }
    auto total = ExportReader::Number(text(4));
    if (!total) {
      return fault(4, "'" + text(4) + "' is not a number");
    }
    day.total = *total;
    if (!text(5).empty()) {
      day.target = ExportReader::Number(text(5));
      if (!day.target) {
        return fault(5, "'" + text(5) + "' is not a number");
      }
    }
    std::optional<float> protein;
    if (proteinColumn_ && !text(*proteinColumn_).empty()) {
      protein = ExportReader::Number(text(*proteinColumn_));
      if (!protein) {
        return fault(*proteinColumn_, "'" + text(*proteinColumn_) + "' is not a number");
      }
    }
    ExportedDetails fields;
    const auto given = [&](const std::optional<std::size_t>& column) {
      return column && !text(*column).empty() ? std::optional<std::string>(text(*column))
                                              : std::nullopt;
    };
    fields.food = given(foodColumn_);
    fields.unit = given(unitColumn_);
    fields.added = given(addedColumn_);
    if (const std::optional<std::string> amount = given(amountColumn_)) {
      fields.amount = ExportReader::Number(*amount);
      if (!fields.amount) {
        return fault(*amountColumn_, "'" + *amount + "' is not a number");
      }
    }
    std::string why;
    std::optional<LineDetails> details = fields.Details(protein, names_, &why);
    if (!why.empty()) {
      // Said at the first of the details' columns the file has.
      std::size_t at = 0;
      for (const auto& column : {addedColumn_, unitColumn_, amountColumn_, foodColumn_}) {
        at = column.value_or(at);
      }
      return fault(at, why);
    }

    // A day without lines is one row with no line number; the lines of a day come one after
    // the other, numbered from 1, with the day's own fields on each.
    const std::string& number = text(2);
    if (number.empty()) {
      if (!text(3).empty()) {
        return fault(3, "a row without a line number holds no line");
      }
      days->push_back(std::move(day));
      open_ = false;
      return true;
    }
    const std::size_t expected = open_ ? days->back().lines.size() + 1 : 1;
    if (number != std::to_string(expected) && number != "1") {
      return fault(2, "'" + number + "' is not the line number " + std::to_string(expected));
    }
    const bool sameDay = open_ && number != "1" && days->back().started == day.started &&
                         days->back().cleared == day.cleared && SameNumber(days->back(), day);
    if (number != "1" && !sameDay) {
      return fault(2, "line " + number + " has other day fields than the line before it");
    }
    if (number == "1") {
      days->push_back(std::move(day));
      open_ = true;
    }
    days->back().lines.push_back({text(3), protein, std::move(details)});
    return true;
  }

 private:
  // The same total and target, NaN included.
  static bool SameNumber(const ExportDay& a, const ExportDay& b) {
    auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return same(a.total, b.total) && a.target.has_value() == b.target.has_value() &&
           (!a.target || same(*a.target, *b.target));
  }

  std::string_view text_;
  std::vector<std::string> header_;
  ExportedDetails::FoodNames names_;
  std::optional<std::size_t> proteinColumn_;
  std::optional<std::size_t> foodColumn_;
  std::optional<std::size_t> amountColumn_;
  std::optional<std::size_t> unitColumn_;
  std::optional<std::size_t> addedColumn_;
  bool open_ = false;  // whether the last day read may take more lines
};

}  // namespace

ExportReader::Result ExportReader::Csv(std::string_view text, ExportedDetails::FoodNames names) {
  // A spreadsheet may save the file with a byte order mark, which no editor shows.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  Result result;
  std::string error;
  Splitter splitter(text);
  Record record;
  if (!splitter.Next(&record, &error)) {
    result.error = error.empty() ? Place(text, 0) + ": there is no header" : error;
    return result;
  }
  std::vector<std::string> header;
  for (const Field& field : record.fields) {
    header.push_back(field.text);
  }
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if (i >= header.size() || header[i] != kColumns[i]) {
      const std::size_t offset = i < record.fields.size() ? record.fields[i].offset : 0;
      result.error = Place(text, offset) + ": the header must begin " +
                     "day_started,day_cleared,line,text,day_total,target";
      return result;
    }
  }
  RowReader rows(text, std::move(header), names);
  while (splitter.Next(&record, &error)) {
    if (!rows.Read(record, &result.days, &error)) {
      break;
    }
  }
  if (!error.empty()) {
    result.error = error;
    result.days.clear();
  }
  return result;
}
