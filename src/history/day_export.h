// DayExport: the days written out for other programs. CSV by RFC 4180 (UTF-8, CRLF line
// ends, a field quoted when it holds a comma, a quote, CR or LF, quotes doubled), with the
// header day_started,day_cleared,line,text,day_total,target,food,amount,unit,protein,added
// and one row a line (a day without lines gets one row with an empty line and text, so its
// total is not lost); the first six columns stay first and in their order, so a reader of
// those alone reads on. JSON as an array of day objects with their lines, each with the same
// fields. Times are local ISO 8601; numbers are the shortest text that reads back as the same
// 32-bit value, with a dot. A field is empty (null in JSON) where there is nothing to say:
// today's clear, an unknown beginning, no target, a line's protein or details not known.
#pragma once

#include <string>
#include <vector>

#include "history/export_day.h"
#include "history/exported_details.h"

class DayExport {
 public:
  // `names` are the catalogue's English food names, by code - 1, for the lines' details.
  static std::string Csv(const std::vector<ExportDay>& days, ExportedDetails::FoodNames names = {});
  static std::string Json(const std::vector<ExportDay>& days,
                          ExportedDetails::FoodNames names = {});
};
