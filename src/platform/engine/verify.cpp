#include "platform/engine/verify.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void VerifyFailed(const char* file, int line, const char* condition, std::string_view message) {
  // Straight to standard error: the log's sink may be a test's, or standard output.
  const std::string text = "internal error: " + std::string(message) + " (" + file + ":" +
                           std::to_string(line) + ": " + condition + ")\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  std::abort();
}
