/*
 * Runs one import from the command line, from the choice of source to the message about the
 * result. ReadExport brings in the whole text within a size limit, ExportReader turns it into
 * days, and only then are the data directory taken and the store opened, so a bad export ends the
 * command before either happens. Each step that fails returns 1 through the local function `fail`,
 * which writes the message with the source's name. Success prints the counts and returns 0.
 */
#include "app/import_command.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include "app/app_store_schema.h"
#include "app/locked_data_directory.h"
#include "app/screen_texts.h"
#include "history/archive_import.h"
#include "history/export_reader.h"
#include "platform/files/regular_file.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// The whole export, or nothing with *error saying why.
std::optional<std::string> ReadExport(const std::string& name, std::istream& in,
                                      std::string* error) {
  // A single dash stands for standard input; anything else is taken as a file's name.
  if (name != "-") {
    RegularFile::Contents file = RegularFile::Read(name, ExportReader::kMaxBytes);
    if (file.status != RegularFile::Status::Read) {
      *error = file.status == RegularFile::Status::Missing ? "there is no such file" : file.why;
      return std::nullopt;
    }
    if (file.bytes.empty()) {
      *error = "the file is empty";
      return std::nullopt;
    }
    return std::move(file.bytes);
  }
  std::string text;
  char buffer[65536];
  // The last read usually comes up short and fails although it delivered bytes, so gcount is
  // checked as well. With 70000 bytes the first read brings 65536, the second fails with 4464, and
  // the third brings none and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked after each piece, so an endless input is given up at most one buffer past the limit.
    // Exactly kMaxBytes is still accepted.
    if (text.size() > ExportReader::kMaxBytes) {
      *error =
          "standard input holds more than " + std::to_string(ExportReader::kMaxBytes) + " bytes";
      return std::nullopt;
    }
  }
  // The loop ends in the same way at the end of input and on a read error; only bad() tells them
  // apart, and without it half an export could pass for a whole one.
  if (in.bad()) {
    *error = "standard input cannot be read";
    return std::nullopt;
  }
  if (text.empty()) {
    *error = "there is nothing on standard input";
    return std::nullopt;
  }
  return text;
}

}  // namespace

int RunImport(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& errors) {
  const std::string source = line.input == "-" ? "standard input" : line.input;
  auto fail = [&](const std::string& why) {
    errors << "protein-diary: cannot import " << source << ": " << why << '\n';
    return 1;
  };
  // The data directory's own files are refused before a byte of them is read.
  if (auto refused = LockedDataDirectory::Refuse(line.options.dataDirectory, line.input)) {
    return fail(*refused);
  }
  std::string error;
  const auto text = ReadExport(line.input, in, &error);
  if (!text) {
    return fail(error);
  }
  const ExportReader::Result read = line.format == CommandLine::Format::Json
                                        ? ExportReader::Json(*text, EnglishFoodNames())
                                        : ExportReader::Csv(*text, EnglishFoodNames());
  if (read.error) {
    return fail(*read.error);
  }
  auto folder = LockedDataDirectory::Take(line.options.dataDirectory, line.input, &error);
  if (!folder) {
    return fail(error);
  }
  // What the store says on the log while importing is told with the outcome: on a failure as
  // its reason, on success as it was said.
  std::vector<std::string> said;
  // The sink refers to the local `said`, so the previous one has to be back in place before this
  // function returns.
  const Log::Sink previous =
      Log::SetSink([&said](LogLevel, std::string_view text) { said.emplace_back(text); });
  ArchiveImport::Outcome outcome;
  {
    // The inner block closes the store before the log is given back, so that messages from closing
    // it are collected too.
    auto store = SqlitePreferenceStore::OpenChecked(folder->Store(), AppStoreSchema(), &error);
    if (!store) {
      outcome.error = "the diary store " + folder->Store().string() + " cannot be opened: " + error;
    } else {
      outcome = ArchiveImport::Add(*store, read.days);
    }
  }
  Log::SetSink(previous);
  if (outcome.error) {
    // Only the first collected message is added, as the one nearest to the cause.
    return fail(*outcome.error + (said.empty() ? "" : " (" + said.front() + ")"));
  }
  for (const std::string& text : said) {
    errors << "protein-diary: " << text << '\n';
  }
  out << "imported " << outcome.added << (outcome.added == 1 ? " past day" : " past days")
      << " from " << source;
  if (outcome.alreadyThere > 0) {
    out << "; " << outcome.alreadyThere << " already in the diary";
  }
  out << '\n';
  return 0;
}
