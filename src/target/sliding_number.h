// SlidingNumber: a label that slides toward the protein target a little every frame, by
// animationTime x frame time x (desiredNumber - initialNumber), and shows the number followed
// by " Grams". It snaps to the target once a step reaches or passes it from below, and only
// takes up a new target when setNumber is called.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/label.h"
#include "target/protein_intake.h"

class Engine;

class SlidingNumber : public Component {
 public:
  Ref<Label> numberText{"numberText"};
  float animationTime = 2;
  float desiredNumber = ProteinIntake::proteins;
  float initialNumber = 0;
  float currentNumber = 0;

  // Takes up the current target; the argument is not used.
  void setNumber(float value);
  // The button binding, which has no argument to give.
  void setNumber() { setNumber(0); }

  void Awake() override;
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

  static const std::map<std::string, void (SlidingNumber::*)()>& Operations();
};
