#include "app/food_panel_parts.h"

#include <algorithm>
#include <array>

#include "app/layout_kit.h"
#include "app/panel_maker.h"
#include "app/panel_parts.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/food_entry.h"

void FoodPanelParts::Build(GameObject& panel) {
  Engine& engine = *kit_->engine;
  calculator* controller = kit_->controller;
  const PanelMaker make(engine, controller);
  constexpr float kFullWidth = PanelMaker::kFullWidth;
  make.Top(panel, title_);
  const bool millilitres = food_.unit == FoodUnit::Millilitres;
  make.Note(&panel, {theme::kMargin, 72, kFullWidth, 20},
            millilitres ? kit_->millilitresNote : kit_->gramsNote);
  InputField* field = layout::MakeInput(
      engine, &panel, food_.inputName, {theme::kMargin, 96, kFullWidth, theme::kTouch},
      millilitres ? kit_->millilitresExample : kit_->gramsExample, InputKind::Number);
  Button* confirm = make.Bound(&panel, food_.converterName,
                               {theme::kMargin, 96 + theme::kTouch + 16, kFullWidth, theme::kTouch},
                               kit_->addToDiary);
  field->confirm = confirm;
  make.Back(&panel, kit_->backToCategories);
  controller->*food_.input = field;
  if (kit_->help) {
    kit_->help(panel, food_, *field, *confirm);
  }
}

bool FoodPanelParts::Carries(std::string_view name) const {
  static constexpr std::array<std::string_view, 3> kOwn{"title", "note", "Back"};
  return name == food_.inputName || name == food_.converterName ||
         std::find(kOwn.begin(), kOwn.end(), name) != kOwn.end() ||
         std::find(kit_->helpNames.begin(), kit_->helpNames.end(), name) != kit_->helpNames.end();
}

std::span<const Component* const> FoodPanelParts::Kinds() const {
  return PanelParts::LayoutKinds();
}
