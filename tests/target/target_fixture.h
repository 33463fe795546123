// An engine with English numbers for the target's components, with their class-wide values
// back at launch state around every test and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/log_capture.h"
#include "platform/engine/engine.h"
#include "platform/numbers/locale_numbers.h"
#include "target/protein_intake.h"

class TargetFixture : public ::testing::Test {
 protected:
  // Class-wide values outlive a component; every test starts from a fresh app's values.
  TargetFixture() {
    ProteinIntake::ResetClassValues();
    engine.GetServices().numbers = &numbers;
  }
  ~TargetFixture() override { ProteinIntake::ResetClassValues(); }

  void Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
      engine.RunFrame(seconds);
    }
  }

  bool Logged(const std::string& line) const {
    const auto lines = log.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  LogCapture log;
  LocaleNumbers numbers{"en"};
  Engine engine;
};
