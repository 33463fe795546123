// The history's figures by date: dates as day counts, the index of past days by date, and the
// averages and the streak over a hand-made set of days with gaps, a day over target, two
// records on one date, damaged totals and targets, and the day in progress.
#include "history/history_stats.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "history/calendar_day.h"
#include "history/date_index.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

int Day(const char* iso) {
  return CalendarDay::Of(*LocalDateTime::FromIso(iso));
}

DaySummary Past(std::int64_t id, const char* started, float total, std::optional<float> target) {
  DaySummary day;
  day.id = id;
  day.started = *LocalDateTime::FromIso(started);
  day.cleared = *day.started;
  day.cleared.hour = 23;
  day.total = total;
  day.target = target;
  return day;
}

TEST(CalendarDayTest, CountsDaysAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(Day("1970-01-01T00:00"), 0);
  EXPECT_EQ(Day("1970-01-02T23:59"), 1);
  EXPECT_EQ(Day("1969-12-31T12:00"), -1);
  EXPECT_EQ(Day("2024-03-01T00:00") - Day("2024-02-28T00:00"), 2);
  EXPECT_EQ(Day("2026-01-01T00:00") - Day("2025-12-31T23:59"), 1);
  // Far in the past and in the future, on the proleptic calendar.
  EXPECT_EQ(Day("0001-01-01T00:00"), -719162);
  EXPECT_EQ(CalendarDay::Midnight(Day("9999-12-31T18:00")).ToIso(), "9999-12-31T00:00:00");
  EXPECT_EQ(CalendarDay::Midnight(Day("2026-02-28T08:00") + 1).ToIso(), "2026-03-01T00:00:00");
}

TEST(DateIndexTest, KeepsRecordsByDateAndWithinADateInClearOrder) {
  // Cleared in this order, but the dates they stand for are not in that order (a clock set
  // back between them).
  const std::vector<DaySummary> days = {Past(1, "2026-03-05T08:00", 10, std::nullopt),
                                        Past(2, "2026-03-03T08:00", 20, std::nullopt),
                                        Past(3, "2026-03-05T12:00", 30, std::nullopt)};
  DateIndex index(days);
  ASSERT_EQ(index.Between(Day("2026-03-05T00:00"), Day("2026-03-05T00:00")).size(), 2u);
  EXPECT_EQ(index.Between(Day("2026-03-05T00:00"), Day("2026-03-05T00:00"))[0].id, 1);
  EXPECT_EQ(index.Between(Day("2026-03-01T00:00"), Day("2026-03-04T00:00")).size(), 1u);
  EXPECT_TRUE(index.Between(Day("2026-03-06T00:00"), Day("2026-03-09T00:00")).empty());

  index.Add(Past(4, "2026-03-05T20:00", 40, std::nullopt));
  index.Add(Past(5, "2026-03-04T20:00", 50, std::nullopt));
  const auto fifth = index.Between(Day("2026-03-05T00:00"), Day("2026-03-05T00:00"));
  ASSERT_EQ(fifth.size(), 3u);
  EXPECT_EQ(fifth[2].id, 4);
  index.Remove(1);
  EXPECT_EQ(index.Between(Day("2026-03-05T00:00"), Day("2026-03-05T00:00"))[0].id, 3);
  EXPECT_EQ(index.Size(), 4u);
}

// Two weeks of days against a target of 100, ending today (Mar 20): a gap on Mar 12 and 13,
// two records on Mar 15 that reach the target only together, a day over target, a damaged
// total and a damaged target.
class HistoryStatsTest : public ::testing::Test {
 protected:
  HistoryStatsTest()
      : index_(std::vector<DaySummary>{
            Past(1, "2026-03-10T08:00", 120, 100),        // over target
            Past(2, "2026-03-11T08:00", 100, 100),        // exactly at it
            Past(3, "2026-03-14T08:00", 90, 100),         // short of it
            Past(4, "2026-03-15T08:00", 60, 100),         // Mar 15: 60 + 45 together
            Past(5, "2026-03-15T19:00", 45, 110),         //   reach the newer target, 110
            Past(6, "2026-03-16T08:00", kNaN, 100),       // a total that is not a number
            Past(7, "2026-03-17T08:00", 130, kInfinity),  // no target in range
            Past(8, "2026-03-18T08:00", 101, 100),
            Past(9, "2026-03-19T08:00", -5, 100),  // a total below zero is damage
            Past(10, "2026-03-19T21:00", 150, 100),
            Past(11, "2026-02-01T08:00", 1e9f, 100),  // out of range, and long ago
        }) {}

  HistoryStats Stats(std::optional<DateIndex::Record> inProgress) const {
    return HistoryStats(index_, inProgress, today_);
  }
  DateIndex::Record Today(float total, std::optional<float> target = 100.0f) const {
    return {today_, std::numeric_limits<std::int64_t>::max(), total, target};
  }

  DateIndex index_;
  int today_ = Day("2026-03-20T09:00");
};

TEST_F(HistoryStatsTest, ADateSumsItsRecordsAndTakesTheNewestTarget) {
  const HistoryStats stats = Stats(std::nullopt);
  const auto fifteenth = stats.On(Day("2026-03-15T00:00"));
  EXPECT_EQ(fifteenth.records, 2);
  EXPECT_EQ(fifteenth.total, 105);
  EXPECT_EQ(fifteenth.target, 110.0f);
  EXPECT_FALSE(fifteenth.Reached());
  // A damaged total is left out; a date with nothing else is not logged.
  const auto sixteenth = stats.On(Day("2026-03-16T00:00"));
  EXPECT_EQ(sixteenth.records, 1);
  EXPECT_FALSE(sixteenth.Logged());
  const auto nineteenth = stats.On(Day("2026-03-19T00:00"));
  EXPECT_EQ(nineteenth.counted, 1);
  EXPECT_EQ(nineteenth.total, 150);
  EXPECT_TRUE(nineteenth.Reached());
  // A target out of range leaves the date without one.
  EXPECT_FALSE(stats.On(Day("2026-03-17T00:00")).target);
  EXPECT_FALSE(stats.On(Day("2026-03-12T00:00")).Logged());
}

TEST_F(HistoryStatsTest, AveragesCountLoggedDatesOnlyAndLeaveDamageOut) {
  // Mar 14..20: 90, 105, (damage), 130, 101, 150, and today not yet logged.
  const HistoryStats stats = Stats(std::nullopt);
  EXPECT_DOUBLE_EQ(*stats.Average(7), (90.0 + 105 + 130 + 101 + 150) / 5);
  // Mar 10..20 within the last 30; the day of 1e9 g is long ago and damage anyway.
  EXPECT_DOUBLE_EQ(*stats.Average(30), (120.0 + 100 + 90 + 105 + 130 + 101 + 150) / 7);
  // Today counts once it holds something.
  EXPECT_DOUBLE_EQ(*Stats(Today(24)).Average(7), (90.0 + 105 + 130 + 101 + 150 + 24) / 6);
  // A week with no logged date has no average.
  EXPECT_FALSE(HistoryStats(index_, std::nullopt, Day("2026-04-20T00:00")).Average(7));
}

TEST_F(HistoryStatsTest, TheStreakEndsTodayOrYesterdayAndStopsAtAGapOrAMiss) {
  // Mar 18 and 19 reached; Mar 17 has no target in range, so the streak stops there.
  EXPECT_EQ(Stats(std::nullopt).Streak(), 2);
  EXPECT_EQ(Stats(Today(50)).Streak(), 2);  // today not yet reached: up to yesterday
  EXPECT_EQ(Stats(Today(100)).Streak(), 3);
  EXPECT_EQ(Stats(Today(150, std::nullopt)).Streak(), 2);
  // The day in progress began yesterday: it joins yesterday's total.
  DateIndex::Record yesterday = Today(0);
  yesterday.date = today_ - 1;
  EXPECT_EQ(Stats(yesterday).On(today_ - 1).total, 150);
  // Two days without a record break it; so does a date two days back without one.
  EXPECT_EQ(HistoryStats(index_, std::nullopt, Day("2026-03-21T00:00")).Streak(), 0);
  EXPECT_EQ(HistoryStats(index_, std::nullopt, Day("2026-03-11T00:00")).Streak(), 2);
  EXPECT_EQ(HistoryStats(index_, std::nullopt, Day("2026-03-13T00:00")).Streak(), 0);
}

TEST(HistoryStatsRangeTest, TotalsAndTargetsInRange) {
  EXPECT_TRUE(HistoryStats::TotalInRange(0));
  EXPECT_TRUE(HistoryStats::TotalInRange(HistoryStats::kMostGrams));
  EXPECT_FALSE(HistoryStats::TotalInRange(-0.001f));
  EXPECT_FALSE(HistoryStats::TotalInRange(kNaN));
  EXPECT_FALSE(HistoryStats::TotalInRange(3e38f));
  EXPECT_TRUE(HistoryStats::TargetInRange(0.5f));
  EXPECT_FALSE(HistoryStats::TargetInRange(0));
  EXPECT_FALSE(HistoryStats::TargetInRange(-10));
  EXPECT_FALSE(HistoryStats::TargetInRange(-kInfinity));
}

}  // namespace
