// The floor under the app's start: a program that loads the libraries the app loads, opens
// the store's file as the app does (the WAL journal, a full sync) and reads one key, and does
// nothing else. `bench_process` times it as it times the app, so the app's empty start reads
// against the least any program that opens the same store with the same libraries takes.
#include <sqlite3.h>
#include <unicode/uversion.h>

#include <string>

#if PD_FLOOR_WINDOW
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
#if PD_FLOOR_WINDOW
  // One call into each, so every library stays linked and is loaded at start.
  SDL_version version;
  SDL_GetVersion(&version);
  TTF_Linked_Version();
  IMG_Linked_Version();
  FcGetVersion();
#endif
  UVersionInfo icu;
  u_getVersion(icu);
  const std::string file = std::string(argv[1]) + "/prefs.sqlite3";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    return 1;
  }
  sqlite3_stmt* read = nullptr;
  const bool ok = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr,
                               nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Count'", -1, &read,
                                     nullptr) == SQLITE_OK &&
                  sqlite3_step(read) != SQLITE_ERROR;
  sqlite3_finalize(read);
  sqlite3_close(db);
  return ok ? 0 : 1;
}
