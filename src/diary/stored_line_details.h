// StoredLineDetails: the details of a day's lines as the rows of the lines' table hold them,
// read from the rows whenever they are asked for until the rows are about to change, and held
// in memory from then on (LineProteinTable lends them, see KeptDetails).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diary/day_records.h"
#include "history/line_details_source.h"

class LineProteinTable;

class StoredLineDetails : public LineDetailsSource {
 public:
  // The details of `lines` whose stored protein is the line's in `proteins`.
  StoredLineDetails(const LineProteinTable& table,
                    std::shared_ptr<const std::vector<std::string>> lines,
                    std::vector<std::optional<float>> proteins);

  bool ForEach(const std::function<bool(std::size_t, LineDetails&&)>& take) const override;

  // Whether the rows were read, not yet held, in the store's commit numbered `commit`.
  bool ReadIn(std::uint64_t commit) const { return !held_ && readIn_ == commit; }
  // Reads the details into memory, before the rows they come from change; a source the table
  // no longer backs goes on giving them.
  void Hold();

 private:
  const LineProteinTable* table_;
  std::shared_ptr<const std::vector<std::string>> lines_;
  std::vector<std::optional<float>> proteins_;
  std::optional<DayRecords::Details> held_;
  mutable std::optional<std::uint64_t> readIn_;
  mutable bool saidDamaged_ = false;
};
