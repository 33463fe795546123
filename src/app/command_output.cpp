/*
 * Resolves the path first and tests the resolved result against the data directory; either step
 * can refuse it, with the reason in *error.
 */
#include "app/command_output.h"

std::optional<OutputFile> CommandOutput::Resolve(const std::string& file,
                                                 const std::filesystem::path& dataDirectory,
                                                 const std::string& command, std::string* error) {
  std::optional<OutputFile> output = OutputFile::Resolve(file, error);
  if (!output) {
    return std::nullopt;
  }
  // InsideOf yields a text for the message when the output lies in the directory, and nothing when
  // it may be used.
  if (const auto inside = output->InsideOf(dataDirectory)) {
    *error = "not writing the " + command + " to " + file + ": " + *inside +
             " (the data directory, which " + command + " only reads)";
    return std::nullopt;
  }
  return output;
}
