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
  proteins_.resize(texts_ ? texts_->size() : 0);
  std::erase_if(details_, [this](const auto& placed) { return placed.first >= size(); });
}

std::vector<ArchivedLine> ArchivedLines::Lines() const {
  std::vector<ArchivedLine> lines;
  lines.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) {
    lines.push_back({Text(i), Protein(i), std::nullopt});
  }
  for (const auto& [position, details] : details_) {
    lines[position].details = details;
  }
  return lines;
}
