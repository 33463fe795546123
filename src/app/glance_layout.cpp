/*
 * Adds three parts to a diary scene that already exists: the progress towards the target, the
 * offer of a new day and the date under the title. BuildGlanceLayout runs one builder for each; a
 * builder adds a component, makes the label or bar it needs or takes one from DiaryLayout, and
 * stores the archive and texts in the component's fields. The controller, the first canvas and the
 * date label must therefore be made before the call. A DiaryCorrections component has to be on the
 * controller by then too, or the new day's offer gets no lastLineAdded function.
 */
#include "app/glance_layout.h"

#include "app/message_bar.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/diary_corrections.h"
#include "diary/diary_date.h"
#include "diary/new_day_bar.h"
#include "history/target_progress.h"

namespace {

constexpr float kPadding = 12;
constexpr float kAnswerHeight = 44;

void BuildTargetProgress(Engine& engine, GameObject* mainPanel, DayArchive* archive) {
  Label* label = layout::MakeLabel(engine, mainPanel, "targetProgress", areas::kMainTargetProgress,
                                   "", theme::kBody, TextAlign::Center);
  label->bold = true;
  label->color = theme::kAccent;
  label->minFontSize = theme::kCaption;
  auto* progress = label->GetGameObject().AddComponent<TargetProgress>();
  progress->archive = archive;
  // The address is stored, not the value of this moment, so what changes there later can be read
  // through it.
  progress->total = &calculator::Ck1;
  progress->texts = {ScreenText(engine, "targetToGo"), ScreenText(engine, "targetReached"),
                     ScreenText(engine, "targetNone")};
  progress->targetProgress = label;
}

void BuildNewDayBar(Engine& engine, const DiaryLayout& diary, DayArchive* archive) {
  const Rect rect = areas::kMainNewDayBar;
  const float inner = rect.width - 2 * kPadding;
  // The answers at the bottom and the message above them, as tight as two lines allow, so
  // that the ring's own text stays in sight below the bar.
  const float answersY = rect.height - kPadding / 2 - kAnswerHeight;
  // With a padding of 12 the answers start 50 above the bar's bottom edge (44 of height and 6 of
  // margin), and the message fills the room from 4 below the top down to them.
  const MessageBar made =
      MakeMessageBar(engine, diary.firstCanvas, "newDayBar", rect,
                     {kPadding, kPadding / 3, inner, answersY - kPadding / 3}, "");
  auto* offer = diary.controller->GetGameObject().AddComponent<NewDayBar>();
  offer->archive = archive;
  offer->diary = diary.controller;
  offer->newDayBar = made.bar;
  offer->newDayMessage = made.message;
  offer->message = ScreenText(engine, "newDayMessage");
  if (auto* corrections = diary.controller->GetGameObject().GetComponent<DiaryCorrections>()) {
    Ref<DiaryCorrections> known{"corrections"};
    known = corrections;
    // The last line's details alone, read again only when the day's lines change.
    struct Asked {
      std::size_t lines = 0;
      std::string last;
      std::optional<LocalDateTime> added;
    };
    Ref<calculator> controller{"diary"};
    controller = diary.controller;
    // Mutable because the remembered answer lives inside the function itself and is replaced
    // between calls.
    offer->lastLineAdded = [known, controller, asked = std::optional<Asked>()]() mutable {
      const DiaryLines& lines = controller->phraseList;
      if (lines.empty()) {
        return std::optional<LocalDateTime>();
      }
      // The number of lines and the text of the last one serve as the key. While both are the same
      // the remembered time is returned, even when it is empty because the line has no details.
      if (!asked || asked->lines != lines.size() || asked->last != lines.back()) {
        // The subtraction cannot wrap round, since an empty list has returned above.
        const std::optional<LineDetails> details = known->DetailsOf(lines.size() - 1);
        asked = Asked{lines.size(), lines.back(),
                      details ? std::optional<LocalDateTime>(details->added) : std::nullopt};
      }
      return asked->added;
    };
  }
  // Keeping the day on the left, the new day, the way forward, on the right.
  const float half = (inner - theme::kGap) / 2;
  layout::MakeBoundButton(engine, made.bar, offer, "KeepDay",
                          {kPadding, answersY, half, kAnswerHeight},
                          ScreenText(engine, "newDayKeep"), ButtonStyle::Secondary);
  layout::MakeBoundButton(engine, made.bar, offer, "StartNewDay",
                          {kPadding + half + theme::kGap, answersY, half, kAnswerHeight},
                          ScreenText(engine, "newDayStart"), ButtonStyle::Primary);
}

void BuildDiaryDate(Engine& engine, const DiaryLayout& diary, DayArchive* archive) {
  auto* date = diary.diaryDate->GetGameObject().AddComponent<DiaryDate>();
  date->archive = archive;
  date->today = ScreenText(engine, "historyTodayCaption");
  date->diary = diary.controller;
  date->diaryDate = diary.diaryDate;
}

}  // namespace

void BuildGlanceLayout(Engine& engine, const DiaryLayout& diary, DayArchive* archive) {
  BuildTargetProgress(engine, diary.firstCanvas, archive);
  BuildNewDayBar(engine, diary, archive);
  BuildDiaryDate(engine, diary, archive);
}
