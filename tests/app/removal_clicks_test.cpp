// Clicks on a line's × as the window delivers them: a press belongs to the entry the button
// was drawn on, so a second click at the same place within the same frame (a double click that
// the frame took in one go) removes nothing more, while a click in a later frame meets the line
// that moved up there; one undo then puts back every line removed while the bar showed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "live_app_test.h"
#include "platform/input/input_router.h"

namespace {

class RemovalClicksTest : public LiveAppTest {
 protected:
  void Click(InputRouter& input, float x, float y) {
    input.Handle(InputEvent::Pointer(InputEvent::Kind::PointerDown, x, y));
    input.Handle(InputEvent::Pointer(InputEvent::Kind::PointerUp, x, y));
  }
};

TEST_F(RemovalClicksTest, ASecondClickInTheSameFrameRemovesNothingMore) {
  auto app = Start();
  ASSERT_NE(app, nullptr);
  std::string script;
  for (const char* amount : {"100", "200", "300"}) {
    script += std::string("press FoodSelection\npress CanvasMeat\npress CanvasPork\n") +
              "type porkinputField " + amount + "\npress CanvasPorkgr\nstep\npress back\n";
  }
  script += "press DailyProteins\nstep\nposition listItemFolder[0]/RemoveLine\n";
  const std::string placed = Play(*app, script);
  const std::string mark = "listItemFolder[0]/RemoveLine=";
  const auto at = placed.find(mark);
  ASSERT_NE(at, std::string::npos) << placed;
  std::istringstream position(placed.substr(at + mark.size()));
  float left = 0;
  float top = 0;
  position >> left >> top;
  // The middle of the 44-point button; the window here is the canvas's own size.
  InputRouter input(app->GetEngine(), &app->Ads());
  const float x = input.Mapping().ToWindowX(left + 22);
  const float y = input.Mapping().ToWindowY(top + 22);

  Click(input, x, y);
  Click(input, x, y);
  EXPECT_EQ(Play(*app, "step\nchildren listItemFolder\npref Count\n"),
            "listItemFolder[0]=200gr of Pork=54gr of proteins\n"
            "listItemFolder[1]=300gr of Pork=81gr of proteins\n"
            "Count=2\n");
  Click(input, x, y);
  EXPECT_EQ(Play(*app,
                 "step\nchildren listItemFolder\npress Undo\nstep\nchildren listItemFolder\n"
                 "pref NumberOfProteins\n"),
            "listItemFolder[0]=300gr of Pork=81gr of proteins\n"
            "listItemFolder[0]=100gr of Pork=27gr of proteins\n"
            "listItemFolder[1]=200gr of Pork=54gr of proteins\n"
            "listItemFolder[2]=300gr of Pork=81gr of proteins\n"
            "NumberOfProteins=162\n");
}

}  // namespace
