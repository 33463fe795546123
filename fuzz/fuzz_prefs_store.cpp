// The preference store opened on arbitrary bytes, in memory through the same checks a file
// gets: it always opens (dropping a damaged image), serves reads, and a value written and
// committed reads back from the committed image.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Log::SetSink(nullptr);
    ReusingAllocator::Install();
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)ready;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto store = SqlitePreferenceStore::OpenImage(bytes);
  if (!store) {
    std::abort();
  }
  (void)store->GetInt("Count");
  (void)store->GetString("ListItems0");
  store->SetFloat("NumberOfProteins", 40.5f);
  if (!store->Commit()) {
    std::abort();
  }
  auto reopened = SqlitePreferenceStore::OpenImage(store->Image());
  if (!reopened || reopened->GetFloat("NumberOfProteins") != 40.5f) {
    std::abort();
  }
  return 0;
}
