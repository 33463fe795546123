// StoredLineDetails: the details of a day's lines as the rows of the lines' table hold them,
// read from the rows whenever they are asked for until the rows are about to change, and held
// in memory from then on (LineProteinTable lends them, see KeptDetails). Whether details are a
// line's is checked against the proteins its reader holds, so the source keeps none of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "history/line_details_source.h"

class LineProteinTable;

class StoredLineDetails : public LineDetailsSource {
 public:
  StoredLineDetails(const LineProteinTable& table,
                    std::shared_ptr<const std::vector<std::string>> lines);

  bool ForEach(std::span<const std::optional<float>> proteins,
               const std::function<bool(std::size_t, LineDetails&&)>& take) const override;

  // Whether the rows were read, not yet held, in the store's commit numbered `commit`.
  bool ReadIn(std::uint64_t commit) const { return !held_ && readIn_ == commit; }
  // Reads the rows of the day's lines into memory, before they change; a source the table no
  // longer backs goes on giving them.
  void Hold();

 private:
  // The rows of the day's lines by position: their details, or none where they cannot be read.
  using Rows = std::vector<std::pair<std::size_t, std::optional<LineDetails>>>;
  // Calls `visit` with each row of the day's lines, held or read, in the order of positions.
  void ForEachRow(
      const std::function<void(std::size_t, std::optional<LineDetails>&&)>& visit) const;

  const LineProteinTable* table_;
  std::shared_ptr<const std::vector<std::string>> lines_;
  std::optional<Rows> held_;
  mutable std::optional<std::uint64_t> readIn_;
  mutable bool saidDamaged_ = false;
};
