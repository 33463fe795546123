/*
 * Merges exported days into a store's archive by looking each one up among the days kept there.
 * Kept days are indexed by their start and clear times, so lines are read and compared only where
 * both times agree. A day that finds no partner is passed to the archive, and one commit after the
 * loop covers them all.
 */
#include "history/archive_import.h"

#include <map>
#include <utility>

#include "history/day_archive.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

using DayTimes = std::pair<std::optional<LocalDateTime>, LocalDateTime>;

// Only the texts decide: a kept day whose proteins or details differ from those read still counts
// as the same day.
bool SameTexts(const std::vector<ArchivedLine>& a, const std::vector<ArchivedLine>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text) {
      return false;
    }
  }
  return true;
}

}  // namespace

ArchiveImport::Outcome ArchiveImport::Add(SqlitePreferenceStore& store,
                                          const std::vector<ExportDay>& days) {
  Outcome outcome;
  std::string error;
  auto archive = DayArchive::Open(store, &error);
  if (!archive) {
    outcome.error = "the past days of the store cannot be read: " + error;
    return outcome;
  }
  // The days kept, by their times; the lines of those a day read might match, read once.
  std::multimap<DayTimes, std::int64_t> kept;
  for (std::size_t i = 0; i < archive->DayCount(); ++i) {
    const DaySummary& day = archive->NewestFirst(i);
    kept.emplace(DayTimes{day.started, day.cleared}, day.id);
  }
  std::map<std::int64_t, std::vector<ArchivedLine>> keptLines;
  for (const ExportDay& day : days) {
    if (!day.cleared) {
      continue;
    }
    auto [first, last] = kept.equal_range(DayTimes{day.started, *day.cleared});
    bool matched = false;
    for (auto it = first; it != last; ++it) {
      auto lines = keptLines.find(it->second);
      if (lines == keptLines.end()) {
        lines = keptLines.emplace(it->second, archive->Lines(it->second)).first;
      }
      if (SameTexts(lines->second, day.lines)) {
        // A kept day is used up by its match: with one kept and two alike in the file, the first
        // is already there and the second is added.
        kept.erase(it);
        matched = true;
        break;
      }
    }
    if (matched) {
      ++outcome.alreadyThere;
      continue;
    }
    DaySummary summary;
    summary.started = day.started;
    summary.cleared = *day.cleared;
    summary.total = day.total;
    summary.target = day.target;
    archive->Add(summary, day.lines);
    ++outcome.added;
  }
  // Without a new day there is nothing to commit; a failed commit still reports the days already
  // there.
  if (outcome.added > 0 && !store.Commit()) {
    outcome.error = "the days could not be written to the store; nothing was added";
    outcome.added = 0;
  }
  return outcome;
}
