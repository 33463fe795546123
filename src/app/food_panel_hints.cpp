#include "app/food_panel_hints.h"

#include <span>
#include <string>
#include <vector>

#include "app/layout_kit.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "diary/amount_hints.h"
#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/engine/verify.h"
#include "platform/ui/panel.h"

namespace {

constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
// The names of the help's labels, which the food panels' manifest declares with them.
constexpr const char* kPreviewName = "proteinPreview";
constexpr const char* kPer100Name = "proteinPer100";
constexpr const char* kHintName = "inputHint";
// Amounts above these are more than one meal holds: the hint asks to check them.
constexpr float kUnusualAmount = 2000;  // grams or millilitres of a food
constexpr float kUnusualProtein = 300;  // grams of an own food's protein

// Below the panel's confirm button: the labels of the help, top to bottom.
struct Help {
  Label* per100 = nullptr;
  Label* preview = nullptr;
  Label* hint = nullptr;
};

Help AddHelp(Engine& engine, GameObject* panel, const Button& confirm, bool withPreview) {
  const GameObject& button = confirm.GetGameObject();
  float y = button.LocalPosition().y + button.Size().height + 12;
  Help help;
  if (withPreview) {
    help.preview = layout::MakeLabel(engine, panel, kPreviewName,
                                     {theme::kMargin, y, kContentWidth, 28}, "", theme::kSubtitle);
    help.preview->bold = true;
    help.preview->color = theme::kAccent;
    help.preview->wrap = false;
    help.preview->minFontSize = theme::kCaption;
    help.per100 =
        layout::MakeLabel(engine, panel, kPer100Name, {theme::kMargin, y + 30, kContentWidth, 20},
                          "", theme::kCaption);
    help.per100->color = theme::kMutedText;
    y += 60;
  }
  help.hint = layout::MakeLabel(engine, panel, kHintName, {theme::kMargin, y, kContentWidth, 44},
                                "", theme::kBody);
  help.hint->color = theme::kDanger;
  return help;
}

// The confirm button runs the converter `operation`, then tells the hints whether the amount
// stayed.
void BindThenTell(Button& confirm, const std::string& operation, calculator* controller,
                  const Ref<AmountHints>& hints, std::size_t index) {
  const auto method = calculator::Operations().at(operation);
  confirm.Bind(operation, [controller, method, hints, index] {
    // Also when the converter stops with an error (the own food's unreadable protein).
    struct Then {
      Ref<AmountHints> hints;
      std::size_t index;
      ~Then() {
        if (AmountHints* live = hints.Get()) {
          live->Confirmed(index);
        }
      }
    } then{hints, index};
    (controller->*method)();
  });
}

std::size_t FoodIndex(const FoodEntry& food) {
  return static_cast<std::size_t>(&food - Catalogue::Foods().data());
}

// The own-food panel's entry comes after every food's.
std::size_t OwnFoodIndex() {
  return Catalogue::Foods().size();
}

void FocusFirstField(GameObject* panel) {
  if (auto* own = panel->GetComponent<Panel>()) {
    own->focusesFirstField = true;
  }
}

}  // namespace

AmountHints* BuildFoodPanelHints(Engine& engine, const DiaryLayout& diary) {
  calculator* controller = diary.controller;
  auto* hints = controller->GetGameObject().AddComponent<AmountHints>();
  hints->previewText = ScreenText(engine, "proteinPreview");
  hints->emptyText = ScreenText(engine, "hintEmpty");
  hints->notANumberText = ScreenText(engine, "hintNotANumber");
  hints->tooLargeText = ScreenText(engine, "hintTooLarge");
  // An entry for every food, in food order, so a food's index is its entry's; the help, the
  // field and the labels of a panel come when the panel is made.
  const std::span<const FoodEntry> foods = Catalogue::Foods();
  for (const FoodEntry& food : foods) {
    AmountHints::Panel entry;
    entry.panel = (controller->*food.panel).Get();
    entry.factor = food.factor;
    hints->Add(std::move(entry));
  }
  // The words now, in the language of the scene's building; the number when the panel is made.
  Ref<AmountHints> target{"amountHints"};
  target = hints;
  auto help = [&engine, target, per100g = ScreenText(engine, "proteinPer100g"),
               per100ml = ScreenText(engine, "proteinPer100ml"),
               unusualGrams = ScreenText(engine, "hintUnusualGrams"),
               unusualMillilitres = ScreenText(engine, "hintUnusualMillilitres")](
                  GameObject& panel, const FoodEntry& food, InputField& field, Button& confirm) {
    AmountHints* live = target.Get();
    if (!live) {
      return;
    }
    Help help = AddHelp(engine, &panel, confirm, true);
    const bool millilitres = food.unit == FoodUnit::Millilitres;
    help.per100->SetText(FillNumber(engine, millilitres ? per100ml : per100g, food.factor * 100));
    AmountHints::Panel entry;
    entry.panel = &panel;
    entry.field = &field;
    entry.preview = help.preview;
    entry.hint = help.hint;
    entry.factor = food.factor;
    entry.unusualAbove = kUnusualAmount;
    entry.unusualDivisor = 1000;  // in kilograms or litres
    entry.unusualText = millilitres ? unusualMillilitres : unusualGrams;
    live->SetParts(FoodIndex(food), std::move(entry));
    FocusFirstField(&panel);
  };
  diary.foodPanels->help = {
      help, PartsManifest({kPreviewName, kPer100Name, kHintName}, PartsManifest::KindsOf<Label>())};
  // The panels something has already built get theirs now.
  for (const FoodEntry& food : foods) {
    GameObject* panel = (controller->*food.panel).Get();
    if (!panel || panel->Deferred()) {
      continue;
    }
    InputField* field = (controller->*food.input).Get();
    Button* confirm = field ? field->confirm.Get() : nullptr;
    if (field && confirm) {
      help(*panel, food, *field, *confirm);
    }
  }
  GameObject* own = controller->canvasAddYourFood.Get();
  InputField* protein = (controller->*Catalogue::OwnFoodProteinField()).Get();
  Button* confirm = protein ? protein->confirm.Get() : nullptr;
  if (own && confirm) {
    Help help = AddHelp(engine, own, *confirm, false);
    AmountHints::Panel entry;
    entry.panel = own;
    entry.field = protein;
    entry.hint = help.hint;
    entry.unusualAbove = kUnusualProtein;
    entry.unusualText = ScreenText(engine, "hintUnusualProtein");
    const std::size_t index = hints->Add(std::move(entry));
    PD_VERIFY(index == OwnFoodIndex(), "the own food's hints come after every food's");
    FocusFirstField(own);
  }
  return hints;
}

void ConfirmThroughHints(const DiaryLayout& diary, AmountHints& hints) {
  calculator* controller = diary.controller;
  Ref<AmountHints> target{"amountHints"};
  target = &hints;
  diary.foodPanels->bindConfirm = [controller, target](Button& confirm, const FoodEntry& food) {
    BindThenTell(confirm, food.converterName, controller, target, FoodIndex(food));
  };
  // The panels something has already built, and the own-food panel, made with the scene.
  for (const FoodEntry& food : Catalogue::Foods()) {
    GameObject* panel = (controller->*food.panel).Get();
    InputField* field = panel && !panel->Deferred() ? (controller->*food.input).Get() : nullptr;
    if (Button* confirm = field ? field->confirm.Get() : nullptr) {
      BindThenTell(*confirm, confirm->Operation(), controller, target, FoodIndex(food));
    }
  }
  InputField* protein = (controller->*Catalogue::OwnFoodProteinField()).Get();
  if (Button* confirm = protein ? protein->confirm.Get() : nullptr;
      confirm && controller->canvasAddYourFood) {
    BindThenTell(*confirm, confirm->Operation(), controller, target, OwnFoodIndex());
  }
}
