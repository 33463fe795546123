// The protein target's part of the diary scene: the button on the main panel that opens the
// questionnaire, the questionnaire's six top-level panels (sex, age, weight, activity, goal,
// result) with the two animated target displays on the result panel, and the progress ring
// on the main panel, which follows the day's total at `dayTotal`.
#pragma once

#include "platform/engine/engine.h"

void BuildTargetLayout(Engine& engine, GameObject* mainPanel, const float* dayTotal);
