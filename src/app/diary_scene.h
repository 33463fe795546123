// The diary scene, built in code from the food catalogue: the main panel, the diary panel
// with its list and total, the category chooser, the category and sub-category panels, one
// panel per food and the own-food panel, all top-level and all hidden but the main panel,
// with the diary controller wired to every one of them. Other parts of the app add their
// own objects to the panels returned here. Call it from a scene builder, so the controller's
// creation runs once the whole layout is wired.
#pragma once

#include "app/app_settings.h"
#include "platform/engine/engine.h"

class calculator;

struct DiaryLayout {
  calculator* controller = nullptr;
  GameObject* firstCanvas = nullptr;
  GameObject* canvasCalc = nullptr;
  GameObject* canvasFoodCategories = nullptr;
  GameObject* listItemFolder = nullptr;
};

DiaryLayout BuildDiaryScene(Engine& engine, const AppSettings& settings);
