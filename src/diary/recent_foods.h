// RecentFoods: the foods logged last, on the food chooser, one row a food (newest first, at
// most kMostRows): "Pork · 150 g", "Protein shake · 24 g protein". Pressing a row adds the food
// again at once, with that amount: its amount (or the own food's name and protein) is typed
// into the food's own fields and its converter pressed, so the line, the entry, the total, the
// stored keys and the log lines are the converter's own. The chooser stays (no category opens,
// so no ad is shown) and a bar says what was added, with an Undo that takes the line out as its
// remove button would, for kUndoSeconds of app time while the chooser shows. Once the line's
// entry is made, the food code and the foods' protein values are cleared as leaving the diary
// with `back` clears them, so the next line counts once.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diary/bar_room.h"
#include "diary/remembered_food.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

class DiaryCorrections;
class FoodMemory;
class calculator;

class RecentFoods : public Component {
 public:
  static constexpr std::size_t kMostRows = 6;

  Ref<calculator> diary{"diary"};
  Ref<DiaryCorrections> corrections{"corrections"};
  Ref<GameObject> canvasFoodCategories{"canvasFoodCategories"};
  Ref<GameObject> recentFoods{"recentFoods"};
  Ref<GameObject> relogBar{"relogBar"};
  Ref<Label> relogMessage{"relogMessage"};
  // What scrolls above the bar, which makes room for it while it shows (may be unset).
  Ref<GameObject> categoriesViewport{"categoriesViewport"};
  FoodMemory* memory = nullptr;

  // The words, set by the layout: a row and the bar's message for a food in grams, one in
  // millilitres and an own food, with "{0}" for the name and "{1}" for the number.
  struct Words {
    std::string grams;
    std::string millilitres;
    std::string protein;
  };
  Words rowWords;
  Words addedWords;
  // The foods' names on the screens, by code - 1.
  std::vector<std::string> foodNames;
  // Makes the row button `row` with `caption` in `rows`; places what follows the rows for
  // `count` of them.
  std::function<Button*(GameObject& rows, std::size_t row, const std::string& caption)> makeRow;
  std::function<void(std::size_t count)> arrange;

  // Adds the food of row `row` again.
  void Relog(std::size_t row);
  // Takes out the line the last re-log added, while the bar offers it.
  void Undo();
  bool Offering() const { return offered_.has_value(); }

  static const std::map<std::string, void (RecentFoods::*)()>& Operations();

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

 private:
  struct Offered {
    std::size_t index = 0;
    std::string line;
    double at = 0;
  };
  void ShowRows();
  std::string Describe(const Words& words, const RememberedFood& food) const;
  bool Relogged(const RememberedFood& food);
  void EndOffer();

  std::vector<RememberedFood> rows_;
  std::vector<GameObject*> buttons_;
  std::optional<unsigned> shownRevision_;
  // A re-logged line waits for its entry, after which the protein values are cleared.
  bool waitingForEntry_ = false;
  std::optional<Offered> offered_;
  BarRoom barRoom_;
};
