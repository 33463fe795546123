#include "diary/stored_line_details.h"

#include <string_view>
#include <utility>

#include "diary/line_protein_table.h"
#include "history/line_details_columns.h"

StoredLineDetails::StoredLineDetails(const LineProteinTable& table,
                                     std::shared_ptr<const std::vector<std::string>> lines,
                                     std::vector<std::optional<float>> proteins)
    : table_(&table), lines_(std::move(lines)), proteins_(std::move(proteins)) {}

bool StoredLineDetails::ForEach(const std::function<bool(std::size_t, LineDetails&&)>& take) const {
  if (held_) {
    for (const auto& [position, details] : *held_) {
      if (!take(position, LineDetails(details))) {
        return false;
      }
    }
    return true;
  }
  readIn_ = table_->CommitsBegun();
  // Rows come in the order of their positions; once `take` says stop, the rest are skipped.
  bool going = true;
  std::size_t damaged = 0;
  table_->ForEachStoredRow(lines_->size(),
                           [&](std::size_t position, std::string_view line, sqlite3_stmt* row) {
                             if (!going || (*lines_)[position] != line) {
                               return;  // another line's, left by an earlier list
                             }
                             std::optional<LineDetails> read = LineDetailsColumns::Read(row, 2);
                             const std::optional<float> protein =
                                 position < proteins_.size() ? proteins_[position] : std::nullopt;
                             if (!LineProteinTable::Agree(read, protein)) {
                               ++damaged;
                               return;
                             }
                             going = take(position, std::move(*read));
                           });
  // Said once, however often the rows are read.
  if (!saidDamaged_) {
    saidDamaged_ = damaged > 0;
    LineProteinTable::SayDamaged(damaged);
  }
  return going;
}

void StoredLineDetails::Hold() {
  if (held_) {
    return;
  }
  DayRecords::Details details;
  ForEach([&](std::size_t position, LineDetails&& read) {
    details.emplace_back(position, std::move(read));
    return true;
  });
  held_ = std::move(details);
}
