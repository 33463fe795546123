// DiaryLines: the day's lines as the controller keeps them (its `phraseList`), and from which
// line on they changed since they were last saved, so that saving writes only those keys.
// Every change goes through it, so the mark is never forgotten: appending marks the new line,
// removing or inserting marks every line from that place on (they move one key), replacing a
// line marks it, and assigning or clearing marks them all.
#pragma once

#include <algorithm>
#include <cstddef>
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
    lines_ = std::move(lines);
    firstUnsaved_ = 0;
    return *this;
  }

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const std::string& operator[](std::size_t index) const { return lines_[index]; }
  const std::string& back() const { return lines_.back(); }
  const_iterator begin() const { return lines_.begin(); }
  const_iterator end() const { return lines_.end(); }

  void reserve(std::size_t count) { lines_.reserve(count); }
  void push_back(std::string line) {
    Mark(lines_.size());
    lines_.push_back(std::move(line));
  }
  void clear() {
    lines_.clear();
    firstUnsaved_ = 0;
  }
  const_iterator erase(const_iterator at) {
    Mark(static_cast<std::size_t>(at - lines_.begin()));
    return lines_.erase(at);
  }
  const_iterator insert(const_iterator at, std::string line) {
    Mark(static_cast<std::size_t>(at - lines_.begin()));
    return lines_.insert(at, std::move(line));
  }
  void Replace(std::size_t index, std::string line) {
    Mark(index);
    lines_[index] = std::move(line);
  }

  // Lines before this one are stored under their keys exactly as they are here.
  std::size_t FirstUnsaved() const { return std::min(firstUnsaved_, lines_.size()); }
  // After a save of every line; or after reading them, up to the first that was not stored.
  void MarkSavedUpTo(std::size_t count) { firstUnsaved_ = std::min(count, lines_.size()); }
  void MarkSaved() { firstUnsaved_ = lines_.size(); }

  friend bool operator==(const DiaryLines& a, const std::vector<std::string>& b) {
    return a.lines_ == b;
  }

 private:
  void Mark(std::size_t index) { firstUnsaved_ = std::min(firstUnsaved_, index); }

  std::vector<std::string> lines_;
  std::size_t firstUnsaved_ = 0;
};
