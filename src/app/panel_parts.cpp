#include "app/panel_parts.h"

void PanelParts::Build(GameObject& panel) {
  // Released once used: what it holds is needed no more.
  const Builder build = std::move(build_);
  build(panel);
}
