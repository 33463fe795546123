// DontDestroy: makes its object the one instance that survives scene loads. The first one
// created is kept for the run; any later one (say, the copy in a scene loaded again)
// destroys its own object when it is created, unless the first one's object is gone.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class DontDestroy : public Component {
 public:
  void Awake() override;

 private:
  // Counts as absent once its object has been destroyed.
  static Ref<DontDestroy> instance;
};
