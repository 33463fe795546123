/*
 * Holds a day's lines as parallel parts: texts and proteins by position, and the details either as
 * a sparse list or behind a source. The constructors settle the sizes, and ForEachDetails hides
 * from its callers, Lines among them, where the details come from.
 */
#include "history/archived_lines.h"

ArchivedLines::ArchivedLines(std::vector<ArchivedLine> lines) {
  auto texts = std::make_shared<std::vector<std::string>>();
  texts->reserve(lines.size());
  proteins_.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    texts->push_back(std::move(lines[i].text));
    proteins_.push_back(lines[i].protein);
    if (lines[i].details) {
      details_.emplace_back(i, std::move(*lines[i].details));
    }
  }
  texts_ = std::move(texts);
}

ArchivedLines::ArchivedLines(std::shared_ptr<const std::vector<std::string>> texts,
                             std::vector<std::optional<float>> proteins, Details details)
    : texts_(std::move(texts)), proteins_(std::move(proteins)), details_(std::move(details)) {
  // Runs before the details are filtered, because size() counts the proteins. Three texts with one
  // protein give two unknown ones; null texts give no lines.
  proteins_.resize(texts_ ? texts_->size() : 0);
  std::erase_if(details_, [this](const auto& placed) { return placed.first >= size(); });
}

ArchivedLines::ArchivedLines(std::shared_ptr<const std::vector<std::string>> texts,
                             std::vector<std::optional<float>> proteins,
                             std::shared_ptr<const LineDetailsSource> source)
    : ArchivedLines(std::move(texts), std::move(proteins), Details()) {
  source_ = std::move(source);
}

bool ArchivedLines::ForEachDetails(
    const std::function<bool(std::size_t, LineDetails&&)>& take) const {
  if (source_) {
    // A source may know lines past those held here; they are not the day's.
    return source_->ForEach(proteins_, [&](std::size_t position, LineDetails&& details) {
      // True skips the position without ending the source's walk.
      return position >= size() || take(position, std::move(details));
    });
  }
  for (const auto& [position, details] : details_) {
    // The callback may move from what it gets, so it is given a copy and the held details last for
    // the next call.
    if (!take(position, LineDetails(details))) {
      return false;
    }
  }
  return true;
}

std::vector<ArchivedLine> ArchivedLines::Lines() const {
  std::vector<ArchivedLine> lines;
  lines.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) {
    lines.push_back({Text(i), Protein(i), std::nullopt});
  }
  ForEachDetails([&](std::size_t position, LineDetails&& details) {
    lines[position].details = std::move(details);
    return true;
  });
  return lines;
}
