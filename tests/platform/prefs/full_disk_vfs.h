// A SQLite VFS for tests that passes everything to the system's own VFS, except that while
// the disk is "full" every write, truncation and growth of the shared-memory index fails the
// way a full disk fails them (SQLITE_FULL, or an I/O error with ENOSPC). Open a store with
// FullDiskVfs::kName as its VFS to see how it behaves without filling a real disk.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

class FullDiskVfs {
 public:
  static constexpr const char* kName = "pd-full-disk";

  // Registers the VFS (once; safe to call again).
  static void Register() {
    static const bool registered = [] {
      sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
      static sqlite3_vfs vfs = *real;
      vfs.zName = kName;
      vfs.pAppData = real;
      vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
      vfs.xOpen = Open;
      vfs.xGetLastError = LastError;
      return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    (void)registered;
  }
  static void SetFull(bool full) { Full() = full; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static std::atomic<bool>& Full() {
    static std::atomic<bool> full{false};
    return full;
  }
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
  static sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* outFlags) {
    auto* shim = reinterpret_cast<File*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int code = RealVfs(vfs)->xOpen(RealVfs(vfs), name, shim->real, flags, outFlags);
    shim->base.pMethods = shim->real->pMethods != nullptr ? Methods() : nullptr;
    return code;
  }
  static int LastError(sqlite3_vfs* vfs, int size, char* text) {
    return Full() ? ENOSPC : RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, text);
  }

  static const sqlite3_io_methods* Methods() {
    static const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) {
          sqlite3_file* real = Real(f);
          return real->pMethods->xClose(real);
        },
        [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
          return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
        },
        [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
          return Full() ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
          return Full() ? SQLITE_IOERR_TRUNCATE : Real(f)->pMethods->xTruncate(Real(f), size);
        },
        [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
          return Real(f)->pMethods->xFileSize(Real(f), size);
        },
        [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
        [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
        [](sqlite3_file* f, int* out) {
          return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
          return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
          if (Full() && extend) {
            return SQLITE_IOERR_SHMSIZE;
          }
          return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
          return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) {
          return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
          return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
          return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
        },
    };
    return &methods;
  }
};
