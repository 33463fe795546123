/*
 * Stores the protein and the details of the day's lines in two SQLite tables, keyed by the line's
 * position and holding its text, so that a row counts only for a line that still reads the same.
 * Changes wait in `pending_` as puts and moves, in the order they were made, until WritePending
 * runs them on the database. The reads that answer for the day replay that queue over the stored
 * rows, forwards with Follow or backwards with Origin, so they must treat a move just as WriteMove
 * does. Sources lent by KeptDetails are told to hold their content before the rows under them
 * change.
 */
#include "diary/line_protein_table.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "diary/stored_line_details.h"
#include "history/line_details_columns.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/stored_value.h"

namespace {

// A NULL protein means unknown: the line was put without a protein, or with one that is not a
// number. The readers check for a REAL value to tell this from a stored number.
constexpr const char* kTable =
    "CREATE TABLE line_proteins(position INTEGER PRIMARY KEY, line TEXT NOT NULL, protein REAL) "
    "STRICT";

std::string DetailsTable() {
  return std::string(
             "CREATE TABLE line_details(position INTEGER PRIMARY KEY, line TEXT NOT NULL, ") +
         LineDetailsColumns::kColumns + ") STRICT";
}

// "a = excluded.a, b = excluded.b" for the columns "a, b".
std::string TakeExcluded(std::string_view columns) {
  std::string sets;
  while (!columns.empty()) {
    const std::size_t comma = columns.find(", ");
    // With no comma left, `comma` is npos and substr takes the whole rest. "line, protein" gives
    // "line = excluded.line" in the first round and ", protein = excluded.protein" in the second,
    // after which `columns` is empty. The names must be parted by exactly a comma and one space.
    const std::string_view name = columns.substr(0, comma);
    sets += (sets.empty() ? "" : ", ") + std::string(name) + " = excluded." + std::string(name);
    columns = comma == std::string_view::npos ? std::string_view() : columns.substr(comma + 2);
  }
  return sets;
}

}  // namespace

// Details are believed only beside a protein that equals theirs exactly, with no tolerance. An
// absent value on either side is a disagreement, and so is NaN, which equals nothing.
bool LineProteinTable::Agree(const std::optional<LineDetails>& details,
                             const std::optional<float>& protein) {
  return details && protein && details->protein == *protein;
}

// Lets WritePending ask a lent source whether it was read in the commit now running.
std::uint64_t LineProteinTable::CommitsBegun() const {
  return store_.CommitsBegun();
}

StoreSchema& LineProteinTable::Declare(StoreSchema& schema) {
  return schema.AddTable("line_proteins", kTable).AddTable("line_details", DetailsTable());
}

LineProteinTable::LineProteinTable(SqlitePreferenceStore& store) : store_(store) {
  // The column lists leave out `position`, because the move statement writes it itself, shifted.
  // They serve as insert list, select list and update list alike.
  proteinRows_.name = "line_proteins";
  proteinRows_.columns = "line, protein";
  detailRows_.name = "line_details";
  detailRows_.columns = std::string("line, ") + LineDetailsColumns::kNames;
  store_.Attach(this);
}

LineProteinTable::~LineProteinTable() {
  // A source outliving the table gives what the rows held.
  for (const auto& lent : lent_) {
    if (const auto source = lent.lock()) {
      // Hold has to come before the table goes, while the source can still get at the rows through
      // it. Sources nobody keeps any more fail to lock and are passed over.
      source->Hold();
    }
  }
  store_.Detach(this);
}

// Looks only at what the database holds; changes still in the queue are not seen. A line without a
// matching row, or with an unknown protein, stays nullopt and is no error.
bool LineProteinTable::ReadStored(sqlite3* db, std::span<const std::string> lines,
                                  std::vector<std::optional<float>>* proteins, std::string* error,
                                  std::vector<std::size_t>* damaged) {
  proteins->assign(lines.size(), std::nullopt);
  SqliteStatement select;
  int code;
  if (select.Prepare(db,
                     "SELECT position, line, protein FROM line_proteins WHERE position >= 0 "
                     "AND position < ?1",
                     &code)) {
    sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(lines.size()));
    while ((code = select.Step()) == SQLITE_ROW) {
      // The bounds in the query keep the position within `lines`, so it can index without a
      // further check.
      const auto position = static_cast<std::size_t>(sqlite3_column_int64(select.Get(), 0));
      if (lines[position] != SqliteStatement::ColumnView(select.Get(), 1) ||
          sqlite3_column_type(select.Get(), 2) != SQLITE_FLOAT) {
        continue;
      }
      (*proteins)[position] = FiniteFloat(sqlite3_column_double(select.Get(), 2));
      // The row is this line's and holds a REAL, yet not one that can be used as a float. That is
      // reported apart from an unknown protein, if the caller asked for it.
      if (!(*proteins)[position] && damaged) {
        damaged->push_back(position);
      }
    }
  }
  // A loop that ran to its end leaves SQLITE_DONE. Any other code is a failed Prepare or a step
  // that broke off, and then the proteins read so far must not be taken as complete.
  if (code != SQLITE_DONE) {
    *error = std::string("cannot read the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

// Like ReadStored, this ignores the queue. `damaged` counts the rows whose text matches their line
// but whose details cannot be read; rows of other lines do not count.
bool LineProteinTable::ReadStoredDetails(sqlite3* db, std::span<const std::string> lines,
                                         std::vector<std::optional<LineDetails>>* details,
                                         std::size_t* damaged, std::string* error) {
  details->assign(lines.size(), std::nullopt);
  *damaged = 0;
  SqliteStatement select;
  int code;
  const std::string sql = std::string("SELECT position, line, ") + LineDetailsColumns::kNames +
                          " FROM line_details WHERE position >= 0 AND position < ?1";
  if (select.Prepare(db, sql.c_str(), &code)) {
    sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(lines.size()));
    while ((code = select.Step()) == SQLITE_ROW) {
      const auto position = static_cast<std::size_t>(sqlite3_column_int64(select.Get(), 0));
      if (lines[position] != SqliteStatement::ColumnView(select.Get(), 1)) {
        continue;  // another line's, left by an earlier list
      }
      (*details)[position] = LineDetailsColumns::Read(select.Get(), 2);
      *damaged += (*details)[position] ? 0 : 1;
    }
  }
  if (code != SQLITE_DONE) {
    *error = std::string("cannot read the lines' details: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

// Finds where a value that stood at `position` just before change number `first` stands after the
// rest of the queue. There can be several places, as a move copies, or none, once it is
// overwritten. For a move of [3, 6) by -1 the targets are [2, 5): place 5 becomes 4 and 5, place 3
// becomes 2 only, and place 2 is lost.
void LineProteinTable::Follow(std::size_t position, std::size_t first,
                              std::vector<std::size_t>& places) const {
  places.assign(1, position);
  std::vector<std::size_t> next;
  for (std::size_t i = first; i < pending_.size() && !places.empty(); ++i) {
    if (const auto* put = std::get_if<PutRow>(&pending_[i])) {
      std::erase(places, put->position);
      continue;
    }
    const auto& move = std::get<MoveRows>(pending_[i]);
    // A negative `by` wraps when cast to an unsigned type, and the addition wraps it back: 3 and
    // -1 give 2. Move has raised `from` so far that the sum cannot fall below zero.
    const std::size_t targetFrom = move.from + static_cast<std::size_t>(move.by);
    const std::size_t targetTo = move.to + static_cast<std::size_t>(move.by);
    next.clear();
    for (const std::size_t place : places) {
      // A moved row is copied to its new place; its old one keeps it unless a row moves there.
      if (place >= move.from && place < move.to) {
        next.push_back(place + static_cast<std::size_t>(move.by));
      }
      if (place < targetFrom || place >= targetTo) {
        next.push_back(place);
      }
    }
    places.swap(next);
  }
}

// The inverse of Follow for one place: goes from the newest change to the oldest and returns
// either the put that filled the place or the stored position it came from. For a move of [3, 6)
// by -1, place 4 came from 5, and place 5, outside the targets, from itself. The pointer goes into
// `pending_` and is good only until the queue changes.
std::variant<std::size_t, const LineProteinTable::PutRow*> LineProteinTable::Origin(
    std::size_t position) const {
  for (auto change = pending_.rbegin(); change != pending_.rend(); ++change) {
    if (const auto* put = std::get_if<PutRow>(&*change)) {
      if (put->position == position) {
        return put;
      }
      continue;
    }
    const auto& move = std::get<MoveRows>(*change);
    const std::size_t targetFrom = move.from + static_cast<std::size_t>(move.by);
    const std::size_t targetTo = move.to + static_cast<std::size_t>(move.by);
    // This holds even if the source place has no row: the target is then empty too, as WriteMove
    // clears it.
    if (position >= targetFrom && position < targetTo) {
      position -= static_cast<std::size_t>(move.by);
    }
  }
  return position;
}

std::size_t LineProteinTable::ReadLimit(std::size_t lines) const {
  // Each move brings rows at most one place down.
  std::size_t limit = lines;
  // With 5 lines and two queued moves, the stored rows below position 7 are read, since a row at 6
  // may have come down to 4 by now.
  for (const Change& change : pending_) {
    limit += std::holds_alternative<MoveRows>(change) ? 1 : 0;
  }
  return limit;
}

// Overlays the queue on the stored rows. Without a database the queue alone answers, and lines it
// says nothing of stay unknown.
std::vector<std::optional<float>> LineProteinTable::Read(std::span<const std::string> lines) const {
  std::vector<std::optional<float>> proteins(lines.size());
  std::vector<std::size_t> places;
  if (sqlite3* db = store_.Database()) {
    SqliteStatement select;
    int code;
    std::vector<std::size_t> unreadable;
    if (select.Prepare(db,
                       "SELECT position, line, protein FROM line_proteins WHERE position >= 0 "
                       "AND position < ?1",
                       &code)) {
      sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(ReadLimit(lines.size())));
      while ((code = select.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = select.Get();
        if (sqlite3_column_type(row, 2) != SQLITE_FLOAT) {
          continue;  // unknown
        }
        // A stored row is older than the whole queue, so it is followed from change 0. It may end
        // beyond the last line, because ReadLimit lets in more rows than there are lines; hence
        // the check of `place` below.
        Follow(static_cast<std::size_t>(sqlite3_column_int64(row, 0)), 0, places);
        for (const std::size_t place : places) {
          if (place < lines.size() && lines[place] == SqliteStatement::ColumnView(row, 1)) {
            proteins[place] = FiniteFloat(sqlite3_column_double(row, 2));
            if (!proteins[place]) {
              unreadable.push_back(place);
            }
          }
        }
      }
    }
    if (code != SQLITE_DONE) {
      Log::Error(std::string("cannot read the lines' proteins: ") + sqlite3_errmsg(db));
    }
    // Said once for each line, however often the proteins are read again.
    for (const std::size_t position : unreadable) {
      if (saidDamaged_.insert(position).second) {
        Log::Error("the protein stored for the line \"" + lines[position] +
                   "\" is not a finite 32-bit float; it is left out, and the line's own "
                   "number is used");
      }
    }
  }
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (const auto* put = std::get_if<PutRow>(&pending_[i])) {
      // Only changes after the put can move or overwrite it, so following starts at i + 1. A put
      // with an unknown protein gives nullopt here, just as its row would once written.
      Follow(put->position, i + 1, places);
      for (const std::size_t place : places) {
        if (place < lines.size() && lines[place] == put->line) {
          proteins[place] = put->record.protein;
        }
      }
    }
  }
  return proteins;
}

// Hands each details row below `limit` to `visit`, with the details starting at column 2. The text
// and the row are good only during that call, as the next step replaces them. An error is logged,
// and the rows visited before it stand.
void LineProteinTable::ForEachStoredRow(
    std::size_t limit,
    const std::function<void(std::size_t, std::string_view, sqlite3_stmt*)>& visit) const {
  sqlite3* db = store_.Database();
  if (!db) {
    return;
  }
  SqliteStatement select;
  int code;
  const std::string sql = std::string("SELECT position, line, ") + LineDetailsColumns::kNames +
                          " FROM line_details WHERE position >= 0 AND position < ?1";
  if (select.Prepare(db, sql.c_str(), &code)) {
    sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(limit));
    while ((code = select.Step()) == SQLITE_ROW) {
      sqlite3_stmt* row = select.Get();
      visit(static_cast<std::size_t>(sqlite3_column_int64(row, 0)),
            SqliteStatement::ColumnView(row, 1), row);
    }
  }
  if (code != SQLITE_DONE) {
    Log::Error(std::string("cannot read the lines' details: ") + sqlite3_errmsg(db));
  }
}

void LineProteinTable::SayDamaged(std::size_t damaged) {
  if (damaged > 0) {
    Log::Error("the details of " + std::to_string(damaged) + (damaged == 1 ? " line" : " lines") +
               " of the day cannot be read and are left out; the lines stay");
  }
}

// `proteins` must be what Read gives for the same lines, since details are dropped and counted as
// damaged when they disagree with it. The result holds pairs of place and details for just those
// lines that have usable ones.
DayRecords::Details LineProteinTable::ReadDetails(
    std::span<const std::string> lines, std::span<const std::optional<float>> proteins) const {
  DayRecords::Details details;
  std::size_t damaged = 0;
  std::vector<std::size_t> places;
  const auto take = [&](std::size_t place, std::optional<LineDetails> read) {
    if (place < proteins.size() && Agree(read, proteins[place])) {
      details.emplace_back(place, std::move(*read));
    } else {
      ++damaged;
    }
  };
  ForEachStoredRow(ReadLimit(lines.size()),
                   [&](std::size_t position, std::string_view line, sqlite3_stmt* row) {
                     Follow(position, 0, places);
                     for (const std::size_t place : places) {
                       if (place < lines.size() && lines[place] == line) {
                         take(place, LineDetailsColumns::Read(row, 2));
                       }
                     }
                   });
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const auto* put = std::get_if<PutRow>(&pending_[i]);
    // Such a put is passed over without counting as damaged: WriteRow deletes the details row for
    // it, so there is nothing to read either way.
    if (!put || !put->record.details || !put->record.details->WellFormed()) {
      continue;
    }
    Follow(put->position, i + 1, places);
    for (const std::size_t place : places) {
      if (place < lines.size() && lines[place] == put->line) {
        take(place, put->record.details);
      }
    }
  }
  SayDamaged(damaged);
  // Moved rows and queued puts come in no order of place, so the pairs are sorted at the end.
  std::sort(details.begin(), details.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return details;
}

std::shared_ptr<const LineDetailsSource> LineProteinTable::KeptDetails(
    std::shared_ptr<const std::vector<std::string>> lines) const {
  // A source stands for stored rows, so none is given while changes wait that those rows do not
  // show yet. The null result tells the caller to read the details another way.
  if (!pending_.empty() || !store_.Database() || !lines) {
    return nullptr;
  }
  auto source = std::make_shared<StoredLineDetails>(*this, std::move(lines));
  // `lent_` does not keep the sources alive; the entries of those already gone are dropped here,
  // so the list does not grow with every call.
  std::erase_if(lent_, [](const auto& lent) { return lent.expired(); });
  lent_.push_back(source);
  return source;
}

std::vector<LineRecord> LineProteinTable::ReadRecords(std::span<const std::string> lines) const {
  // The proteins come first, because ReadDetails checks the details against them.
  const std::vector<std::optional<float>> proteins = Read(lines);
  std::vector<LineRecord> records(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    records[i].protein = proteins[i];
  }
  for (auto& [position, details] : ReadDetails(lines, proteins)) {
    records[position].details = std::move(details);
  }
  return records;
}

// Gets one line's record without reading the day: Origin leads to a queued put, which answers
// alone, or to the one stored position to look up. A line whose text differs from the one kept
// there gets an empty record.
LineRecord LineProteinTable::ReadRecord(std::size_t position, const std::string& line) const {
  const auto origin = Origin(position);
  if (const auto* const* put = std::get_if<const PutRow*>(&origin)) {
    if ((*put)->line != line) {
      return {};
    }
    LineRecord record = (*put)->record;
    if (!record.details || !record.details->WellFormed()) {
      record.details.reset();
    }
    return record;
  }
  LineRecord record;
  sqlite3* db = store_.Database();
  if (!db) {
    return record;
  }
  const auto stored = static_cast<sqlite3_int64>(std::get<std::size_t>(origin));
  // The LEFT JOIN keeps the protein when there is no details row for the same text. The details
  // columns are then NULL, which the test of column 1 takes as no details rather than damaged
  // ones.
  const std::string sql = "SELECT p.protein, " + LineDetailsColumns::Names("d.") +
                          " FROM line_proteins p LEFT JOIN line_details d ON d.position = "
                          "p.position AND d.line = p.line WHERE p.position = ?1 AND p.line = ?2";
  SqliteStatement select;
  int code;
  if (select.Prepare(db, sql.c_str(), &code)) {
    sqlite3_bind_int64(select.Get(), 1, stored);
    sqlite3_bind_text(select.Get(), 2, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
    if ((code = select.Step()) == SQLITE_ROW) {
      record.protein = LineDetailsColumns::StoredFloat(select.Get(), 0);
      if (sqlite3_column_type(select.Get(), 1) != SQLITE_NULL) {
        record.details = LineDetailsColumns::Read(select.Get(), 1);
        if (!Agree(record.details, record.protein)) {
          record.details.reset();
          Log::Error("the details of line " + std::to_string(position + 1) +
                     " of the day cannot be read and are left out; the line stays");
        }
      }
      // The position is the primary key, so there is no second row; this step brings the code to
      // SQLITE_DONE. Without it a line that was found would be logged as an error below.
      code = select.Step();
    }
  }
  if (code != SQLITE_DONE) {
    Log::Error(std::string("cannot read the line's details: ") + sqlite3_errmsg(db));
  }
  return record;
}

void LineProteinTable::Put(std::size_t position, const std::string& line,
                           std::optional<float> protein) {
  // Putting a protein alone also drops any details kept at that position, as WriteRow deletes them
  // for a record without details.
  Put(position, line, LineRecord{protein, std::nullopt});
}

void LineProteinTable::Put(std::size_t position, const std::string& line,
                           const LineRecord& record) {
  pending_.emplace_back(std::in_place_type<PutRow>, PutRow{position, line, record});
}

// Queues a shift of the rows in [from, to) by `by` places. A move of [0, 4) by -1 becomes [1, 4),
// so that the row at 0 is overwritten and not sent to -1. If nothing is left of the range, nothing
// is queued.
void LineProteinTable::Move(std::size_t from, std::size_t to, int by) {
  // No row moves below the first place.
  if (by < 0) {
    from = std::max(from, static_cast<std::size_t>(-by));
  }
  if (from < to && by != 0) {
    pending_.emplace_back(std::in_place_type<MoveRows>, MoveRows{from, to, by});
  }
}

bool LineProteinTable::Prepare(Table& table, sqlite3* db) {
  int code;
  const std::string held =
      "SELECT position FROM " + table.name + " WHERE position >= ?1 AND position < ?2";
  // The rows are read whole before any is written, so a row moved onto another's place is
  // still read from its own.
  const std::string move = "INSERT INTO " + table.name + "(position, " + table.columns +
                           ") SELECT position + ?3, " + table.columns + " FROM " + table.name +
                           " WHERE position >= ?1 AND position < ?2 ON CONFLICT(position) DO " +
                           "UPDATE SET " + TakeExcluded(table.columns);
  const std::string clear = "DELETE FROM " + table.name + " WHERE position >= ?1 AND position < ?2";
  return table.held.Prepare(db, held.c_str(), &code) &&
         table.move.Prepare(db, move.c_str(), &code) &&
         table.clear.Prepare(db, clear.c_str(), &code);
}

bool LineProteinTable::Prepare(sqlite3* db, std::string* error) {
  if (preparedFor_ == db) {
    return true;
  }
  // Forgotten first, so that after a failure halfway the next call prepares all the statements
  // again instead of using a partial set.
  preparedFor_ = nullptr;
  int code;
  // ?1 and ?2 are the position and the text; ?3 to ?8 are the details columns, which WriteRow
  // binds from 3 on. A column added to the details needs another parameter here.
  const std::string upsertDetails =
      std::string("INSERT INTO line_details(position, line, ") + LineDetailsColumns::kNames +
      ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(position) DO UPDATE SET " +
      TakeExcluded(detailRows_.columns);
  if (!upsert_.Prepare(db,
                       "INSERT INTO line_proteins(position, line, protein) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(position) DO UPDATE SET line = excluded.line, "
                       "protein = excluded.protein",
                       &code) ||
      !upsertDetails_.Prepare(db, upsertDetails.c_str(), &code) ||
      !deleteDetails_.Prepare(db, "DELETE FROM line_details WHERE position = ?1", &code) ||
      !Prepare(proteinRows_, db) || !Prepare(detailRows_, db)) {
    *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  }
  preparedFor_ = db;
  return true;
}

bool LineProteinTable::WritePending(sqlite3* db, std::string* error) {
  // The rows are about to change: a source read in this commit has been written by it (the
  // archive writes a cleared day's details first), any other holds what they say now.
  for (const auto& lent : lent_) {
    if (const auto source = lent.lock(); source && !source->ReadIn(CommitsBegun())) {
      source->Hold();
    }
  }
  if (!Prepare(db, error)) {
    return false;
  }
  // The order of the queue matters: a put before a move is carried along by it, and one after it
  // lands on the places as moved. Both tables take each move, so that details stay beside their
  // protein. The queue itself is not emptied here.
  for (const Change& change : pending_) {
    if (const auto* put = std::get_if<PutRow>(&change)) {
      if (!WriteRow(*put, db, error)) {
        return false;
      }
    } else if (const auto& move = std::get<MoveRows>(change);
               !WriteMove(proteinRows_, move, db, error) ||
               !WriteMove(detailRows_, move, db, error)) {
      return false;
    }
  }
  return true;
}

// Shifts the rows and carries the gaps between them along, so that a line without a row does not
// inherit its neighbour's. For [3, 7) by -1 with rows at 3 and 5, the gaps are [4, 5) and [6, 7):
// the rows are copied to 2 and 4, then places 3 and 5 are cleared.
bool LineProteinTable::WriteMove(Table& table, const MoveRows& move, sqlite3* db,
                                 std::string* error) {
  const auto fail = [&] {
    *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  };
  const auto from = static_cast<sqlite3_int64>(move.from);
  const auto to = static_cast<sqlite3_int64>(move.to);
  // The runs of places that hold no row: their rows' new places are left with none.
  std::vector<std::pair<sqlite3_int64, sqlite3_int64>> empty;
  bool anyHeld = false;
  sqlite3_bind_int64(table.held.Get(), 1, from);
  sqlite3_bind_int64(table.held.Get(), 2, to);
  sqlite3_int64 next = from;
  int code;
  while ((code = table.held.Step()) == SQLITE_ROW) {
    const sqlite3_int64 position = sqlite3_column_int64(table.held.Get(), 0);
    // This counts on the positions coming in rising order; `next` is the first place not yet
    // accounted for.
    if (position > next) {
      empty.emplace_back(next, position);
    }
    next = position + 1;
    anyHeld = true;
  }
  table.held.Reset();
  if (code != SQLITE_DONE) {
    return fail();
  }
  if (next < to) {
    empty.emplace_back(next, to);
  }
  if (anyHeld) {
    sqlite3_bind_int64(table.move.Get(), 1, from);
    sqlite3_bind_int64(table.move.Get(), 2, to);
    sqlite3_bind_int(table.move.Get(), 3, move.by);
    code = table.move.Step();
    table.move.Reset();
    if (code != SQLITE_DONE) {
      return fail();
    }
  }
  // Clearing must follow the copying, since a gap's new place can be the old place of a row: in
  // the example above, clearing 3 first would lose the row bound for 2.
  for (const auto& [first, past] : empty) {
    sqlite3_bind_int64(table.clear.Get(), 1, first + move.by);
    sqlite3_bind_int64(table.clear.Get(), 2, past + move.by);
    code = table.clear.Step();
    table.clear.Reset();
    if (code != SQLITE_DONE) {
      return fail();
    }
  }
  return true;
}

bool LineProteinTable::WriteRow(const PutRow& row, sqlite3* db, std::string* error) {
  const auto key = static_cast<sqlite3_int64>(row.position);
  const std::string& line = row.line;
  sqlite3_stmt* raw = upsert_.Get();
  sqlite3_bind_int64(raw, 1, key);
  sqlite3_bind_text(raw, 2, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
  // SQLite has no NaN: a protein that is not a number is kept as unknown.
  const std::optional<float>& protein = row.record.protein;
  // With no bind, ?3 has to be NULL, so the statement must not carry over the binding of the row
  // before.
  if (protein && !std::isnan(*protein)) {
    sqlite3_bind_double(raw, 3, static_cast<double>(*protein));
  }
  int code = upsert_.Step();
  upsert_.Reset();
  // Details that could not be read back are not written.
  const std::optional<LineDetails>& details = row.record.details;
  const bool writesDetails = details && details->WellFormed();
  // Without usable details the row in the other table is deleted, or the details of the line that
  // stood here before would stay behind.
  SqliteStatement& second = writesDetails ? upsertDetails_ : deleteDetails_;
  // Declared outside the branch that binds it, so that the text still exists when the statement
  // steps.
  const std::string added = writesDetails ? details->added.ToIso() : std::string();
  // If the protein could not be written, the details are not tried, and `code` still holds the
  // first failure for the check below.
  if (code == SQLITE_DONE) {
    sqlite3_bind_int64(second.Get(), 1, key);
    if (writesDetails) {
      sqlite3_bind_text(second.Get(), 2, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
      LineDetailsColumns::Bind(second.Get(), 3, *details, added);
    }
    code = second.Step();
    second.Reset();
  }
  if (code != SQLITE_DONE) {
    *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

std::string LineProteinTable::PendingDescription() const {
  // A run of rows moved by a removal counts with the rows put one by one.
  std::size_t rows = 0;
  for (const Change& change : pending_) {
    const auto* move = std::get_if<MoveRows>(&change);
    // One put and a move of [3, 7) give 1 + 4, "the proteins of 5 lines".
    rows += move ? move->to - move->from : 1;
  }
  return "the proteins of " + std::to_string(rows) + (rows == 1 ? " line" : " lines");
}
