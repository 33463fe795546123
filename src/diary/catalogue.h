// Catalogue: the table-driven view of the diary's foods, categories and panels. The named
// per-food fields and operations of `calculator` are generated from the food table; these
// tables point at them, so code that treats every food alike walks a table instead of 161
// hand-written copies.
#pragma once

#include <span>
#include <string>

#include "diary/category_entry.h"
#include "diary/food_entry.h"
#include "diary/food_opener_entry.h"
#include "diary/panel_entry.h"
#include "diary/sub_category_entry.h"

class Catalogue {
 public:
  static constexpr int kFoodCount = 161;

  // In food-code order: Foods()[i].code == i + 1.
  static std::span<const FoodEntry> Foods();
  // The food with this code, or nullptr outside 1..161.
  static const FoodEntry* Find(int code);
  static std::span<const FoodOpenerEntry> FoodOpeners();
  static std::span<const CategoryEntry> Categories();
  static std::span<const SubCategoryEntry> SubCategories();
  // The 181 panels in layout order: main, diary, chooser, categories, sub-categories, foods,
  // own food.
  static std::span<const PanelEntry> Panels();
  // The 178 panels that Back hides, in the order it hides them.
  static std::span<const PanelEntry> PanelsBackHides();

  // The food's name for people, from its label: "Pork" from "gr of Pork=".
  static std::string DisplayName(const FoodEntry& food);

  // The own food's input fields, which the layout sets.
  static Ref<InputField> calculator::*OwnFoodNameField();
  static Ref<InputField> calculator::*OwnFoodProteinField();
};
