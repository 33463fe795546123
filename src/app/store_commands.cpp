/*
 * Runs the export and backup commands on the preference store's file. Both first resolve the data
 * directory to the store's path and then check the output target, so a bad target fails before the
 * store is opened. Export gathers the days from a snapshot into a list, formats the whole list as
 * one text and writes it last; backup hands the store's path and the target to StoreBackup.
 * Helpers report failure through an error string, which the two commands turn into one line and
 * status 1.
 */
#include "app/store_commands.h"

#include <algorithm>
#include <ostream>

#include "app/command_output.h"
#include "app/screen_texts.h"
#include "diary/calculator.h"
#include "diary/line_protein_table.h"
#include "history/archive_tables.h"
#include "history/day_export.h"
#include "history/store_backup.h"
#include "history/store_snapshot.h"
#include "platform/files/data_directory.h"

namespace {

constexpr const char* kStoreFile = "prefs.sqlite3";

std::optional<std::filesystem::path> StoreFile(const CommandLine& line, std::string* error) {
  const auto folder = DataDirectory::Resolve(line.options.dataDirectory, error);
  if (!folder) {
    return std::nullopt;
  }
  // The path is put together without looking whether the file exists; opening it is left to the
  // caller.
  return *folder / kStoreFile;
}

// The command's FILE, refused before anything is read when it would write in the data
// directory.
std::optional<OutputFile> Output(const CommandLine& line, const std::filesystem::path& store,
                                 const std::string& command, std::string* error) {
  return CommandOutput::Resolve(line.output, store.parent_path(), command, error);
}

// Returns the exit status itself, so a caller can report and leave in one statement.
int Fail(std::ostream& errors, const std::string& why) {
  errors << "protein-diary: " << why << '\n';
  return 1;
}

// Every past day, oldest first, then today as the diary restores it.
bool ReadDays(const StoreSnapshot& store, std::vector<ExportDay>* days, std::string* error) {
  // Keeps its defaults when the store has no archive_state table, and today's start and target are
  // then taken from those.
  ArchiveTables::State state;
  // Without both tables the past days are skipped, which is no error: the export then holds today
  // at most.
  if (store.HasTable("archived_days") && store.HasTable("archived_lines")) {
    std::vector<DaySummary> past;
    std::int64_t largestId = 0;
    std::vector<std::string> problems;
    if (!ArchiveTables::ReadDays(store.Database(), &past, &largestId, &problems, error)) {
      return false;
    }
    SqliteStatement lineReader;  // one statement for every day's lines
    // Looked up once, as the answer is the same for each day of this snapshot.
    const bool withDetails = store.HasTable("archived_line_details");
    for (const DaySummary& summary : past) {
      ExportDay day;
      day.started = summary.started;
      day.cleared = summary.cleared;
      day.total = summary.total;
      day.target = summary.target;
      if (!ArchiveTables::ReadLines(store.Database(), summary.id, &day.lines, error, withDetails,
                                    nullptr, &lineReader)) {
        return false;
      }
      days->push_back(std::move(day));
    }
  }
  if (store.HasTable("archive_state") &&
      !ArchiveTables::ReadState(store.Database(), &state, error)) {
    return false;
  }
  ExportDay today;
  today.started = state.dayStarted;
  if (state.lastTarget) {
    today.target = state.lastTarget->grams;
  }
  today.total = store.Float(calculator::kTotalKey);
  // The day's lines as the diary keeps them: the first ones as it restores them (a missing key
  // an empty line), and past the restore cap the stored lines it keeps after them.
  const int count = store.Int(calculator::kCountKey);
  const int restored = std::min(count, calculator::kMostRestoredLines);
  // The stored count may be negative. It is raised to 0 before the cast, which would otherwise
  // turn -1 into a huge size.
  for (std::string& text : store.TextSeries(calculator::kLineKeyPrefix,
                                            static_cast<std::size_t>(std::max(restored, 0)))) {
    today.lines.push_back({std::move(text), {}});
  }
  for (const auto& [index, text] : store.TextsFrom(calculator::kLineKeyPrefix, restored, count)) {
    today.lines.push_back({text, {}});
  }
  if (store.HasTable("line_proteins")) {
    std::vector<std::string> texts;
    texts.reserve(today.lines.size());
    for (const ArchivedLine& line : today.lines) {
      texts.push_back(line.text);
    }
    std::vector<std::optional<float>> proteins;
    if (!LineProteinTable::ReadStored(store.Database(), texts, &proteins, error)) {
      return false;
    }
    for (std::size_t i = 0; i < proteins.size(); ++i) {
      today.lines[i].protein = proteins[i];
    }
    std::vector<std::optional<LineDetails>> details;
    std::size_t damaged = 0;
    // Details are read inside the protein branch, because the check below needs a stored protein
    // to compare with.
    if (store.HasTable("line_details") &&
        !LineProteinTable::ReadStoredDetails(store.Database(), texts, &details, &damaged, error)) {
      return false;
    }
    // Details are the line's only when they say its protein.
    for (std::size_t i = 0; i < details.size(); ++i) {
      // The comparison is exact: details that say 20 beside a stored protein of 25 are dropped,
      // and the line keeps its text and the 25.
      if (details[i] && proteins[i] && details[i]->protein == *proteins[i]) {
        today.lines[i].details = std::move(details[i]);
      }
    }
  }
  // An empty day in progress is no day yet.
  if (!today.lines.empty() || today.total != 0) {
    days->push_back(std::move(today));
  }
  return true;
}

}  // namespace

int RunExport(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  std::string error;
  const auto file = StoreFile(line, &error);
  if (!file) {
    return Fail(errors, error);
  }
  std::optional<OutputFile> output;
  // Standard output needs no target, so `output` stays empty for "-" and must not be used on that
  // path.
  if (line.output != "-" && !(output = Output(line, *file, "export", &error))) {
    return Fail(errors, error);
  }
  std::vector<ExportDay> days;
  {
    // The block ends the snapshot's life before anything is formatted or written.
    auto store = StoreSnapshot::Open(*file, &error);
    if (!store || !ReadDays(*store, &days, &error)) {
      return Fail(errors, error);
    }
  }
  // Formatted in full before the first byte goes out, so a failed read leaves no partial export
  // behind.
  const std::string text = line.format == CommandLine::Format::Json
                               ? DayExport::Json(days, EnglishFoodNames())
                               : DayExport::Csv(days, EnglishFoodNames());
  if (line.output == "-") {
    out << text;
    // Pushes buffered text out now, so that a write error shows in the stream's state before the
    // status is chosen.
    out.flush();
    return out ? 0 : Fail(errors, "cannot write the export to standard output");
  }
  // The user's own document: a new file gets the mode the umask gives.
  if (auto failure = output->Write(text, OutputFile::NewFileMode::Document)) {
    return Fail(errors, *failure);
  }
  return 0;
}

int RunBackup(const CommandLine& line, std::ostream& errors) {
  std::string error;
  const auto file = StoreFile(line, &error);
  if (!file) {
    return Fail(errors, error);
  }
  // There is no separate path for "-" here: the name goes through Output like any other.
  const std::optional<OutputFile> output = Output(line, *file, "backup", &error);
  if (!output) {
    return Fail(errors, error);
  }
  // A returned value is the reason for the failure; an empty one means success.
  if (auto failure = StoreBackup::Write(*file, *output, line.output)) {
    return Fail(errors, *failure);
  }
  return 0;
}
