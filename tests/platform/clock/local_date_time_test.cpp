// The wall-clock time's text form: what reads, what is refused, and the order it sorts in.
#include "platform/clock/local_date_time.h"

#include <gtest/gtest.h>

#include "platform/clock/settable_wall_clock.h"

namespace {

TEST(LocalDateTimeTest, ReadsAndWritesTheIsoForm) {
  const auto time = LocalDateTime::FromIso("2026-03-01T08:30");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->ToIso(), "2026-03-01T08:30:00");
  EXPECT_EQ(LocalDateTime::FromIso("2024-02-29T23:59:59")->ToIso(), "2024-02-29T23:59:59");
  EXPECT_LT(*LocalDateTime::FromIso("2026-03-01T08:30"),
            *LocalDateTime::FromIso("2026-03-01T08:31"));
  EXPECT_LT(*LocalDateTime::FromIso("2025-12-31T23:59"),
            *LocalDateTime::FromIso("2026-01-01T00:00"));
}

TEST(LocalDateTimeTest, RefusesTextThatIsNoRealMoment) {
  for (const char* text :
       {"", "2026-03-01", "2026-03-01 08:30", "2026-3-01T08:30", "2026-02-29T08:30",
        "2026-13-01T08:30", "2026-00-10T08:30", "2026-04-31T08:30", "2026-03-01T24:00",
        "2026-03-01T08:60", "2026-03-01T08:30:60", "0000-01-01T00:00", "2026-03-01T08:3x",
        "+026-03-01T08:30", "2026-03-01T08:30:00Z"}) {
    EXPECT_FALSE(LocalDateTime::FromIso(text)) << text;
  }
}

TEST(LocalDateTimeTest, ASetClockStaysWhereItWasSet) {
  SettableWallClock clock;
  const LocalDateTime real = clock.Now();
  EXPECT_TRUE(real.Valid());
  clock.Set(*LocalDateTime::FromIso("2026-03-01T08:30"));
  EXPECT_EQ(clock.Now().ToIso(), "2026-03-01T08:30:00");
  EXPECT_EQ(clock.Now().ToIso(), "2026-03-01T08:30:00");
  clock.Advance(3600);
  EXPECT_EQ(clock.Now().ToIso(), "2026-03-01T08:30:00");
}

TEST(LocalDateTimeTest, ARunningClockMovesOnByTheTimeItIsTold) {
  SettableWallClock clock;
  clock.Set(*LocalDateTime::FromIso("2026-02-28T23:59:30"), true);
  clock.Advance(0.4);
  clock.Advance(0.4);
  EXPECT_EQ(clock.Now().ToIso(), "2026-02-28T23:59:30");  // not yet a whole second
  clock.Advance(29.2);
  EXPECT_EQ(clock.Now().ToIso(), "2026-03-01T00:00:00");
  clock.Advance(-5);  // time never runs back
  clock.Advance(86400.0 * 366);
  EXPECT_EQ(clock.Now().ToIso(), "2027-03-02T00:00:00");
  // Set again, it starts from the new time; set without running, it stays.
  clock.Set(*LocalDateTime::FromIso("2026-12-31T23:00"));
  clock.Advance(7200);
  EXPECT_EQ(clock.Now().ToIso(), "2026-12-31T23:00:00");
  // It goes no further than the calendar does.
  clock.Set(*LocalDateTime::FromIso("9999-12-31T23:59"), true);
  clock.Advance(1e300);
  EXPECT_EQ(clock.Now().ToIso(), "9999-12-31T23:59:59");
}

}  // namespace
