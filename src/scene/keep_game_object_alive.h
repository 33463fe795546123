// KeepGameObjectAlive: asks the engine to keep its object across scene loads whenever the
// object is destroyed outside the quit sequence. One quit turns this off for every instance.
#pragma once

#include "platform/engine/component.h"

class KeepGameObjectAlive : public Component {
 public:
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // Shared by all instances and never reset: once the app quits it stays quitting.
  static bool isApplicationQuitting;
};
