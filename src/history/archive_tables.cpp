/*
 * Declares the archive's tables and turns their rows into days, lines and the state of the current
 * day. ReadDays by default first sums up the line rows, so that each day's count can be checked
 * against them; ReadLines fetches the lines of one day. Damage costs as little as it can: a line's
 * details, a day's target or a whole day is dropped, and the reading goes on. Only a failed query
 * makes a reader give false, through one helper that fills the error.
 */
#include "history/archive_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "history/line_details_columns.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/stored_value.h"

namespace {

constexpr const char* kDays =
    "CREATE TABLE archived_days(id INTEGER PRIMARY KEY, started TEXT, cleared TEXT NOT NULL, "
    "total REAL, target REAL, line_count INTEGER NOT NULL) STRICT";
// With the key as the table itself, a day's lines lie together in the order of position, and a
// second line at the same place is refused.
constexpr const char* kLines =
    "CREATE TABLE archived_lines(day INTEGER NOT NULL, position INTEGER NOT NULL, "
    "text TEXT NOT NULL, protein REAL, PRIMARY KEY(day, position)) STRICT, WITHOUT ROWID";
// A line's details, beside its row in archived_lines (see LineDetailsColumns).
std::string DetailsTable() {
  return std::string(
             "CREATE TABLE archived_line_details(day INTEGER NOT NULL, position INTEGER NOT "
             "NULL, ") +
         LineDetailsColumns::kColumns + ", PRIMARY KEY(day, position)) STRICT, WITHOUT ROWID";
}
// ANY keeps a value in the type it was stored with, so dates can stay text and the target a
// number.
constexpr const char* kState =
    "CREATE TABLE archive_state(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";

// An integer counts as a number as well; NULL, text and blobs give none, where SQLite's own
// conversion would turn NULL into 0.
std::optional<double> Number(sqlite3_stmt* statement, int column) {
  const int type = sqlite3_column_type(statement, column);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
    return std::nullopt;
  }
  return sqlite3_column_double(statement, column);
}

// A stored number as the 32-bit float the app wrote: infinities are floats too, but a finite
// number beyond the float range was never written by the app.
bool FitsFloat(double value) {
  // Checked before narrowing, since casting a finite double past the float range is undefined:
  // 1e39 is refused, 3e38 passes.
  return !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
}

std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// How many lines each day holds, and where they begin and end, for the days that have lines.
struct LineSpan {
  // The zeros are what a day without line rows is compared with, so a day that names 0 lines
  // passes.
  std::int64_t count = 0;
  std::int64_t first = 0;
  std::int64_t last = 0;
};

bool ReadSpans(sqlite3* db, std::map<std::int64_t, LineSpan>* spans, std::string* error);

// Gives false so that a reader can return it directly. The message belongs to the connection's
// latest call, so nothing else may use the connection first.
bool Failed(sqlite3* db, const std::string& what, std::string* error) {
  *error = what + ": " + sqlite3_errmsg(db);
  return false;
}

bool ReadSpans(sqlite3* db, std::map<std::int64_t, LineSpan>* spans, std::string* error) {
  SqliteStatement select;
  int code;
  if (!select.Prepare(db,
                      "SELECT day, count(*), min(position), max(position) FROM archived_lines "
                      "GROUP BY day",
                      &code)) {
    return Failed(db, "reading the past days' lines", error);
  }
  while ((code = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    (*spans)[sqlite3_column_int64(row, 0)] = {
        sqlite3_column_int64(row, 1), sqlite3_column_int64(row, 2), sqlite3_column_int64(row, 3)};
  }
  // Any code but SQLITE_DONE means the rows stopped early, and spans read in part would make whole
  // days look damaged.
  return code == SQLITE_DONE || Failed(db, "reading the past days' lines", error);
}

// The ids of a few days, for a message.
std::string SomeIds(const std::vector<std::int64_t>& ids) {
  // The ids 1 to 7 give "1, 2, 3, 4, 5 and 2 more".
  std::string text;
  for (std::size_t i = 0; i < ids.size() && i < 5; ++i) {
    text += (i > 0 ? ", " : "") + std::to_string(ids[i]);
  }
  return ids.size() > 5 ? text + " and " + std::to_string(ids.size() - 5) + " more" : text;
}

}  // namespace

StoreSchema& ArchiveTables::Declare(StoreSchema& schema) {
  return schema.AddTable("archived_days", kDays)
      .AddTable("archived_lines", kLines)
      .AddTable("archived_line_details", DetailsTable())
      .AddTable("archive_state", kState);
}

StoreSchema ArchiveTables::Schema() {
  StoreSchema schema;
  return Declare(schema);
}

// Days and problems are appended to what the vectors hold, while the largest id starts again from
// 0. Each row first gives up its id and its span, then meets the checks in turn; the first one
// failed leaves the day out.
bool ArchiveTables::ReadDays(sqlite3* db, std::vector<DaySummary>* days, std::int64_t* largestId,
                             std::vector<std::string>* problems, std::string* error,
                             ArchiveIds* taken, bool checkLines) {
  *largestId = 0;
  // Stays empty without the line check, so the search for strays further down then finds none.
  std::map<std::int64_t, LineSpan> spans;
  if (checkLines && !ReadSpans(db, &spans, error)) {
    return false;
  }
  SqliteStatement select;
  int code;
  if (!select.Prepare(db,
                      "SELECT id, started, cleared, total, target, line_count FROM archived_days "
                      "ORDER BY id",
                      &code)) {
    return Failed(db, "reading the past days", error);
  }
  auto leftOut = [&](std::int64_t id, const std::string& why) {
    problems->push_back("the past day " + std::to_string(id) + " " + why + " and is left out");
  };
  while ((code = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    DaySummary day;
    day.id = sqlite3_column_int64(row, 0);
    *largestId = std::max(*largestId, day.id);
    if (taken) {
      taken->Take(day.id);
    }
    const auto span = spans.find(day.id);
    const LineSpan lines = span != spans.end() ? span->second : LineSpan{};
    if (span != spans.end()) {
      // Removed even when the day is then left out, so that its lines are not reported as lines of
      // no day.
      spans.erase(span);
    }
    if (!ArchiveIds::Valid(day.id)) {
      leftOut(day.id, "has an id no day is given");
      continue;
    }
    const std::optional<LocalDateTime> cleared = LocalDateTime::FromIso(select.ColumnView(2));
    day.started = LocalDateTime::FromIso(select.ColumnView(1));
    const sqlite3_int64 count = sqlite3_column_int64(row, 5);
    // A NULL start is accepted as unknown, but a start that is there and does not parse is damage.
    // The upper bound lets the count fit the int it is cast to below.
    if (!cleared || (sqlite3_column_type(row, 1) != SQLITE_NULL && !day.started) || count < 0 ||
        count > std::numeric_limits<int>::max()) {
      leftOut(day.id, "has an unreadable date or line count");
      continue;
    }
    // Its lines are the positions 0 to count - 1, each once (the key makes them unique).
    if (checkLines &&
        (lines.count != count || (count > 0 && (lines.first != 0 || lines.last != count - 1)))) {
      // Equal counts are not enough: three lines at 0, 1 and 3 end past position 2, so that day is
      // left out too.
      leftOut(day.id,
              "names " + std::to_string(count) + " lines but holds " + std::to_string(lines.count));
      continue;
    }
    const std::optional<double> total = Number(row, 3);
    if (total && !FitsFloat(*total)) {
      leftOut(day.id, "has a total beyond a 32-bit float (" + Shown(*total) + ")");
      continue;
    }
    day.cleared = *cleared;
    // A total that is not a number is kept as NULL (SQLite has no NaN).
    day.total = total ? static_cast<float>(*total) : std::numeric_limits<float>::quiet_NaN();
    if (const std::optional<double> target = Number(row, 4); target && FitsFloat(*target)) {
      day.target = static_cast<float>(*target);
    } else if (target) {
      problems->push_back("the past day " + std::to_string(day.id) +
                          " has a target beyond a 32-bit float (" + Shown(*target) +
                          "); it is shown without one");
    }
    day.lineCount = static_cast<int>(count);
    days->push_back(day);
  }
  if (code != SQLITE_DONE) {
    return Failed(db, "reading the past days", error);
  }
  // What is left are lines of no day at all: they stay on the disk, out of every day, and
  // their ids are never given to a new day.
  std::vector<std::int64_t> strays;
  for (const auto& [id, lines] : spans) {
    strays.push_back(id);
    *largestId = std::max(*largestId, id);
    if (taken) {
      taken->Take(id);
    }
  }
  if (!strays.empty()) {
    problems->push_back("the archive holds lines of no past day (day " + SomeIds(strays) +
                        "); they are left out");
  }
  // Lines left unread may still name a day above every stored one (a file damaged before an
  // earlier build left it clean): the largest is taken, so a new day's lines meet none of them.
  if (!checkLines) {
    // max() gives one row even for an empty table, with NULL in it, so no row at all is a failure
    // and NULL means there are no lines.
    if (!select.Prepare(db, "SELECT max(day) FROM archived_lines", &code) ||
        (code = select.Step()) != SQLITE_ROW) {
      return Failed(db, "reading the past days' lines", error);
    }
    if (sqlite3_column_type(select.Get(), 0) == SQLITE_INTEGER) {
      const std::int64_t largestLines = sqlite3_column_int64(select.Get(), 0);
      *largestId = std::max(*largestId, largestLines);
      if (taken) {
        taken->Take(largestLines);
      }
    }
  }
  return true;
}

bool ArchiveTables::ReadLines(sqlite3* db, std::int64_t day, std::vector<ArchivedLine>* lines,
                              std::string* error, bool withDetails, std::size_t* damaged,
                              SqliteStatement* reused, std::vector<std::string>* problems) {
  SqliteStatement own;
  SqliteStatement& select = reused ? *reused : own;
  int code;
  // A line without details has NULL in every column of the details, the food too.
  const std::string sql =
      withDetails ? "SELECT l.text, l.protein, " + LineDetailsColumns::Names("d.") +
                        " FROM archived_lines l LEFT JOIN archived_line_details d ON d.day = l.day "
                        "AND d.position = l.position WHERE l.day = ?1 ORDER BY l.position"
                  : "SELECT text, protein FROM archived_lines WHERE day = ?1 ORDER BY position";
  // A reused statement that is already prepared keeps its first SQL, and only the day bound to it
  // changes.
  if (!select.Get() && !select.Prepare(db, sql.c_str(), &code)) {
    return Failed(db, "reading a past day's lines", error);
  }
  sqlite3_bind_int64(select.Get(), 1, day);
  while ((code = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    ArchivedLine line{select.ColumnText(0), std::nullopt, std::nullopt};
    if (const std::optional<double> protein = Number(row, 1)) {
      // Stricter than for a total: an infinity is refused here too, and the line stays with its
      // protein unknown.
      line.protein = FiniteFloat(*protein);
      if (!line.protein && problems) {
        problems->push_back("the line \"" + line.text + "\" of the past day " +
                            std::to_string(day) + " has a protein that no line has (" +
                            Shown(*protein) + "); it is left out");
      }
    }
    // Column 2 is the first of the details: NULL there means that none were stored, which is not
    // damage and must not be counted.
    if (withDetails && sqlite3_column_type(row, 2) != SQLITE_NULL) {
      line.details = LineDetailsColumns::Read(row, 2);
      // Details say what the line's protein is; ones that say otherwise are not the line's.
      if (line.details && (!line.protein || line.details->protein != *line.protein)) {
        // Details of 12.5 beside a protein of 12 are dropped, and so are details beside a line
        // with no protein.
        line.details.reset();
      }
      if (!line.details && damaged) {
        ++*damaged;
      }
    }
    lines->push_back(std::move(line));
  }
  // SQLite refuses to bind to a statement that was stepped and not reset, so a reused one is made
  // ready here for the next day.
  select.Reset();
  return code == SQLITE_DONE || Failed(db, "reading a past day's lines", error);
}

// Touches only the fields whose keys are found; other keys are passed over, and a failed step can
// leave the state partly filled.
bool ArchiveTables::ReadState(sqlite3* db, State* state, std::string* error,
                              std::vector<std::string>* problems) {
  SqliteStatement select;
  int code;
  if (!select.Prepare(db, "SELECT key, value FROM archive_state", &code)) {
    return Failed(db, "reading the archive's state", error);
  }
  // The target and its time are separate rows that come in no set order, so both are gathered
  // first and joined after the loop.
  std::optional<float> target;
  std::optional<LocalDateTime> targetAt;
  while ((code = select.Step()) == SQLITE_ROW) {
    const std::string key = select.ColumnText(0);
    if (key == kDayStartedKey) {
      state->dayStarted = LocalDateTime::FromIso(select.ColumnText(1));
    } else if (key == kDayKeptKey) {
      state->dayKept = LocalDateTime::FromIso(select.ColumnText(1));
    } else if (key == kLastTargetKey) {
      const std::optional<double> stored = Number(select.Get(), 1);
      if (stored && FitsFloat(*stored)) {
        target = static_cast<float>(*stored);
      } else if (stored && problems) {
        problems->push_back("the last target is beyond a 32-bit float (" + Shown(*stored) +
                            "); it is left out");
      }
    } else if (key == kLastTargetAtKey) {
      targetAt = LocalDateTime::FromIso(select.ColumnText(1));
    }
  }
  if (target && targetAt) {
    state->lastTarget = RememberedTarget{*target, *targetAt};
  }
  return code == SQLITE_DONE || Failed(db, "reading the archive's state", error);
}
