// NumberCounter: a label that counts to each new value in timed steps. Writing `value` stops
// the count started before and starts a new one from the value stored last (not from the
// number on the label), one step at once and one per 1/CountFPS seconds, each step moving
// |N - S| / (CountFPS x Duration), so a count lasts about Duration seconds whatever the
// distance. A count whose settings or values cannot make a finite, positive step shows the
// new value at once instead. NumberFormat "N" shows the locale's two-decimal grouped form;
// any other format text shows the default number form.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/ref.h"
#include "platform/ui/label.h"

class Engine;

class NumberCounter : public Component {
 public:
  Ref<Label> Text{"Text"};
  float CountFPS = 30;
  float Duration = 1;
  std::string NumberFormat = "N";

  float value() const { return _value; }
  // Starts the count toward `newValue` from the stored value, then stores `newValue`.
  void value(float newValue);

  static const std::map<std::string, void (NumberCounter::*)()>& Operations();

 private:
  void UpdateText(float newvalue);
  Coroutine CountText(float newValue);
  void Show(float number);

  float _value = 0;
  CoroutineHandle CountingRun;
};
