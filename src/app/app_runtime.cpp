/*
 * Builds the app in order of dependency and hands it over only once the directory, its lock and
 * the store are all obtained; otherwise Create returns null. The store feeds the archive, line
 * proteins and foods, the locale feeds the texts and numbers, and the engine gets plain pointers
 * to services the AppRuntime owns. The hooks begin each frame with the ads and end it with a
 * commit; Start then loads the first scene.
 */
#include "app/app_runtime.h"

#include "app/ads_environment.h"

#include "app/app_store_schema.h"
#include "diary/food_memory.h"
#include "diary/line_protein_table.h"
#include "history/day_archive.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/scripted_ads.h"
#include "platform/clock/settable_wall_clock.h"
#include "platform/files/atomic_file.h"
#include "platform/l10n/icu_string_tables.h"
#include "platform/l10n/language_from_environment.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

AppRuntime::AppRuntime(DataDirectory directory, DirectoryLock lock)
    : directory_(std::move(directory)),
      lock_(std::move(lock)),
      engine_(std::make_unique<Engine>()) {}

AppRuntime::~AppRuntime() = default;

std::unique_ptr<AppRuntime> AppRuntime::Create(const AppOptions& options, std::string* error) {
  std::optional<DataDirectory> directory = DataDirectory::Open(options.dataDirectory, error);
  if (!directory) {
    return nullptr;
  }
  // Taken before the directory's contents are touched: without it, the removal below could delete
  // a file that another running instance is still saving.
  std::optional<DirectoryLock> lock = DirectoryLock::Acquire(directory->Path(), error);
  if (!lock) {
    return nullptr;
  }
  std::unique_ptr<AppRuntime> app(new AppRuntime(std::move(*directory), std::move(*lock)));
  // With the directory locked no save of ours can be running, so what a crash left is stale.
  for (const auto& leftover : AtomicFile::RemoveLeftovers(app->directory_.Path())) {
    Log::Info("removed " + leftover.string() + ", left by a save that a crash cut short");
  }
  auto prefs =
      SqlitePreferenceStore::Open(app->directory_.Path() / "prefs.sqlite3", AppStoreSchema(),
                                  options.storeVfs.empty() ? nullptr : options.storeVfs.c_str());
  if (!prefs) {
    *error = "cannot open the preference store in " + app->directory_.Path().string();
    return nullptr;
  }
  // What the app leaves at a clean quit, its next start need not check in full.
  prefs->MarkCleanClose();
  std::string archiveError;
  app->archive_ = DayArchive::Open(*prefs, &archiveError);
  // Unlike a store that cannot be opened, this does not stop the start: archive_ stays null, so
  // code using it must allow for that.
  if (!app->archive_) {
    Log::Error("the past days cannot be read (" + archiveError + "); the history stays empty");
  }
  app->lineProteins_ = std::make_unique<LineProteinTable>(*prefs);
  app->foods_ = std::make_unique<FoodMemory>(*prefs);
  // Moving the unique_ptr leaves the store at the same address, so references to it taken above
  // stay valid.
  app->prefs_ = std::move(prefs);
  if (options.headless) {
    auto clock = std::make_unique<SettableWallClock>();
    // Taken before the move empties clock; clock_ is the owner, and this pointer keeps the
    // settable type within reach.
    app->scriptedClock_ = clock.get();
    app->clock_ = std::move(clock);
  } else {
    app->clock_ = std::make_unique<SystemWallClock>();
  }

  app->localeTag_ = options.locale ? *options.locale : LanguageFromEnvironment();
  app->strings_ = std::make_unique<IcuStringTables>(
      IcuStringTables::FindBundleDirectory(options.executableDirectory), app->localeTag_);
  app->numbers_ = std::make_unique<LocaleNumbers>(app->localeTag_);

  app->adsSettings_ = AdsSettingsFromEnvironment(app->strings_.get());
  Engine& engine = *app->engine_;
  if (options.headless) {
    auto scripted = std::make_unique<ScriptedAds>(app->adsSettings_.promotions);
    app->scripted_ = scripted.get();
    app->ads_ = std::move(scripted);
  } else {
    // The ads' tasks are queued for the engine's main thread instead of running where they arise.
    app->ads_ = std::make_unique<HouseAds>(
        [&engine](std::function<void()> task) { engine.MainThread().Post(std::move(task)); },
        app->adsSettings_);
  }

  Services& services = engine.GetServices();
  services.prefs = app->prefs_.get();
  services.strings = app->strings_.get();
  services.numbers = app->numbers_.get();
  services.ads = app->ads_.get();
  services.dataDirectory = app->directory_.Path();
  services.clock = app->clock_.get();
  AdsService* ads = app->ads_.get();
  engine.SetBeginFrameHook([ads] { ads->BeginFrame(); });
  // One commit a frame, of whatever the frame changed; the quit sequence commits too. While
  // the disk is full, a resting app still tries again every second.
  PreferenceStore* store = app->prefs_.get();
  engine.SetEndOfFrameHook([store, &engine] {
    store->Commit();
    // At engine time 12.0 this asks for a wake at 13.0; the end of that frame commits again, and
    // so on until the store stops waiting.
    if (store->WaitingForSpace()) {
      engine.WakeAt(engine.Time() + 1.0);
    }
  });

  return app;
}

void AppRuntime::Start(const std::string& scene) {
  engine_->LoadSceneNow(scene);
}
