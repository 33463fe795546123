// A test whose log lines go nowhere; the previous sink is back after it.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/log/log.h"

class QuietLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Log::SetSink([](LogLevel, std::string_view) {});
  }
  void TearDown() override { Log::SetSink(previous_); }

 private:
  Log::Sink previous_;
};
