/*
 * Fills the registry with readers under "Class.field" names, in three groups: the diary, the scene
 * scripts and the target classes. Registering reads no value: a static field is kept as an
 * address, and a live component's field as a getter that runs after the component is looked up in
 * the engine. Each later read therefore gives the value of that moment. The live readers hold a
 * reference to the engine, so none may run after the engine is gone.
 */
#include "app/app_values.h"

#include "diary/calculator.h"
#include "scene/beef_script.h"
#include "scene/food_selection.h"
#include "scene/input_field_manager.h"
#include "target/game_ui.h"
#include "target/number_counter.h"
#include "target/protein_intake.h"
#include "target/sliding_number.h"

namespace {

// The FOOD macro turns each row of the catalogue into two names, from the row's amountField and
// proteinField, and ignores the other columns. A row with the fields `x` and `y` there adds
// "calculator.x" and "calculator.y", bound to the static members of those names. A new row thus
// needs both members in calculator, or this function does not compile.
void AddDiaryValues(ClassValues& values, Engine& engine) {
  values.AddStatic("calculator.Ck1", &calculator::Ck1);
  values.AddStatic("calculator.t", &calculator::t);
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  values.AddStatic("calculator." #amountField, &calculator::amountField);                       \
  values.AddStatic("calculator." #proteinField, &calculator::proteinField);
#include "diary/catalogue_foods.inc"
#undef FOOD
  // From here on the fields belong to the component, not the class. With no calculator in the
  // engine, or with two, these names read as nothing, though Has still finds them.
  values.AddLive<calculator>("calculator.ads", engine, [](calculator& c) { return c.ads; });
  values.AddLive<calculator>("calculator.show", engine, [](calculator& c) { return c.show; });
  values.AddLive<calculator>("calculator.reset", engine, [](calculator& c) { return c.reset; });
  values.AddLive<calculator>("calculator.listitems", engine,
                             [](calculator& c) { return c.listitems; });
  values.AddLive<calculator>("calculator.yourProteins", engine,
                             [](calculator& c) { return c.yourProteins; });
  values.AddLive<calculator>("calculator.oldChickenProtein", engine,
                             [](calculator& c) { return c.oldChickenProtein; });
}

void AddSceneValues(ClassValues& values, Engine& engine) {
  values.AddStatic("beefScript.grams", &beefScript::grams);
  values.AddStatic("beefScript.Beefproteins", &beefScript::Beefproteins);
  values.AddStatic("beefScript.items", &beefScript::items);
  values.AddStatic("beefScript.instant", &beefScript::instant);
  values.AddStatic("InputFieldManager.grams", &InputFieldManager::grams);
  values.AddStatic("InputFieldManager.proteins", &InputFieldManager::proteins);
  // The getter returns by value, so the text is made from a copy and no reference to the component
  // leaves the read.
  values.AddLive<FoodSelection>("FoodSelection.CurrentFood", engine,
                                [](FoodSelection& carousel) { return carousel.CurrentFood; });
}

void AddTargetValues(ClassValues& values, Engine& engine) {
  values.AddStatic("ProteinIntake.proteins", &ProteinIntake::proteins);
  values.AddStatic("ProteinIntake.weightkg", &ProteinIntake::weightkg);
  values.AddStatic("ProteinIntake.agey", &ProteinIntake::agey);
  values.AddStatic("ProteinIntake.agefemale", &ProteinIntake::agefemale);
  values.AddStatic("ProteinIntake.activityp", &ProteinIntake::activityp);
  values.AddStatic("ProteinIntake.goalp", &ProteinIntake::goalp);
  // ProteinIntake is registered in both forms: the static fields above read even when no such
  // component exists, while these four need exactly one.
  values.AddLive<ProteinIntake>("ProteinIntake.weightp", engine,
                                [](ProteinIntake& p) { return p.weightp; });
  values.AddLive<ProteinIntake>("ProteinIntake.agep", engine,
                                [](ProteinIntake& p) { return p.agep; });
  values.AddLive<ProteinIntake>("ProteinIntake.weightText", engine,
                                [](ProteinIntake& p) { return p.weightText; });
  values.AddLive<ProteinIntake>("ProteinIntake.ageText", engine,
                                [](ProteinIntake& p) { return p.ageText; });
  // Goes through the accessor, unlike the plain fields around it. The getter's return type picks
  // the ToText overload.
  values.AddLive<NumberCounter>("NumberCounter.value", engine,
                                [](NumberCounter& c) { return c.value(); });
  values.AddLive<NumberCounter>("NumberCounter.CountFPS", engine,
                                [](NumberCounter& c) { return c.CountFPS; });
  values.AddLive<NumberCounter>("NumberCounter.Duration", engine,
                                [](NumberCounter& c) { return c.Duration; });
  values.AddLive<NumberCounter>("NumberCounter.NumberFormat", engine,
                                [](NumberCounter& c) { return c.NumberFormat; });
  values.AddLive<SlidingNumber>("SlidingNumber.animationTime", engine,
                                [](SlidingNumber& s) { return s.animationTime; });
  values.AddLive<SlidingNumber>("SlidingNumber.desiredNumber", engine,
                                [](SlidingNumber& s) { return s.desiredNumber; });
  values.AddLive<SlidingNumber>("SlidingNumber.initialNumber", engine,
                                [](SlidingNumber& s) { return s.initialNumber; });
  values.AddLive<SlidingNumber>("SlidingNumber.currentNumber", engine,
                                [](SlidingNumber& s) { return s.currentNumber; });
  values.AddLive<GameUI>("GameUI.progress", engine, [](GameUI& g) { return g.progress; });
}

}  // namespace

// The groups share one map, where a later registration silently replaces an earlier one of the
// same name. Names must therefore stay distinct across the three groups; their order does not
// matter otherwise.
void RegisterAppValues(ClassValues& values, Engine& engine) {
  AddDiaryValues(values, engine);
  AddSceneValues(values, engine);
  AddTargetValues(values, engine);
}
