/*
 * Checks that an ad request keeps a repeated keyword once, returns diet before protein although it
 * was added later, and logs an empty keyword instead of keeping it.
 */
#include "platform/ads/ad_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/log_capture.h"

using ::testing::ElementsAre;

TEST(AdRequestTest, KeepsEachKeywordOnceAndRefusesEmptyOnes) {
  LogCapture log;
  AdRequest request;
  request.AddKeyword("protein").AddKeyword("diet").AddKeyword("protein").AddKeyword("");

  EXPECT_THAT(request.Keywords(), ElementsAre("diet", "protein"));
  EXPECT_THAT(log.Lines(), ElementsAre("error: ads: an empty targeting keyword was ignored"));
}
