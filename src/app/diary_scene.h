// The diary scene, built in code from the food catalogue: the main panel, the diary panel
// with its list and total, the category chooser, the category and sub-category panels, one
// panel per food and the own-food panel, all top-level and all hidden but the main panel,
// with the diary controller wired to every one of them (a food panel's field once the panel
// is built: see FoodPanelParts). Other parts of the app add their
// own objects to the panels returned here. Call it from a scene builder, so the controller's
// creation runs once the whole layout is wired.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/food_panel_parts.h"
#include "platform/engine/engine.h"

class Label;
class calculator;

struct DiaryLayout {
  calculator* controller = nullptr;
  GameObject* firstCanvas = nullptr;
  GameObject* canvasCalc = nullptr;
  GameObject* canvasFoodCategories = nullptr;
  // On the chooser, below the search field: the viewport, the scrolled body in it, and the
  // grid of the tiles and the featured foods in the body.
  GameObject* categoriesViewport = nullptr;
  GameObject* categoriesBody = nullptr;
  GameObject* categoriesGrid = nullptr;
  GameObject* listItemFolder = nullptr;
  // Under the diary's title: the date the day began.
  Label* diaryDate = nullptr;
  // What the food panels, built when asked for, share; their help is added through it.
  std::shared_ptr<FoodPanelParts::Kit> foodPanels;
  // The foods' names on the screens, by code - 1.
  std::vector<std::string> foodNames;
};

DiaryLayout BuildDiaryScene(Engine& engine, const AppSettings& settings);
