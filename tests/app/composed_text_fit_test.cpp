// The texts the screens compose from numbers and dates fit their boxes whole in every
// language with the widest values they take: the sliding number during its slide, the
// target's progress under the ring, the offer of a new day, the day's date, the history's
// figures. And every bar's button shows its word at the normal size, never shrunk.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "app/screen_texts.h"
#include "history/history_format.h"
#include "history/target_progress.h"
#include "platform/ads/scripted_ads.h"
#include "platform/engine/engine.h"
#include "platform/l10n/icu_string_tables.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/memory_preference_store.h"
#include "platform/render/font_library.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/widget_painter.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace {

// Runs each test once per language on the app's real start scene. A test composes the widest
// texts, puts them into the scene's own labels and asks the painter how it would lay them out, so
// the box sizes and fonts are those of the screen and no picture has to be compared.
class ComposedTextFitTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("PD_BINARY_DIR");
    // The string tables are read from below this directory, so the tests fail at once when the
    // variable is not set. This is done in SetUp because a fatal assertion cannot be used in a
    // constructor.
    ASSERT_NE(binary, nullptr);
    language_ = GetParam();
    strings_ = std::make_unique<IcuStringTables>(std::string(binary) + "/bin/l10n/", language_);
    numbers_ = std::make_unique<LocaleNumbers>(language_);
    Services& services = engine_.GetServices();
    // The services are plain pointers to members of this fixture, and they are set before the
    // scene is loaded and runs its first frame.
    services.prefs = &prefs_;
    services.strings = strings_.get();
    services.numbers = numbers_.get();
    services.ads = &ads_;
    RegisterAppScenes(engine_.Scenes(), {"unit", "keyword"});
    engine_.LoadSceneNow(kStartScene);
    engine_.RunFrame(Engine::kFixedStep);
    // The surface has the canvas's own size, so one canvas unit is one pixel and a laid out pixel
    // size can be compared directly with a label's font size.
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888));
    software_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    ASSERT_NE(software_, nullptr);
    painter_ = std::make_unique<WidgetPainter>(software_.get(), FontLibrary::Shared());
    painter_->BeginFrame(CanvasTransform(360, 640), 0);
  }

  // Lays out `text` in the label named `name` as it is drawn.
  TextLines LayOut(GameObject& object, const std::string& text) {
    // A function that returns a value cannot use ASSERT, so a missing label is reported and empty
    // lines are returned.
    Label* label = object.GetComponent<Label>();
    EXPECT_NE(label, nullptr) << object.Name();
    if (!label) {
      return {};
    }
    label->SetText(text);
    // Only the size of the box matters for the fit, so it is placed at the origin.
    const CanvasRect box{0, 0, object.Size().width, object.Size().height};
    return painter_->LabelLines(*label, box, object.GetComponent<Button>());
  }

  void ExpectWhole(const std::string& name, const std::vector<std::string>& texts,
                   bool atNormalSize = false) {
    GameObject* object = engine_.Find(name);
    ASSERT_NE(object, nullptr) << name;
    // The size is truncated to an int below because the painter works in whole pixels. Without
    // atNormalSize a text may be drawn smaller, as long as it is not shortened.
    const float normal = object->GetComponent<Label>()->fontSize;
    for (const std::string& text : texts) {
      const TextLines laid = LayOut(*object, text);
      EXPECT_FALSE(laid.shortened) << language_ << ": " << name << " \"" << text << "\"";
      if (atNormalSize) {
        EXPECT_EQ(laid.pixelSize, static_cast<int>(normal))
            << language_ << ": " << name << " \"" << text << "\" is drawn smaller";
      }
    }
  }

  std::string Text(const char* key) { return ScreenText(engine_, key); }

  std::string language_;
  Engine engine_;
  MemoryPreferenceStore prefs_;
  std::unique_ptr<IcuStringTables> strings_;
  std::unique_ptr<LocaleNumbers> numbers_;
  ScriptedAds ads_;
  // Members are destroyed from the last to the first: the painter goes before the renderer it
  // uses, and the renderer before the surface it draws into.
  SurfacePtr surface_;
  RendererPtr software_;
  std::unique_ptr<WidgetPainter> painter_;
};

TEST_P(ComposedTextFitTest, TheSlidingNumberFitsItsWidestValueAtItsSize) {
  // Seven significant digits with a point, a sign, or the exponent form, and the closing word.
  std::vector<std::string> values;
  // Only the number's format changes with the language; the word after it is the same in all of
  // them.
  for (const float number : {74.17112f, -8888.888f, 888888.8f, 8.888888e7f}) {
    values.push_back(numbers_->Format(number) + " Grams");
  }
  ExpectWhole("numberText", values, true);
}

TEST_P(ComposedTextFitTest, TheTargetsProgressFitsUnderTheRing) {
  auto* progress = engine_.Find("targetProgress")->GetComponent<TargetProgress>();
  ASSERT_NE(progress, nullptr);
  // TextFor is asked directly, so nothing has to be stored first. The cases are a wide second
  // value, a wide first value and no second value.
  ExpectWhole("targetProgress", {progress->TextFor(0, 8888.8f), progress->TextFor(9999.9f, 0.1f),
                                 progress->TextFor(0, std::nullopt)});
}

TEST_P(ComposedTextFitTest, DatesFitTheNewDaysOfferAndTheDiary) {
  const HistoryFormat format(language_);
  std::vector<std::string> offers;
  std::vector<std::string> dates;
  // Every month and weekday, on the widest day numbers.
  for (int month = 1; month <= 12; ++month) {
    // Seven days in a row cover every weekday, and 28 exists in February too, so this gives 12 * 7
    // = 84 valid dates.
    for (int day = 22; day <= 28; ++day) {
      const LocalDateTime date{2026, month, day, 12, 0, 0};
      dates.push_back(format.Date(date, "MMMEd"));
      offers.push_back(HistoryFormat::Fill(Text("newDayMessage"), {dates.back()}));
    }
  }
  ExpectWhole("newDayBarMessage", offers);
  ExpectWhole("diaryDate", dates, true);
}

TEST_P(ComposedTextFitTest, TheHistorysFiguresFit) {
  const HistoryFormat format(language_);
  const std::string grams = HistoryFormat::Fill(Text("historyTotalOnly"), {format.Grams(888.8f)});
  const std::string streak = HistoryFormat::Fill(Text("historyStreakOther"), {"888"});
  // The outer text is filled with texts already filled themselves, so the widest figures stand in
  // all three places at once.
  ExpectWhole("historyStats", {HistoryFormat::Fill(Text("historyStats"), {grams, grams, streak})});
  ExpectWhole("historyAverageText",
              {HistoryFormat::Fill(Text("historyAverageLine"), {format.Grams(8888.8f)})}, true);
  ExpectWhole("historyChartToday", {Text("historyTodayCaption")}, true);
  ExpectWhole("dayRelogBarMessage", {HistoryFormat::Fill(Text("relogAddedOne"), {"1"}),
                                     HistoryFormat::Fill(Text("relogAddedOther"), {"888"})});
}

TEST_P(ComposedTextFitTest, EveryBarsButtonShowsItsWordAtTheNormalSize) {
  int buttons = 0;
  engine_.ForEachObject(Build::Waiting, [&](GameObject& object) {
    const Button* button = object.GetComponent<Button>();
    const GameObject* bar = object.Parent();
    // Bars are recognised by the end of their object's name alone, and only their direct children
    // are looked at. A bar with another ending would not be checked.
    if (!button || !bar || !bar->Name().ends_with("Bar")) {
      return;
    }
    const Label* label = object.GetComponent<Label>();
    const CanvasRect box{0, 0, object.Size().width, object.Size().height};
    // The word already on the button is measured, not a composed one, and the Label must sit on
    // the same object as the Button.
    const TextLines laid = painter_->LabelLines(*label, box, button);
    EXPECT_EQ(laid.pixelSize, static_cast<int>(label->fontSize))
        << language_ << ": " << bar->Name() << "/" << object.Name() << " \"" << label->Text()
        << "\" is drawn smaller";
    EXPECT_FALSE(laid.shortened) << language_ << ": " << object.Name();
    ++buttons;
  });
  // Without this floor the test would pass when no object matched.
  EXPECT_GE(buttons, 4) << "the bars were not built";
}

INSTANTIATE_TEST_SUITE_P(Languages, ComposedTextFitTest,
                         ::testing::Values("en", "el", "de", "fr", "es", "it", "pt"));

}  // namespace
