// DiaryLines: the day's lines as the controller keeps them (its `phraseList`), and from which
// line on they changed since they were last saved, so that saving writes only those keys.
// Every change goes through it, so the mark is never forgotten: appending marks the new line,
// removing or inserting marks every line from that place on (they move one key), replacing a
// line marks it, and assigning or clearing marks them all. A copy shares the lines until
// either side changes them, so keeping the day's lines aside (for an undo) costs nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DiaryLines {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;
  using value_type = std::string;

  DiaryLines() = default;
  DiaryLines& operator=(std::vector<std::string> lines) {
    lines_ = std::make_shared<std::vector<std::string>>(std::move(lines));
    firstUnsaved_ = 0;
    return *this;
  }
  // Takes the lines that `kept` holds, every one of them unsaved.
  void Restore(const DiaryLines& kept) {
    lines_ = kept.lines_;
    firstUnsaved_ = 0;
  }

  std::size_t size() const { return Lines().size(); }
  bool empty() const { return Lines().empty(); }
  const std::string& operator[](std::size_t index) const { return Lines()[index]; }
  const std::string& back() const { return Lines().back(); }
  const_iterator begin() const { return Lines().begin(); }
  const_iterator end() const { return Lines().end(); }

  void reserve(std::size_t count) { Own().reserve(count); }
  void push_back(std::string line) {
    Mark(size());
    Own().push_back(std::move(line));
  }
  void clear() {
    // Lines still shared stay with whoever keeps them; this list starts anew.
    if (lines_ && lines_.use_count() > 1) {
      lines_.reset();
    } else if (lines_) {
      lines_->clear();
    }
    firstUnsaved_ = 0;
  }
  const_iterator erase(const_iterator at) {
    const auto index = static_cast<std::size_t>(at - begin());
    Mark(index);
    auto& lines = Own();
    return lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
  }
  const_iterator insert(const_iterator at, std::string line) {
    const auto index = static_cast<std::size_t>(at - begin());
    Mark(index);
    auto& lines = Own();
    return lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
  }
  void Replace(std::size_t index, std::string line) {
    Mark(index);
    Own()[index] = std::move(line);
  }
  // Replaces a line whose key the caller writes itself, so the lines after it stay saved.
  void ReplaceSaved(std::size_t index, std::string line) { Own()[index] = std::move(line); }

  // The lines as they are now, shared: a change made to this list afterwards copies them
  // first, so the holder keeps seeing these. Null for a list that never held a line.
  std::shared_ptr<const std::vector<std::string>> Shared() const { return lines_; }

  // Lines before this one are stored under their keys exactly as they are here.
  std::size_t FirstUnsaved() const { return std::min(firstUnsaved_, size()); }
  // After a save of every line; or after reading them, up to the first that was not stored.
  void MarkSavedUpTo(std::size_t count) { firstUnsaved_ = std::min(count, size()); }
  void MarkSaved() { firstUnsaved_ = size(); }

  friend bool operator==(const DiaryLines& a, const std::vector<std::string>& b) {
    return a.Lines() == b;
  }

 private:
  void Mark(std::size_t index) { firstUnsaved_ = std::min(firstUnsaved_, index); }
  const std::vector<std::string>& Lines() const {
    static const std::vector<std::string> kNone;
    return lines_ ? *lines_ : kNone;
  }
  // The lines to change: this list's own, copied first when another list shares them.
  std::vector<std::string>& Own() {
    if (!lines_) {
      lines_ = std::make_shared<std::vector<std::string>>();
    } else if (lines_.use_count() > 1) {
      lines_ = std::make_shared<std::vector<std::string>>(*lines_);
    }
    return *lines_;
  }

  std::shared_ptr<std::vector<std::string>> lines_;
  std::size_t firstUnsaved_ = 0;
};
