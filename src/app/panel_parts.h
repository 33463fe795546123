// PanelParts: what a hidden panel holds below its top object, built by a function when the
// panel is built (see BuiltParts). The function gets what it shows (texts in the language of
// the scene's building, tiles in their order) with it, so the parts are the same whenever
// they are made; the manifest declares the objects it makes.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/built_parts.h"

class PanelParts : public BuiltParts {
 public:
  using Builder = std::function<void(GameObject& panel)>;

  PanelParts(Builder build, PartsManifest manifest)
      : BuiltParts(std::move(manifest)), build_(std::move(build)) {}

  void Build(GameObject& panel) override;

 private:
  Builder build_;
};
