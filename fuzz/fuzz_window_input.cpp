// The window's input path on the live app: clicks, drags, touches, the wheel, keys and typed
// text, decoded from the bytes, go through the same input router as the window's events into
// the app's real scenes on headless services, with frames run in between and scripted ads
// loading, showing and closing. Whatever the input, nothing crashes or touches freed memory,
// the focus is never left on an object out of sight, and typing never fills a field past the
// router's limit.
//
// The app runs on the real store, held in memory, with its past days and its lines' proteins,
// and on a wall clock the inputs set: besides the gestures, an input presses the buttons of the
// newer screens by name (History, a past day's row, the days' back buttons, a line's ×, Undo,
// the clear of the day) and moves the clock forwards, backwards and across days.
//
// One live app takes a run of inputs, as a window's session goes on from one gesture to the
// next: faults that need what earlier gestures left behind are reached (a line added and the
// day cleared in one tick, then a removal), and the diary scene, which costs far more to build
// than an input costs to run, is not built again for each. When the app quits, the next input
// goes to a restarted app, with the class-wide values of a fresh start, on the store the
// quitting app left, so what it stored is restored as at a real start. A session, an empty
// store and a fresh app, starts at the first input and after kInputsPerApp inputs. With
// PD_FUZZ_SESSION naming a folder, the inputs of the current session are kept there (0000,
// 0001, ...), each written before it runs: running the fuzzer on that folder's files in order
// replays the session that led to a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_scenes.h"
#include "app/app_store_schema.h"
#include "diary/calculator.h"
#include "diary/line_protein_table.h"
#include "history/calendar_day.h"
#include "history/day_archive.h"
#include "platform/ads/scripted_ads.h"
#include "platform/clock/settable_wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/hit_tester.h"
#include "platform/input/input_router.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/ui/input_field.h"
#include "scene/beef_script.h"
#include "scene/input_field_manager.h"
#include "target/protein_intake.h"

namespace {

constexpr int kMostFrames = 200;    // of one input
constexpr int kInputsPerApp = 100;  // of one session

// Reads the input a byte at a time; past its end every read is 0.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  // A coordinate over a little more than `span`, so the edges and just beyond are reached.
  float Coordinate(float span) {
    const unsigned raw = Next() | (static_cast<unsigned>(Next()) << 8);
    return static_cast<float>(raw) / 65535.0f * span * 1.25f - span * 0.125f;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The buttons an input may press by name; a row of the past days is a child of historyList.
constexpr const char* kNamedButtons[] = {
    "History",  "historyList",   "HistoryBack", "HistoryDayBack", "RemoveLine", "Undo",
    "allmhden", "DailyProteins", "back",        "StartNewDay",    "KeepDay",    "FoodSelection"};

// The app's start scene on headless services, its input taken each frame as the window does,
// on a store opened from `image`: what the app before it left, or nothing.
class LiveApp {
 public:
  explicit LiveApp(const std::string& image)
      : prefs_(SqlitePreferenceStore::OpenImage(image, AppStoreSchema())) {
    Check(prefs_ != nullptr);
    std::string error;
    archive_ = DayArchive::Open(*prefs_, &error);
    lineProteins_ = std::make_unique<LineProteinTable>(*prefs_);
    clock_.Set(now_);
    strings_.Put("root", "UI", "String2", " DAILY PROTEINS:");
    Services& services = engine_.GetServices();
    services.prefs = prefs_.get();
    services.strings = &strings_;
    services.numbers = &numbers_;
    services.ads = &ads_;
    services.clock = &clock_;
    engine_.SetEndOfFrameHook([this] { prefs_->Commit(); });
    RegisterAppScenes(engine_.Scenes(), {"house-interstitial-1", "protein"},
                      {archive_.get(), lineProteins_.get()});
    engine_.SetBeginFrameHook([this] {
      ads_.BeginFrame();
      input_.BeginFrame();
      const GameObject* focused = input_.State().focused.Get();
      Check(!focused || focused->IsShown());
    });
    engine_.LoadSceneNow(kStartScene);
    engine_.RunFrame(Engine::kFixedStep);
  }

  bool HasQuit() const { return engine_.HasQuit(); }
  // The store as a file would hold it, for the app that starts after this one.
  std::string Image() const { return prefs_->Image(); }

  void Run(ByteReader& bytes) {
    frames_ = 0;
    while (!bytes.Done() && frames_ < kMostFrames && !HasQuit()) {
      Step(bytes);
    }
    // A field whose panel was never made was never typed into.
    for (InputField* field : engine_.FindComponents<InputField>()) {
      Check(field->Text().size() <= InputRouter::kMaxFieldBytes);
    }
  }

 private:
  using Kind = InputEvent::Kind;

  void Step(ByteReader& bytes) {
    const PointerMapping& mapping = input_.Mapping();
    switch (bytes.Next() % 14) {
      case 0:
      case 1:
      case 2: {
        static constexpr Kind kKinds[] = {Kind::PointerDown, Kind::PointerMove, Kind::PointerUp};
        const Kind kind = kKinds[bytes.Next() % 3];
        const float x = bytes.Coordinate(mapping.windowWidth);
        input_.Handle(InputEvent::Pointer(kind, x, bytes.Coordinate(mapping.windowHeight)));
        break;
      }
      case 3: {
        static constexpr Kind kKinds[] = {Kind::PointerDown, Kind::PointerMove, Kind::PointerUp};
        const Kind kind = kKinds[bytes.Next() % 3];
        const std::int64_t finger = bytes.Next() % 3;
        const float x = bytes.Coordinate(mapping.windowWidth);
        input_.Handle(InputEvent::Touch(kind, finger, x, bytes.Coordinate(mapping.windowHeight)));
        break;
      }
      case 4:
        ClickSomethingShown(bytes.Next());
        break;
      case 5: {
        const float x = bytes.Coordinate(mapping.windowWidth);
        const float y = bytes.Coordinate(mapping.windowHeight);
        input_.Handle(InputEvent::Wheel(x, y, static_cast<std::int8_t>(bytes.Next()) / 16.0f));
        break;
      }
      case 6:
      case 7: {
        static constexpr InputKey kKeys[] = {
            InputKey::Tab,    InputKey::Enter,  InputKey::Space,    InputKey::Backspace,
            InputKey::Delete, InputKey::Escape, InputKey::Paste,    InputKey::Up,
            InputKey::Down,   InputKey::PageUp, InputKey::PageDown, InputKey::Home,
            InputKey::End};
        const std::uint8_t code = bytes.Next();
        input_.Handle(InputEvent::Key(kKeys[code % std::size(kKeys)], (code & 0x80) != 0));
        break;
      }
      case 8: {
        std::string text;
        for (int length = bytes.Next() % 40; length > 0 && !bytes.Done(); --length) {
          text.push_back(static_cast<char>(bytes.Next()));
        }
        input_.Handle(InputEvent::Text(std::move(text)));
        break;
      }
      case 9:
        ++frames_;
        engine_.RunFrame(bytes.Next() / 255.0 * 0.1);
        break;
      case 10:
        Ads(bytes.Next());
        break;
      case 11:
        Resize(bytes);
        break;
      case 12:
        PressNamed(bytes.Next(), bytes.Next());
        break;
      case 13:
        MoveClock(bytes);
        break;
    }
  }

  // A click in the middle of a shown button of the newer screens, found by its name.
  void PressNamed(std::uint8_t name, std::uint8_t which) {
    const std::string wanted = kNamedButtons[name % std::size(kNamedButtons)];
    std::vector<GameObject*> found;
    for (GameObject* object : HitTester::Focusables(engine_)) {
      const GameObject* parent = object->Parent();
      if (object->Name() == wanted || (parent && parent->Name() == wanted)) {
        found.push_back(object);
      }
    }
    if (!found.empty()) {
      Click(*found[which % found.size()]);
    }
  }

  // The wall clock moved by up to 127 minutes, hours or days, forwards or backwards.
  void MoveClock(ByteReader& bytes) {
    static constexpr int kUnits[] = {1, 60, 24 * 60};
    const int unit = kUnits[bytes.Next() % std::size(kUnits)];
    const int step = static_cast<std::int8_t>(bytes.Next()) * unit;
    const long long minute = static_cast<long long>(CalendarDay::Of(now_)) * 24 * 60 +
                             now_.hour * 60 + now_.minute + step;
    const long long day = minute >= 0 ? minute / (24 * 60) : (minute - 24 * 60 + 1) / (24 * 60);
    LocalDateTime moved = CalendarDay::Midnight(static_cast<int>(day));
    moved.hour = static_cast<int>((minute - day * 24 * 60) / 60);
    moved.minute = static_cast<int>((minute - day * 24 * 60) % 60);
    // Within the years a stored date may have.
    if (moved.Valid()) {
      now_ = moved;
      clock_.Set(now_);
    }
  }

  // Random points seldom meet a small button, so this reaches deep screens quickly: a click
  // in the middle of one of the shown buttons and fields.
  void ClickSomethingShown(std::uint8_t which) {
    const std::vector<GameObject*> shown = HitTester::Focusables(engine_);
    if (shown.empty()) {
      return;
    }
    Click(*shown[which % shown.size()]);
  }

  void Click(const GameObject& object) {
    const PointerMapping& mapping = input_.Mapping();
    const float x = mapping.ToWindowX(object.Position().x + object.Size().width / 2);
    const float y = mapping.ToWindowY(object.Position().y + object.Size().height / 2);
    input_.Handle(InputEvent::Pointer(Kind::PointerDown, x, y));
    input_.Handle(InputEvent::Pointer(Kind::PointerUp, x, y));
  }

  void Ads(std::uint8_t what) {
    switch (what % 4) {
      case 0:
      case 1:
        ads_.CompleteOldestLoad(what % 4 == 0);
        break;
      case 2:
        ads_.RaiseClosed();
        break;
      case 3:
        ads_.RaiseShowFailed();
        break;
    }
  }

  // A window of another size and density, as the user resizes it or moves it between screens.
  void Resize(ByteReader& bytes) {
    PointerMapping mapping;
    mapping.windowWidth = 100 + bytes.Next() * 4;
    mapping.windowHeight = 100 + bytes.Next() * 4;
    mapping.pixelsPerPoint = 1 + bytes.Next() % 3;
    mapping.transform =
        CanvasTransform(static_cast<int>(mapping.windowWidth * mapping.pixelsPerPoint),
                        static_cast<int>(mapping.windowHeight * mapping.pixelsPerPoint));
    input_.SetMapping(mapping);
  }

  std::unique_ptr<SqlitePreferenceStore> prefs_;
  // After the store, so they go before it.
  std::unique_ptr<DayArchive> archive_;
  std::unique_ptr<LineProteinTable> lineProteins_;
  LocalDateTime now_{2026, 3, 1, 8, 0, 0};
  SettableWallClock clock_;
  MemoryStringTables strings_;
  LocaleNumbers numbers_{"en"};
  ScriptedAds ads_;
  Engine engine_;  // after the services, so it goes before them
  InputRouter input_{engine_, &ads_};
  int frames_ = 0;  // run for the current input
};

// The class-wide values of a fresh start: they outlive an app, and each app of the run starts
// as the program does. (DontDestroy's record of the kept object is a reference, which counts
// as absent once the app that made it is gone.)
void FreshClassValues() {
  calculator::ResetClassValues();
  ProteinIntake::ResetClassValues();
  InputFieldManager::ResetClassValues();
  beefScript::ResetClassValues();
}

// The inputs of the current session, in PD_FUZZ_SESSION's folder when it is set.
class Session {
 public:
  Session() {
    const char* folder = std::getenv("PD_FUZZ_SESSION");
    if (!folder) {
      return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::fprintf(stderr, "the session's inputs cannot be kept in %s: %s\n", folder,
                   error.message().c_str());
      return;
    }
    folder_ = folder;
  }
  void Restart() {
    std::error_code ignored;
    for (; taken_ > 0; --taken_) {
      std::filesystem::remove(NameOf(taken_ - 1), ignored);
    }
  }
  void Keep(const std::uint8_t* data, std::size_t size) {
    if (!folder_.empty()) {
      std::ofstream(NameOf(taken_++), std::ios::binary)
          .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
  }

 private:
  std::filesystem::path NameOf(int input) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", input);
    return folder_ / name;
  }
  std::filesystem::path folder_;
  int taken_ = 0;
};

}  // namespace

// The app outlives each input, so what one input allocates and keeps is the session's state,
// not a leak; leaks still show when the process ends.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> arguments(*argv, *argv + *argc);
  static char noLeakChecks[] = "-detect_leaks=0";
  arguments.insert(arguments.begin() + 1, noLeakChecks);
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string stored;  // the session's store, as the app before left it
  static std::unique_ptr<LiveApp> app;
  static Session session;
  static int inputs = 0;
  Log::SetSink(nullptr);
  const bool newSession = !app || inputs == kInputsPerApp;
  if (newSession) {
    session.Restart();
    inputs = 0;
  }
  // Kept before the app restarts: a restart reads what the session stored, so a fault in it
  // replays only with the input that came next.
  ++inputs;
  session.Keep(data, size);
  if (newSession || app->HasQuit()) {
    stored = newSession || !app ? std::string() : app->Image();
    app.reset();
    FreshClassValues();
    app = std::make_unique<LiveApp>(stored);
  }
  ByteReader bytes(data, size);
  app->Run(bytes);
  return 0;
}
