// The fault VFS as a disk that is full or not, for tests of a store that waits for space:
// open a store with FullDiskVfs::kName as its VFS and fill or empty the disk with SetFull.
#pragma once

#include "platform/prefs/fault_vfs.h"

class FullDiskVfs {
 public:
  static constexpr const char* kName = FaultVfs::kName;

  static void Register() { FaultVfs::Register(); }
  static void SetFull(bool full) { FaultVfs::SetFull(full); }
};
