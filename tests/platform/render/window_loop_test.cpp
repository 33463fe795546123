#include "platform/render/window_loop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "platform/input/screen_scene.h"

using namespace screen_scene;

namespace {

std::string FindProgram(const std::string& name) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  std::string directory;
  while (std::getline(path, directory, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / name;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

// An X server of its own on a free display, for the life of the test suite. The display is
// ready once the server's socket exists; a number another server holds makes Xvfb exit, and
// the next number is tried.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
      why_ = "Xvfb is not installed";
      return;
    }
    const int first = 100 + static_cast<int>(::getpid() % 400);
    for (int number = first; number < first + 20 && display_.empty(); ++number) {
      Start(xvfb, number);
    }
    if (display_.empty()) {
      why_ = "Xvfb did not start";
    }
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  const std::string& Display() const { return display_; }
  const std::string& WhyNot() const { return why_; }

 private:
  void Start(const std::string& xvfb, int number) {
    const std::string display = ":" + std::to_string(number);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists(socket)) {
      return;  // another server's display
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, STDOUT_FILENO);
      ::dup2(devnull, STDERR_FILENO);
      ::execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "800x900x24", "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid < 0) {
      return;
    }
    // Up to 20 s for a loaded machine; a server that exits has lost the number to another.
    for (int waited = 0; waited < 400; ++waited) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) {
        return;
      }
      if (std::filesystem::exists(socket)) {
        pid_ = pid;
        display_ = display;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }

  pid_t pid_ = -1;
  std::string display_;
  std::string why_;
};

// Pushes synthetic input from inside the running loop: a click on the centre of `target` at
// frame 3, or a window close; and gives up after a few seconds so a broken loop cannot hang.
class InputScript : public Component {
 public:
  WindowLoop* window = nullptr;
  GameObject* target = nullptr;
  bool closeWindow = false;
  int frames = 0;

  void Update(float /*deltaTime*/) override {
    ++frames;
    if (frames == 3) {
      closeWindow ? PushClose() : PushClick();
    }
    if (frames > 600) {
      GetEngine().RequestQuit();
    }
  }

 private:
  void PushClick() {
    const Vector3 at = target->Position();
    const SDL_Point point =
        window->CanvasToWindow(at.x + target->Size().width / 2, at.y + target->Size().height / 2);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.windowID = window->WindowId();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = point.x;
      event.button.y = point.y;
      SDL_PushEvent(&event);
    }
  }
  void PushClose() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
};

class QuitWatch : public Component {
 public:
  bool* quitCalled = nullptr;
  void OnApplicationQuit() override { *quitCalled = true; }
};

class WindowLoopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = new VirtualDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (display_->Display().empty()) {
      GTEST_SKIP() << display_->WhyNot();
    }
    ::setenv("DISPLAY", display_->Display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
  }

  // Runs the window on a panel with one button until the engine quits.
  void RunScene(bool closeWindow) {
    WindowLoop window;
    std::string error;
    // A freshly started X server on a loaded machine may refuse the first connection.
    bool open = false;
    for (int attempt = 0; attempt < 10 && !open; ++attempt) {
      open = window.Open(WindowLoop::Options{}, &error);
      if (!open) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    }
    ASSERT_TRUE(open) << error;
    GameObject* panel = MakePanel(engine_, "panel");
    Button* button = MakeButton(engine_, panel, "go", {100, 300, 160, 48}, &presses_);
    button->Bind("go", [this] {
      ++presses_;
      engine_.RequestQuit();
    });
    auto* script = panel->AddComponent<InputScript>();
    script->window = &window;
    script->target = &button->GetGameObject();
    script->closeWindow = closeWindow;
    panel->AddComponent<QuitWatch>()->quitCalled = &quitCalled_;
    window.Run(engine_, nullptr);
    framesRun_ = static_cast<int>(engine_.FrameCount());
  }

  static VirtualDisplay* display_;
  Engine engine_;
  int presses_ = 0;
  bool quitCalled_ = false;
  int framesRun_ = 0;
};

VirtualDisplay* WindowLoopTest::display_ = nullptr;

TEST_F(WindowLoopTest, ClickOnAButtonRunsItsHandlerAndTheAppQuitsInOrder) {
  RunScene(false);
  EXPECT_EQ(presses_, 1);
  EXPECT_TRUE(quitCalled_);
  EXPECT_TRUE(engine_.HasQuit());
  EXPECT_LT(framesRun_, 600);
}

TEST_F(WindowLoopTest, ClosingTheWindowIsAnOrderlyQuit) {
  RunScene(true);
  EXPECT_EQ(presses_, 0);
  EXPECT_TRUE(quitCalled_);
  EXPECT_TRUE(engine_.HasQuit());
  EXPECT_LT(framesRun_, 600);
}

}  // namespace
