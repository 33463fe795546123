// PanelParts: what a hidden panel holds below its top object, built by a function when the
// panel is first needed (see BuiltParts). The function gets what it shows (texts in the
// language of the scene's building, tiles in their order) with it, so the parts are the same
// whenever they are made; `names` are the names of the objects it makes, of lasting storage.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/built_parts.h"

class PanelParts : public BuiltParts {
 public:
  using Builder = std::function<void(GameObject& panel)>;

  PanelParts(Builder build, std::vector<std::string_view> names)
      : build_(std::move(build)), names_(std::move(names)) {}

  void Build(GameObject& panel) override;
  bool Carries(std::string_view name) const override;
  std::span<const Component* const> Kinds() const override { return LayoutKinds(); }

  // A component of each class the layouts build panels of: panels, labels, buttons and
  // input fields.
  static std::span<const Component* const> LayoutKinds();

 private:
  Builder build_;
  std::vector<std::string_view> names_;
};
