// AppRuntime wires the concrete platform services into one engine: the data directory and
// its lock, the preference store, the string tables and numbers of the selected locale, and
// the ads service (house ads for the window, scripted ads for play scripts). The window app
// and the play runner both start the app through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/app_settings.h"
#include "app/app_tables.h"
#include "app/class_values.h"
#include "platform/ads/ads_service.h"
#include "platform/ads/ads_settings.h"
#include "platform/engine/engine.h"
#include "platform/files/data_directory.h"
#include "platform/files/directory_lock.h"
#include "platform/l10n/string_tables.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/preference_store.h"

class DayArchive;
class FoodMemory;
class LineProteinTable;
class ScriptedAds;
class SettableWallClock;
class WallClock;

class AppRuntime {
 public:
  // Opens everything; nullptr with `error` set when the app cannot
  // start (no data directory, another app on it, no store).
  static std::unique_ptr<AppRuntime> Create(const AppOptions& options, std::string* error);
  ~AppRuntime();

  // Builds the start scene; the first frame is the caller's.
  void Start(const std::string& scene);

  Engine& GetEngine() { return *engine_; }
  ClassValues& Values() { return values_; }
  PreferenceStore& Prefs() { return *prefs_; }
  StringTables& Strings() { return *strings_; }
  AdsService& Ads() { return *ads_; }
  ScriptedAds* Scripted() { return scripted_; }
  // The past days (null when the store's archive could not be read), the lines' proteins and
  // the foods logged before.
  AppTables Tables() { return {archive_.get(), lineProteins_.get(), foods_.get()}; }
  // The clock that play scripts set; null in the window, which reads the system's clock.
  SettableWallClock* ScriptedClock() { return scriptedClock_; }
  const std::string& LocaleTag() const { return localeTag_; }
  AppSettings Settings() const { return {adsSettings_.adUnitId, adsSettings_.keyword}; }

 private:
  AppRuntime(DataDirectory directory, DirectoryLock lock);

  // Members go in the reverse of this order. The ads service goes first: its worker posts to
  // the engine's main-thread queue, so it is joined while the queue still exists. The engine
  // goes next; it deletes its objects without calling their hooks, so no component reaches a
  // service then (an ad a component still holds outlives the service safely). The services
  // the components used, the lock and the data directory go last.
  DataDirectory directory_;
  DirectoryLock lock_;
  std::string localeTag_;
  std::unique_ptr<PreferenceStore> prefs_;
  // After the store, so they go before it.
  std::unique_ptr<DayArchive> archive_;
  std::unique_ptr<LineProteinTable> lineProteins_;
  std::unique_ptr<FoodMemory> foods_;
  std::unique_ptr<WallClock> clock_;
  SettableWallClock* scriptedClock_ = nullptr;
  std::unique_ptr<StringTables> strings_;
  std::unique_ptr<LocaleNumbers> numbers_;
  AdsSettings adsSettings_;
  ClassValues values_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AdsService> ads_;
  ScriptedAds* scripted_ = nullptr;
};
