#include "target/sliding_number.h"

#include "platform/engine/engine.h"
#include "platform/numbers/locale_numbers.h"
#include "target/target_numbers.h"

void SlidingNumber::setNumber(float /*value*/) {
  initialNumber = 0;
  desiredNumber = ProteinIntake::proteins;
}

void SlidingNumber::Awake() {
  initialNumber = 0;
}

void SlidingNumber::Update(float deltaTime) {
  // 32-bit arithmetic in this order, so 60 frames a second move a 150 g target by exactly 5.
  const float rate = animationTime * deltaTime;
  const float next = currentNumber + rate * (desiredNumber - initialNumber);
  currentNumber = next >= desiredNumber ? desiredNumber : next;
  numberText->SetText(TargetNumbers(GetEngine()).Format(currentNumber) + " Grams");
  if (currentNumber != desiredNumber) {
    GetEngine().WakeAt(GetEngine().Time());  // a step too small to show is still a step
  }
}

const std::map<std::string, void (SlidingNumber::*)()>& SlidingNumber::Operations() {
  static const std::map<std::string, void (SlidingNumber::*)()> operations = {
      {"setNumber", static_cast<void (SlidingNumber::*)()>(&SlidingNumber::setNumber)},
  };
  return operations;
}
