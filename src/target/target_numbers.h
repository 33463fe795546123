// The locale numbers the target's components show and read: the engine's service, or English
// when a program runs without one, so a missing service never stops a display.
#pragma once

class Engine;
class LocaleNumbers;

const LocaleNumbers& TargetNumbers(Engine& engine);
