// Navigation between the diary's panels: each operation shows and hides whole panels in a
// fixed order and keeps no history.
#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

void calculator::DailyProteins() {
  firstCanvas->SetActive(false);
  canvasCalc->SetActive(true);
}

void calculator::FoodSelection() {
  firstCanvas->SetActive(false);
  canvasFoodCategories->SetActive(true);
}

void calculator::FirstScene() {
  canvasFoodCategories->SetActive(false);
  firstCanvas->SetActive(true);
}

// Shows its panel before hiding the chooser. Back hides this panel too, since it is the last row
// of Catalogue::Panels().
void calculator::CanvasAddYourFood() {
  canvasAddYourFood->SetActive(true);
  canvasFoodCategories->SetActive(false);
}

// The code must be 1 to 9, because it is used as a position in Categories(): code 4 reads index 3
// and shows canvasDairy.
void calculator::OpenCategory(int code) {
  const CategoryEntry& category = Catalogue::Categories()[static_cast<std::size_t>(code - 1)];
  canvasFoodCategories->SetActive(false);
  (this->*category.panel)->SetActive(true);
}

// Each use defines one opener that hides the parent before showing the child. The same pairs are
// written out again in Catalogue::SubCategories(), so a change here has to be made there too.
#define PD_SUB_CATEGORY(opener, parentPanel, panel) \
  void calculator::opener() {                       \
    parentPanel->SetActive(false);                  \
    panel->SetActive(true);                         \
  }
PD_SUB_CATEGORY(CanvasRice, canvasGrains, canvasRice)
PD_SUB_CATEGORY(CanvasBread, canvasGrains, canvasBread)
PD_SUB_CATEGORY(CanvasMilk, canvasDairy, canvasMilk)
PD_SUB_CATEGORY(CanvasCheese, canvasDairy, canvasCheese)
PD_SUB_CATEGORY(CanvasYogurt, canvasDairy, canvasYogurt)
PD_SUB_CATEGORY(CanvasLentils, canvasLegumes, canvasLentils)
PD_SUB_CATEGORY(CanvasBeans, canvasLegumes, canvasBeans)
#undef PD_SUB_CATEGORY

// A food opener shows the food's panel first, then hides the parent.
#define FOOD_OPENER(name, panel, parent) \
  void calculator::name() {              \
    panel->SetActive(true);              \
    parent->SetActive(false);            \
  }
#include "diary/catalogue_foods_openers.inc"
#undef FOOD_OPENER

void calculator::Back() {
  // The chooser is among the first three panels, which PanelsBackHides() leaves out, so the loop
  // does not hide it again. Whatever panel was open, one pass hides it, with no need to know which
  // it was.
  canvasFoodCategories->SetActive(true);
  for (const PanelEntry& panel : Catalogue::PanelsBackHides()) {
    (this->*panel.field)->SetActive(false);
  }
}

void calculator::Quit() {
  GetEngine().RequestQuit();
}
