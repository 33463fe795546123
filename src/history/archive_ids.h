// ArchiveIds: the ids that past days hold in the store's file, and the id a new day gets.
// Every id that a row of either archive table holds counts as taken, read or not (a day left
// out as damaged, lines of no day), so a new day never meets a row already there. A new day
// gets the id after the largest; only when the largest is the last 64-bit id does it get the
// smallest free one, so no id is ever computed past the range.
#pragma once

#include <cstdint>
#include <vector>

class ArchiveIds {
 public:
  // Ids a stored day may have; what lies outside is damage, and never given out.
  static bool Valid(std::int64_t id) { return id >= 1; }

  void Take(std::int64_t id);
  bool Taken(std::int64_t id) const;
  // Takes the next free id and returns it.
  std::int64_t Claim();

 private:
  std::vector<std::int64_t> taken_;  // sorted, each once
};
