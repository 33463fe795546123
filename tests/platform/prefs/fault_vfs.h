// A SQLite VFS for tests that passes everything to the system's own VFS and counts the writes
// and syncs of every file it opens, failing as a test asks: while the disk is "full" every
// write, truncation and growth of the shared-memory index fails the way a full disk fails them
// (SQLITE_FULL, or an I/O error with ENOSPC); and one chosen write or sync, the Nth since it
// was armed, fails as on a disk that fills up (which then stays full) or as an I/O error (that
// one alone). Open a store with FaultVfs::kName as its VFS to see how it behaves without
// harming a real disk.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

class FaultVfs {
 public:
  static constexpr const char* kName = "pd-faults";

  enum class Operation { Write, Sync };
  enum class Fault { FullDisk, IoError };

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

  // Fails the `nth` (from 1) `operation` from now on with `fault`; 0 fails none.
  static void FailNth(Operation operation, int nth, Fault fault) {
    Writes() = 0;
    Syncs() = 0;
    Armed() = nth > 0 ? operation : Operation::Write;
    Nth() = nth;
    ChosenFault() = fault;
  }
  // Writes and syncs since the last FailNth.
  static int WritesSeen() { return Writes(); }
  static int SyncsSeen() { return Syncs(); }
  // Whether the armed failure has happened.
  static bool Failed() {
    return Nth() > 0 && (Armed() == Operation::Write ? Writes() : Syncs()) >= Nth();
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static std::atomic<bool>& Full() {
    static std::atomic<bool> full{false};
    return full;
  }
  static std::atomic<int>& Writes() {
    static std::atomic<int> writes{0};
    return writes;
  }
  static std::atomic<int>& Syncs() {
    static std::atomic<int> syncs{0};
    return syncs;
  }
  static std::atomic<int>& Nth() {
    static std::atomic<int> nth{0};
    return nth;
  }
  static std::atomic<Operation>& Armed() {
    static std::atomic<Operation> armed{Operation::Write};
    return armed;
  }
  static std::atomic<Fault>& ChosenFault() {
    static std::atomic<Fault> fault{Fault::FullDisk};
    return fault;
  }
  // Counts one operation; whether it is the one armed to fail.
  static bool Hit(Operation operation) {
    const int seen = operation == Operation::Write ? ++Writes() : ++Syncs();
    return Nth() > 0 && Armed() == operation && seen == Nth();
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
          if (Hit(Operation::Write)) {
            if (ChosenFault() == Fault::IoError) {
              return SQLITE_IOERR_WRITE;
            }
            Full() = true;
          }
          return Full() ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
          return Full() ? SQLITE_IOERR_TRUNCATE : Real(f)->pMethods->xTruncate(Real(f), size);
        },
        [](sqlite3_file* f, int flags) {
          if (Hit(Operation::Sync)) {
            // A disk that fills up fails a flush of what it took on trust; it stays full.
            Full() = ChosenFault() == Fault::FullDisk;
            return SQLITE_IOERR_FSYNC;
          }
          return Real(f)->pMethods->xSync(Real(f), flags);
        },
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
