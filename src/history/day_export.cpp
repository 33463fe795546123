#include "history/day_export.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/numbers/shortest_float_text.h"

namespace {

std::string Number(float value) {
  return ShortestFloatText(value);
}

void Field(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') {
      out += '"';
    }
    out += c;
  }
  out += '"';
}

void Row(std::string& out, const ExportDay& day, std::string_view line, std::string_view text,
         const ArchivedLine* of, ExportedDetails::FoodNames names) {
  Field(out, day.started ? day.started->ToIso() : std::string());
  out += ',';
  Field(out, day.cleared ? day.cleared->ToIso() : std::string());
  out += ',';
  Field(out, line);
  out += ',';
  Field(out, text);
  out += ',';
  Field(out, Number(day.total));
  out += ',';
  Field(out, day.target ? Number(*day.target) : std::string());
  const ExportedDetails details =
      ExportedDetails::Of(of ? of->details : std::optional<LineDetails>(), names);
  out += ',';
  Field(out, details.food.value_or(""));
  out += ',';
  Field(out, details.amount ? Number(*details.amount) : std::string());
  out += ',';
  Field(out, details.unit.value_or(""));
  out += ',';
  Field(out, of && of->protein ? Number(*of->protein) : std::string());
  out += ',';
  Field(out, details.added.value_or(""));
  out += "\r\n";
}

// A 32-bit value as a JSON number that reads back as the same float; JSON has no NaN or
// infinity, so those are null.
nlohmann::ordered_json JsonNumber(float value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  return std::stod(Number(value));
}

nlohmann::ordered_json JsonTime(const std::optional<LocalDateTime>& time) {
  return time ? nlohmann::ordered_json(time->ToIso()) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string DayExport::Csv(const std::vector<ExportDay>& days, ExportedDetails::FoodNames names) {
  std::string out =
      "day_started,day_cleared,line,text,day_total,target,food,amount,unit,protein,added\r\n";
  for (const ExportDay& day : days) {
    if (day.lines.empty()) {
      Row(out, day, "", "", nullptr, names);
    }
    for (std::size_t i = 0; i < day.lines.size(); ++i) {
      Row(out, day, std::to_string(i + 1), day.lines[i].text, &day.lines[i], names);
    }
  }
  return out;
}

std::string DayExport::Json(const std::vector<ExportDay>& days, ExportedDetails::FoodNames names) {
  const auto words = [](const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  };
  // Written a day at a time, so only one day is ever held as a document: the text is what
  // the whole array dumped with an indent of 2 would be, each day's lines set in one level.
  if (days.empty()) {
    return "[]\n";
  }
  std::string out = "[\n";
  for (std::size_t i = 0; i < days.size(); ++i) {
    const ExportDay& day = days[i];
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const ArchivedLine& line : day.lines) {
      const ExportedDetails details = ExportedDetails::Of(line.details, names);
      lines.push_back({{"text", line.text},
                       {"protein", line.protein ? JsonNumber(*line.protein) : nullptr},
                       {"food", words(details.food)},
                       {"amount", details.amount ? JsonNumber(*details.amount) : nullptr},
                       {"unit", words(details.unit)},
                       {"added", words(details.added)}});
    }
    const nlohmann::ordered_json object = {
        {"day_started", JsonTime(day.started)},
        {"day_cleared", JsonTime(day.cleared)},
        {"day_total", JsonNumber(day.total)},
        {"target", day.target ? JsonNumber(*day.target) : nullptr},
        {"lines", std::move(lines)}};
    // Text that is not valid UTF-8 (a damaged store) is written with replacement characters
    // instead of failing the whole export. A dumped text holds no raw line break, so every
    // one starts a line of the document.
    const std::string text =
        object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    out += i == 0 ? "  " : ",\n  ";
    for (char c : text) {
      out += c;
      if (c == '\n') {
        out += "  ";
      }
    }
  }
  out += "\n]\n";
  return out;
}
