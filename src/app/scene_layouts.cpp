/*
 * Builds the converter scenes, the scene with the day's protein, and the pieces that the diary
 * scene takes from the scene utilities. Each builder makes its objects, adds the component that
 * does the work, and then binds buttons to that component. The converter scenes share one template
 * and are only registered here; their layouts are built when the registry runs the callbacks.
 * Every scene registered here ends with the same button back to the diary.
 */
#include "app/scene_layouts.h"

#include <array>

#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "platform/ui/image.h"
#include "scene/beef_script.h"
#include "scene/dont_destroy.h"
#include "scene/food_selection.h"
#include "scene/game_object_loader.h"
#include "scene/game_object_serializer.h"
#include "scene/input_field_manager.h"
#include "scene/meat_script.h"
#include "scene/scene_link.h"

namespace {

// Two of these and one gap fill the converter row's width of 328 exactly.
constexpr float kHalfWidth = (areas::kMainConverterRow.width - theme::kGap) / 2;
constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
constexpr const char* kDiaryScene = "Diary";

// One card of the carousel. `object` names the card and is the prefix of its two labels' names,
// while `nameKey` looks up the shown text, so the two may differ.
struct FeaturedFood {
  const char* object;
  const char* nameKey;
  float protein;
};

// Grams of protein per 100 g, from the same factors as the diary's catalogue.
constexpr std::array<FeaturedFood, 5> kFeaturedFoods{{
    {"featuredChicken", "chicken", 31},
    {"featuredBeef", "beef", 20},
    {"featuredParmigiano", "featuredParmigiano", 38},
    {"featuredBelugaLentils", "featuredBelugaLentils", 25},
    {"featuredGreekYogurt", "featuredGreekYogurt", 10},
}};

// The panel itself carries the link that knows the target scene, and the button only calls its
// Open. The caller gives the height, so the button can suit each panel's layout.
void AddBackToDiary(Engine& engine, GameObject* panel, float y) {
  auto* link = panel->AddComponent<SceneLink>();
  link->sceneName = kDiaryScene;
  Button* back = layout::MakeButton(engine, panel, "BackToDiary",
                                    {theme::kMargin, y, kContentWidth, theme::kTouch},
                                    ScreenText(engine, "backToDiary"), ButtonStyle::Secondary);
  back->goesBack = true;
  layout::Bind(back, link, "Open");
}

// The converter scenes differ only in their component and title (a text key).
template <class Converter>
void BuildConverterScene(Engine& engine, const char* panelName, const char* titleKey) {
  GameObject* panel = layout::MakePanel(engine, nullptr, panelName, true);
  layout::MakeTitle(engine, panel, ScreenText(engine, titleKey));
  layout::MakeLabel(engine, panel, "hint", {theme::kMargin, 72, kContentWidth, 24},
                    ScreenText(engine, "amountInGrams"), theme::kBody)
      ->color = theme::kMutedText;
  // The 150 is filled into the hint text as the example amount; it is not a starting value of the
  // field.
  InputField* field = layout::MakeInput(
      engine, panel, "inputField", {theme::kMargin, 100, kContentWidth, theme::kTouch},
      ScreenText(engine, "exampleNumber", 150), InputKind::Number);
  auto* converter = panel->AddComponent<Converter>();
  // Any type used for Converter needs an `inputField` member that takes this pointer, since this
  // is how the component gets at the typed amount.
  converter->inputField = field;
  Button* convert = layout::MakeBoundButton(engine, panel, converter, "conv",
                                            {theme::kMargin, 164, kContentWidth, theme::kTouch},
                                            ScreenText(engine, "convert"));
  // The field is tied to the button only now because the button has to exist first, and the button
  // in turn needs the converter.
  field->confirm = convert;
  AddBackToDiary(engine, panel, areas::kMainQuitButton.y);
}

void BuildProteinsOfTheDay(Engine& engine) {
  // The text comes from the static beefScript::items and is read as the scene is built, so the
  // builder needs no pointer to the converter's scene.
  GameObject* panel = layout::MakePanel(engine, nullptr, "proteinsOfTheDay", true);
  layout::MakeTitle(engine, panel, ScreenText(engine, "proteinsOfTheDay"));
  // The scene is built when it is loaded, after the converter has published its line.
  layout::MakeLabel(engine, panel, "items", {theme::kMargin, 96, kContentWidth, 40},
                    beefScript::items, theme::kDisplay, TextAlign::Center)
      ->bold = true;
  AddBackToDiary(engine, panel, areas::kMainQuitButton.y);
}

}  // namespace

// Both buttons are bound to one MeatScript on the row object. Their rectangles are relative to the
// row, so the second starts at half a width plus the gap, not at its place on the canvas.
void AddConverterButtons(Engine& engine, GameObject* mainPanel) {
  GameObject* row = layout::MakeObject(engine, mainPanel, "converterRow", areas::kMainConverterRow);
  auto* meat = row->AddComponent<MeatScript>();
  layout::MakeBoundButton(engine, row, meat, "chicken", {0, 0, kHalfWidth, theme::kTouch},
                          ScreenText(engine, "chicken"), ButtonStyle::Secondary);
  layout::MakeBoundButton(engine, row, meat, "beef",
                          {kHalfWidth + theme::kGap, 0, kHalfWidth, theme::kTouch},
                          ScreenText(engine, "beef"), ButtonStyle::Secondary);
}

void BuildFeaturedFoods(Engine& engine, GameObject* panel) {
  const Rect area = areas::kCategoriesFeatured;
  // The height of the buttons and one gap are taken off first, so that card, gap and buttons
  // together fill the area's height of 192.
  const float cardHeight = area.height - theme::kTouch - theme::kGap;
  // The buttons sit beside the carousel's object, not in it: its children are the items.
  GameObject* carouselObject =
      layout::MakeObject(engine, panel, "featuredFoods", {area.x, area.y, area.width, cardHeight});
  // All cards get the same rectangle and so lie on top of each other. Their order in the table is
  // the order in which they become children of the carousel.
  for (const FeaturedFood& food : kFeaturedFoods) {
    GameObject* card =
        layout::MakeObject(engine, carouselObject, food.object, {0, 0, area.width, cardHeight});
    auto* background = card->AddComponent<Image>();
    background->shape = ImageShape::RoundedRectangle;
    background->color = theme::kPrimarySoft;
    layout::MakeLabel(engine, card, std::string(food.object) + "Name",
                      {theme::kMargin, 24, area.width - 2 * theme::kMargin, 32},
                      ScreenText(engine, food.nameKey), theme::kSubtitle, TextAlign::Center)
        ->bold = true;
    layout::MakeLabel(engine, card, std::string(food.object) + "Protein",
                      {theme::kMargin, 72, area.width - 2 * theme::kMargin, 24},
                      ScreenText(engine, "proteinPer100g", food.protein), theme::kBody,
                      TextAlign::Center);
  }
  // The component is added once the cards are there, because the children of this object are its
  // items.
  auto* carousel = carouselObject->AddComponent<FoodSelection>();
  // The buttons are children of the panel, so their position adds the area's own offset, which the
  // cards inside the carousel's object do not need.
  const float buttonY = area.y + cardHeight + theme::kGap;
  const float buttonWidth = (area.width - theme::kGap) / 2;
  Button* previous =
      layout::MakeButton(engine, panel, "previous", {area.x, buttonY, buttonWidth, theme::kTouch},
                         ScreenText(engine, "previous"), ButtonStyle::Secondary);
  Button* next =
      layout::MakeButton(engine, panel, "next",
                         {area.x + buttonWidth + theme::kGap, buttonY, buttonWidth, theme::kTouch},
                         ScreenText(engine, "next"), ButtonStyle::Secondary);
  // A reference, so a press after the carousel is gone is reported instead of followed.
  Ref<FoodSelection> target{"featuredFoods"};
  // The reference is set before the lambdas are made, because each of them captures its own copy.
  // A later change to `target` would not reach them.
  target = carousel;
  // The two buttons differ only in the step, -1 for the previous food and +1 for the next.
  previous->Bind("ChangeFood", [target] { target->ChangeFood(-1); });
  next->Bind("ChangeFood", [target] { target->ChangeFood(+1); });
  // The carousel gets its buttons last, so carousel and buttons know each other from here on.
  carousel->previous = previous;
  carousel->next = next;
}

void AttachPositionFile(Engine& engine, GameObject* listItemFolder) {
  // The object is created without a parent and carries both halves, saving and loading. Only the
  // serializer is given the folder here.
  GameObject* positionFile = engine.CreateObject("positionFile");
  positionFile->AddComponent<GameObjectSerializer>()->listItemFolder = listItemFolder;
  positionFile->AddComponent<GameObjectLoader>();
  // One session object for the whole run: the diary scene loaded again keeps the first.
  engine.CreateObject("AppSession")->AddComponent<DontDestroy>();
}

// Adding a scene stores a callback and builds nothing yet. The callbacks capture nothing and get
// the engine as an argument when they run, so they depend on no object from the time of
// registration. The names are the keys under which the scenes are found, so a change must also be
// made wherever a scene is loaded by name.
void RegisterConverterScenes(SceneRegistry& scenes) {
  scenes.Add("CHICKEN", [](Engine& engine) {
    BuildConverterScene<InputFieldManager>(engine, "chickenCanvas", "chicken");
  });
  // Uses the same layout as the chicken scene; only the component, the panel's name and the
  // title's text key differ.
  scenes.Add("BEEF",
             [](Engine& engine) { BuildConverterScene<beefScript>(engine, "beefCanvas", "beef"); });
  scenes.Add("proteinsOfTheDay", [](Engine& engine) { BuildProteinsOfTheDay(engine); });
}
