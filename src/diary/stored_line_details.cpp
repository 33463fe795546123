/*
 * Gives the details of a day's lines from the table's rows until Hold copies them into memory, and
 * from that copy afterwards. ForEach and Hold both read through ForEachRow, which chooses between
 * the two, so a caller sees the same positions and details either way.
 */
#include "diary/stored_line_details.h"

#include <string_view>

#include "diary/line_protein_table.h"
#include "history/line_details_columns.h"

StoredLineDetails::StoredLineDetails(const LineProteinTable& table,
                                     std::shared_ptr<const std::vector<std::string>> lines)
    : table_(&table), lines_(std::move(lines)) {}

void StoredLineDetails::ForEachRow(
    const std::function<void(std::size_t, std::optional<LineDetails>&&)>& visit) const {
  if (held_) {
    for (const auto& [position, details] : *held_) {
      // Passed as a copy, since the visitor may move from it and the held rows must serve later
      // reads.
      visit(position, std::optional<LineDetails>(details));
    }
    return;
  }
  readIn_ = table_->CommitsBegun();
  // The limit keeps each position below the number of lines, which the indexing in the visitor
  // relies on.
  table_->ForEachStoredRow(lines_->size(),
                           [&](std::size_t position, std::string_view line, sqlite3_stmt* row) {
                             // A row of another line, left by an earlier list, is not the day's.
                             if ((*lines_)[position] == line) {
                               visit(position, LineDetailsColumns::Read(row, 2));
                             }
                           });
}

bool StoredLineDetails::ForEach(std::span<const std::optional<float>> proteins,
                                const std::function<bool(std::size_t, LineDetails&&)>& take) const {
  // Rows come in the order of their positions; once `take` says stop, the rest are skipped.
  bool going = true;
  std::size_t damaged = 0;
  ForEachRow([&](std::size_t position, std::optional<LineDetails>&& details) {
    if (!going) {
      return;
    }
    const std::optional<float> protein =
        position < proteins.size() ? proteins[position] : std::nullopt;
    if (!LineProteinTable::Agree(details, protein)) {
      ++damaged;
      return;
    }
    going = take(position, std::move(*details));
  });
  // Said once, however often the rows are read.
  if (!saidDamaged_) {
    // Rows after a stop are not counted, so a read that met no damage leaves the flag unset and a
    // later one can still report it.
    saidDamaged_ = damaged > 0;
    LineProteinTable::SayDamaged(damaged);
  }
  return going;
}

void StoredLineDetails::Hold() {
  if (held_) {
    return;
  }
  Rows rows;
  ForEachRow([&](std::size_t position, std::optional<LineDetails>&& details) {
    rows.emplace_back(position, std::move(details));
  });
  // Set only after the read, because ForEachRow turns to held_ as soon as it has a value.
  held_ = std::move(rows);
}
