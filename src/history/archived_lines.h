// ArchivedLines: a day's lines on their way into the archive, held as a long day affords: the
// texts shared with the list that holds them rather than copied, the protein of each, and the
// details only of the lines that have some, or where they are kept (LineDetailsSource) to be
// read when written.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/archived_line.h"
#include "history/line_details.h"
#include "history/line_details_source.h"

class ArchivedLines {
 public:
  // The details of some of the lines, by position, in the order of their positions.
  using Details = std::vector<std::pair<std::size_t, LineDetails>>;

  ArchivedLines() = default;
  explicit ArchivedLines(std::vector<ArchivedLine> lines);
  // The lines `texts` holds (none for null), with `proteins` by the same position (unknown
  // past its end) and `details`.
  ArchivedLines(std::shared_ptr<const std::vector<std::string>> texts,
                std::vector<std::optional<float>> proteins, Details details);
  // The same with the details read from `source` whenever they are asked for.
  ArchivedLines(std::shared_ptr<const std::vector<std::string>> texts,
                std::vector<std::optional<float>> proteins,
                std::shared_ptr<const LineDetailsSource> source);

  std::size_t size() const { return proteins_.size(); }
  bool empty() const { return proteins_.empty(); }
  const std::string& Text(std::size_t line) const { return (*texts_)[line]; }
  std::optional<float> Protein(std::size_t line) const { return proteins_[line]; }
  // Calls `take` with each line that has details, in the order of their positions; stops at
  // the first false and returns it.
  bool ForEachDetails(const std::function<bool(std::size_t, LineDetails&&)>& take) const;
  // Each line whole, in order.
  std::vector<ArchivedLine> Lines() const;

 private:
  std::shared_ptr<const std::vector<std::string>> texts_;
  std::vector<std::optional<float>> proteins_;
  Details details_;
  std::shared_ptr<const LineDetailsSource> source_;
};
