#include "history/archive_ids.h"

#include <algorithm>
#include <limits>

void ArchiveIds::Take(std::int64_t id) {
  if (!Valid(id)) {
    return;
  }
  // Ids mostly come in order: the new one goes at the end without a search.
  if (taken_.empty() || taken_.back() < id) {
    taken_.push_back(id);
    return;
  }
  const auto at = std::lower_bound(taken_.begin(), taken_.end(), id);
  if (at == taken_.end() || *at != id) {
    taken_.insert(at, id);
  }
}

bool ArchiveIds::Taken(std::int64_t id) const {
  return std::binary_search(taken_.begin(), taken_.end(), id);
}

std::int64_t ArchiveIds::Claim() {
  std::int64_t id = 1;
  if (!taken_.empty() && taken_.back() < std::numeric_limits<std::int64_t>::max()) {
    id = taken_.back() + 1;
  } else {
    // The smallest id not taken: the first place where the sorted ids skip one.
    for (const std::int64_t held : taken_) {
      if (held != id) {
        break;
      }
      ++id;
    }
  }
  Take(id);
  return id;
}
