/*
 * Fills a food's panel when it is built, with texts from the shared kit chosen by the food's unit.
 * The constructor declares in advance the object names Build will make: the food's own field and
 * button, plus the kit's shared ones.
 */
#include "app/food_panel_parts.h"

#include "app/layout_kit.h"
#include "app/panel_maker.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/food_entry.h"

// The base is initialised first, so `kit->shared` is read before the pointer is moved into `kit_`.
FoodPanelParts::FoodPanelParts(std::shared_ptr<const Kit> kit, const FoodEntry& food,
                               std::string title)
    : BuiltParts(PartsManifest({food.inputName, food.converterName}, {}).Also(&kit->shared)),
      kit_(std::move(kit)),
      food_(food),
      title_(std::move(title)) {}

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
  Button* confirm = layout::MakeButton(
      engine, &panel, food_.converterName,
      {theme::kMargin, 96 + theme::kTouch + 16, kFullWidth, theme::kTouch}, kit_->addToDiary);
  // Looked up at build time, so a binding set after the scene was made still reaches this panel.
  if (kit_->bindConfirm) {
    kit_->bindConfirm(*confirm, food_);
  } else {
    layout::Bind(confirm, controller, food_.converterName);
  }
  field->confirm = confirm;
  make.Back(&panel, kit_->backToCategories);
  controller->*food_.input = field;
  // Comes last, because the help is placed from the confirm button's position and height.
  if (kit_->help.add) {
    kit_->help.add(panel, food_, *field, *confirm);
  }
}
