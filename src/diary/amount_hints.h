// AmountHints: the help on the food panels. While the user types an amount it shows what the
// amount will add ("= 40.5 g protein"), worked out as the converter will (the amount read in
// the user's locale times the food's factor, in 32-bit floats), and nothing while the text
// cannot be read. When the converter refuses the amount, it says why (empty, not a number in
// the user's locale, too large) with an example in the locale's own notation, until the
// amount is changed. The own-food panel gets the same hint for its protein. An amount that
// reads but is unusual (more than a panel's bound: 2,000 g or ml of a food, 300 g of an own
// food's protein) shows a soft hint ("That is 40 kg. Check the amount.") while it is typed;
// it blocks nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

class AmountHints : public Component {
 public:
  // The texts, set by the layout: "= {0} g protein", and the three reasons with "{0}" for the
  // example number.
  std::string previewText;
  std::string emptyText;
  std::string notANumberText;
  std::string tooLargeText;

  struct Panel {
    Ref<GameObject> panel{"panel"};
    Ref<InputField> field{"field"};
    Ref<Label> preview{"proteinPreview"};  // unset on the own-food panel
    Ref<Label> hint{"inputHint"};
    float factor = 0;
    // Above this amount `unusualText` shows, with the amount divided by `unusualDivisor` in
    // the "{0}" (kilograms for grams); no bound when `unusualText` is empty.
    float unusualAbove = 0;
    float unusualDivisor = 1;
    std::string unusualText;
  };
  // Returns the index that Confirmed() takes.
  std::size_t Add(Panel panel);
  // Gives the entry at `index` its field and labels: a panel whose parts were made after its
  // entry was added.
  void SetParts(std::size_t index, Panel panel);
  // The panel's confirm button has run its converter: if the panel is still shown, the amount
  // was refused.
  void Confirmed(std::size_t index) noexcept;

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

 private:
  struct State {
    Panel panel;
    std::string previewed;
    bool hasPreview = false;
    std::optional<std::string> refused;  // the text that was refused, while its hint shows
  };
  void ShowPreview(State& state);
  // The soft hint for the amount as typed now: the unusual amount's words, or nothing.
  std::string UnusualHint(const State& state) const;
  void Refused(std::size_t index);

  std::vector<State> panels_;
  std::size_t lastShown_ = 0;
};
