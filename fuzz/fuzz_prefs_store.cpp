// The preference store opened on arbitrary bytes, in memory through the same checks a file
// gets, with the tables the app keeps beside its keys (the past days and the lines' proteins):
// it always opens (dropping a damaged image), serves reads, the archive reads what it can and
// leaves the rest out, and a commit of a cleared day, an undone clear, a line's protein and a
// key is never refused for what the bytes held before (no key or id of theirs meets a new
// row); what was committed reads back from the committed image.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_store_schema.h"
#include "diary/line_protein_table.h"
#include "history/day_archive.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// SQLite as Debian builds it has no lookaside memory, so it calls malloc for every parsed
// token of every statement, and the sanitizers make each call slow. This allocator keeps
// freed blocks in lists by size class and hands them out again without asking malloc; the
// fuzzer's own code stays checked.
class ReusingAllocator {
 public:
  static void Install() {
    static const sqlite3_mem_methods methods = {Malloc,  Free, Realloc,  Size,
                                                Roundup, Init, Shutdown, nullptr};
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
  }

 private:
  static constexpr int kClasses = 21;  // 16 bytes to 16 MiB
  struct Block {
    std::size_t size;  // the class size, or the exact size of a large block
    Block* next;
  };
  static std::array<Block*, kClasses>& FreeLists() {
    static std::array<Block*, kClasses> lists{};
    return lists;
  }
  static int ClassOf(std::size_t size) {
    int index = 0;
    for (std::size_t capacity = 16; capacity < size; capacity *= 2) {
      ++index;
    }
    return index;
  }
  static void* Malloc(int size) {
    const std::size_t wanted = static_cast<std::size_t>(size > 0 ? size : 1);
    const int index = ClassOf(wanted);
    const std::size_t capacity = index < kClasses ? std::size_t{16} << index : wanted;
    Block* block = index < kClasses ? FreeLists()[static_cast<std::size_t>(index)] : nullptr;
    if (block != nullptr) {
      FreeLists()[static_cast<std::size_t>(index)] = block->next;
    } else {
      block = static_cast<Block*>(std::malloc(sizeof(Block) + capacity));
      if (block == nullptr) {
        return nullptr;
      }
      block->size = capacity;
    }
    return block + 1;
  }
  static void Free(void* pointer) {
    if (pointer == nullptr) {
      return;
    }
    Block* block = static_cast<Block*>(pointer) - 1;
    const int index = ClassOf(block->size);
    if (index >= kClasses) {
      std::free(block);
      return;
    }
    block->next = FreeLists()[static_cast<std::size_t>(index)];
    FreeLists()[static_cast<std::size_t>(index)] = block;
  }
  static void* Realloc(void* pointer, int size) {
    if (pointer != nullptr &&
        static_cast<std::size_t>(size) <= (static_cast<Block*>(pointer) - 1)->size) {
      return pointer;
    }
    void* grown = Malloc(size);
    if (grown != nullptr && pointer != nullptr) {
      std::memcpy(grown, pointer, (static_cast<Block*>(pointer) - 1)->size);
      Free(pointer);
    }
    return grown;
  }
  static int Size(void* pointer) {
    return pointer != nullptr ? static_cast<int>((static_cast<Block*>(pointer) - 1)->size) : 0;
  }
  static int Roundup(int size) { return (size + 7) & ~7; }
  static int Init(void*) { return SQLITE_OK; }
  static void Shutdown(void*) {}
};

// Whether a commit was refused by a constraint: what a row already there does to a new one.
bool& Refused() {
  static bool refused = false;
  return refused;
}

const std::vector<ArchivedLine>& ClearedLines() {
  static const std::vector<ArchivedLine> lines = {{"fuzzed=40.5gr of proteins", 40.5f}};
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Log::SetSink([](LogLevel, std::string_view line) {
      Refused() = Refused() || line.find("constraint failed") != std::string_view::npos;
    });
    ReusingAllocator::Install();
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)ready;
  Refused() = false;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto store = SqlitePreferenceStore::OpenImage(bytes, AppStoreSchema());
  if (!store) {
    std::abort();
  }
  (void)store->GetInt("Count");
  (void)store->GetString("ListItems0");
  std::string error;
  auto archive = DayArchive::Open(*store, &error);
  LineProteinTable proteins(*store);
  std::vector<std::string> today;
  store->ReadTexts("ListItems", static_cast<std::size_t>(std::clamp(store->GetInt("Count"), 0, 64)),
                   today);
  (void)proteins.ReadRecords(today);
  std::int64_t cleared = 0;
  if (archive) {
    for (std::size_t i = 0; i < std::min<std::size_t>(archive->DayCount(), 16); ++i) {
      (void)archive->Lines(archive->NewestFirst(i).id);
    }
    (void)archive->Dates();
    // A clear of the day, and the undo of an earlier one.
    DaySummary day;
    day.cleared = {2026, 3, 1, 21, 0, 0};
    day.total = 40.5f;
    if (archive->DayCount() > 0) {
      archive->Remove(archive->NewestFirst(0).id);
    }
    cleared = archive->Add(day, ClearedLines());
    archive->SetDayStarted(std::nullopt);
  }
  proteins.Put(0, ClearedLines()[0].text, LineRecord{40.5f, std::nullopt});
  store->SetFloat("NumberOfProteins", 40.5f);
  if (!store->Commit() && Refused()) {
    std::abort();
  }
  if (store->PendingChanges() > 0) {
    return 0;  // an image SQLite cannot write to, with its reason on the log
  }
  archive.reset();
  auto reopened = SqlitePreferenceStore::OpenImage(store->Image(), AppStoreSchema());
  if (!reopened || reopened->GetFloat("NumberOfProteins") != 40.5f) {
    std::abort();
  }
  if (cleared > 0) {
    auto kept = DayArchive::Open(*reopened, &error);
    if (!kept || kept->Lines(cleared) != ClearedLines()) {
      std::abort();
    }
  }
  return 0;
}
