// CleanCloseMark: a note beside the store file (its name and "-clean") of how the file stood
// when the app last closed it cleanly: its device and inode, size, modification and change
// times, and the change counter of its header. The store writes it after a close that folded
// the journal in, and takes it away when it opens the file again, before anything is written.
// A file that still matches it, with no journal beside it, is exactly what the app left, so
// the opening can trust what the full integrity check would only confirm. A crash, a journal
// left behind, or any change by another hand (a byte changed moves the change time, which no
// program sets; a file swapped in has another inode) leaves no match, and the file is checked
// in full.
#pragma once

#include <filesystem>

class CleanCloseMark {
 public:
  static std::filesystem::path PathFor(const std::filesystem::path& store);
  // Notes the file as it stands now; false when it cannot (then the next open checks in full).
  static bool Write(const std::filesystem::path& store);
  // Takes the mark away, and says whether the file matched it with no journal beside it.
  static bool Take(const std::filesystem::path& store);
};
