// The preference store opened on arbitrary bytes: it always opens (moving a damaged file
// aside), serves reads, and a value written and committed reads back after reopening.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    Log::SetSink(nullptr);
    char pattern[] = "/tmp/fuzz-prefs-XXXXXX";
    return std::filesystem::path(mkdtemp(pattern));
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.sqlite3";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    auto store = SqlitePreferenceStore::Open(file);
    if (!store) {
      std::abort();
    }
    (void)store->GetInt("Count");
    (void)store->GetString("ListItems0");
    store->SetFloat("NumberOfProteins", 40.5f);
    if (!store->Commit()) {
      std::abort();
    }
  }
  auto reopened = SqlitePreferenceStore::Open(file);
  if (!reopened || reopened->GetFloat("NumberOfProteins") != 40.5f) {
    std::abort();
  }
  return 0;
}
