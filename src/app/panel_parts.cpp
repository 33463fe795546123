#include "app/panel_parts.h"

#include <algorithm>
#include <array>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

void PanelParts::Build(GameObject& panel) {
  // Released once used: what it holds is needed no more.
  const Builder build = std::move(build_);
  build(panel);
}

bool PanelParts::Carries(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::span<const Component* const> PanelParts::LayoutKinds() {
  static const Panel panel;
  static const Label label;
  static const Button button;
  static const InputField field;
  static const std::array<const Component*, 4> kinds{&panel, &label, &button, &field};
  return kinds;
}
