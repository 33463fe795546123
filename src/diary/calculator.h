// calculator: the food diary's controller. It holds the day's lines and total and keeps them
// in the preference store, turns a typed amount of a catalogue food (or of the user's own
// food) into a diary line, moves the user between the diary's panels, and shows an
// interstitial ad in front of a food category when one is ready. The per-food fields and
// operations are generated from the food table (diary/catalogue_foods.inc); Catalogue
// walks them as a table.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "diary/diary_lines.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

class AdError;
class DiaryObserver;
class Engine;
class InterstitialAd;
class LoadAdError;
class LocaleNumbers;
class PreferenceStore;
struct FoodEntry;

class calculator : public Component {
 public:
  // The English food words of chicken's lines, kept in String1.
  static constexpr const char* kChickenLabel = "gr of Chicken";
  // The closing words of every line.
  static constexpr const char* kClosingWords = "gr of proteins";
  // The store keys of the day: its total, its number of lines, and each line under
  // kLineKeyPrefix followed by its index.
  static constexpr const char* kTotalKey = "NumberOfProteins";
  static constexpr const char* kCountKey = "Count";
  static constexpr const char* kLineKeyPrefix = "ListItems";
  // A damaged store may claim billions of lines; making an entry for each would exhaust
  // memory, so a count beyond any real diary restores this many, with an error line.
  static constexpr int kMostRestoredLines = 100000;
  static std::string LineKey(std::size_t index) { return kLineKeyPrefix + std::to_string(index); }

  // Class-wide values, read directly by other components.
  static float Ck1;
  static int t;
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  static float amountField;                                                                     \
  static float proteinField;
#include "diary/catalogue_foods.inc"
#undef FOOD

  // The day.
  DiaryLines phraseList;
  std::string listitems;
  bool show = false;
  bool reset = false;
  float oldChickenProtein = 0;
  float c1 = 0;
  float c2 = 0;
  float c3 = 0;
  float c4 = 0;
  float c5 = 0;
  float c6 = 0;
  float c7 = 0;
  float yourProteins = 0;

  // Told of the day's changes, in this order; set by the layout.
  std::vector<DiaryObserver*> observers;

  // Ad gating: the category code waiting behind a shown ad, 0 when none.
  int ads = 0;
  // Settings.
  std::string _adUnitId;
  std::string adKeyword;

  // Layout references.
  Ref<Label> Chickenproteins{"Chickenproteins"};
  Ref<GameObject> listItemFolder{"listItemFolder"};
  Ref<GameObject> listItem{"listItem"};
  Ref<GameObject> firstCanvas{"firstCanvas"};
  Ref<GameObject> canvasCalc{"canvasCalc"};
  Ref<GameObject> canvasFoodCategories{"canvasFoodCategories"};
  Ref<GameObject> canvasMeat{"canvasMeat"};
  Ref<GameObject> canvasFruit{"canvasFruit"};
  Ref<GameObject> canvasGrains{"canvasGrains"};
  Ref<GameObject> canvasDairy{"canvasDairy"};
  Ref<GameObject> canvasVegetables{"canvasVegetables"};
  Ref<GameObject> canvasLegumes{"canvasLegumes"};
  Ref<GameObject> canvasFish{"canvasFish"};
  Ref<GameObject> canvasNuts{"canvasNuts"};
  Ref<GameObject> canvasEggs{"canvasEggs"};
  Ref<GameObject> canvasRice{"canvasRice"};
  Ref<GameObject> canvasBread{"canvasBread"};
  Ref<GameObject> canvasMilk{"canvasMilk"};
  Ref<GameObject> canvasCheese{"canvasCheese"};
  Ref<GameObject> canvasYogurt{"canvasYogurt"};
  Ref<GameObject> canvasLentils{"canvasLentils"};
  Ref<GameObject> canvasBeans{"canvasBeans"};
  Ref<GameObject> canvasAddYourFood{"canvasAddYourFood"};
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  Ref<GameObject> panel{#panel};
#include "diary/catalogue_foods.inc"
#undef FOOD

  // Lifecycle: creation, first activation, fixed tick.
  void Awake() override;
  void Start() override;
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void FixedUpdate() override;

  void LoadList();
  void SaveList();
  void back();
  void allmhden();

  // Converters.
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  void converter();
#include "diary/catalogue_foods.inc"
#undef FOOD
  void CanvasAddYourFoodGr();

  // Navigation.
  void DailyProteins();
  void FoodSelection();
  void FirstScene();
  void CanvasAddYourFood();
  void CanvasMeat();
  void CanvasFruit();
  void CanvasGrains();
  void CanvasDairy();
  void CanvasVegetables();
  void CanvasLegumes();
  void CanvasFish();
  void CanvasNuts();
  void CanvasEggs();
  void CanvasRice();
  void CanvasBread();
  void CanvasMilk();
  void CanvasCheese();
  void CanvasYogurt();
  void CanvasLentils();
  void CanvasBeans();
#define FOOD_OPENER(name, panel, parent) void name();
#include "diary/catalogue_foods_openers.inc"
#undef FOOD_OPENER
  void Back();
  void Quit();

  // Ads.
  void LoadInterstitialAd();
  void ShowAd();

  // Every public no-argument operation, by name, for binding buttons.
  static const std::map<std::string, void (calculator::*)()>& Operations();
  // Back to the class-wide values a fresh start has, for another app in the same process.
  static void ResetClassValues();

 private:
  friend class Catalogue;
  // Removing a line and undoing a removal or a clear set the day as the diary's own steps do.
  friend class DiaryCorrections;
  // A past day logged again hands its lines over as the converters do.
  friend class DayRelog;
  // The day that a clear archives holds the stored lines LoadList left unrestored too.
  friend class DayRecorder;
  // A re-logged food clears the protein values once its entry is made, as `back` does.
  friend class RecentFoods;
  // An edited line is written as its converter writes it, and checked as it checks it.
  friend class LineEditor;

  // The seven partial sums of a recomputation, and the total they add up to.
  struct Sums {
    float c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0, c6 = 0, c7 = 0;
    float Total() const { return c1 + c2 + c3 + c4 + c5 + c6 + c7; }
  };

  std::string GetStringForUI() const;
  void SetString();
  void RecomputeTotal();
  Sums FormSums(float storedTotal) const;
  // Sets `protein` (a food's protein value, or yourProteins) to `value` unless the line's
  // protein or the day's total it makes would not be a finite 32-bit float; else leaves it.
  bool TakeProtein(float& protein, float value);
  // The store key index of line `line` of phraseList.
  std::size_t StoredIndex(std::size_t line) const;
  void ClearDay();
  void AddNewEntry();
  void ClearProteinValues();
  void Notify(void (DiaryObserver::*event)(calculator&));
  void ConvertFood(const FoodEntry& food);
  // The line a converter writes for `amount` of `food` with `protein`, and for an own food.
  std::string CatalogueLine(const FoodEntry& food, float amount, float protein) const;
  std::string OwnFoodLine(const std::string& name, float protein) const;
  void OpenCategory(int code);
  void AdsSetUp();
  void RegisterReloadHandler(const std::shared_ptr<InterstitialAd>& ad);
  void OnAdLoaded(std::shared_ptr<InterstitialAd> ad, std::shared_ptr<LoadAdError> error);
  void OnAdClosed();
  void OnAdFailed(const AdError& error);
  void OpenWaitingCategoryAndReload();

  PreferenceStore& Prefs() const;
  const LocaleNumbers& Numbers() const;

  int SavedListCount = 0;
  // The stored lines that LoadList left in the store unrestored: lines 0 to directLines_ - 1
  // of phraseList sit at their own index, the later ones skippedLines_ further on.
  int directLines_ = 0;
  int skippedLines_ = 0;
  std::string String1 = kChickenLabel;
  Ref<Label> nameText{"nameText"};
  std::shared_ptr<InterstitialAd> interstitialAd;

  Ref<InputField> YourFoodinputField{"YourFoodinputField"};
  Ref<InputField> YourProteinsinputField{"YourProteinsinputField"};
  std::string YourFoodText;
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  Ref<InputField> inputField{#inputField};                                                      \
  std::string textField;
#include "diary/catalogue_foods.inc"
#undef FOOD
};
