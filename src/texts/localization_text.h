// localizationText: shows a new diary entry in the user's language. When the entry first
// becomes active it rewrites the entry's label once with the line of the food added last
// (the food code `calculator::t`), built from the "UI" string table; the English line kept
// in the diary's list and store is left alone. Entries made while no food code is set keep
// the text they were created with.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/ref.h"
#include "platform/ui/label.h"

class localizationText : public Component {
 public:
  // The entry's own label; the entry template wires it.
  Ref<Label> text{"text"};

  // The text of the food key of `calculator::t`, or the empty text when it has none.
  std::string GetStringForUI() const;
  // The closing words of every localised line.
  std::string GetStringForUIPr() const;
  void SetString();

  void Start() override;

  // "String1" for code 1, "String" + (code + 2) for codes 2 to 161, nothing otherwise.
  static std::optional<std::string> FoodKey(int code);
  // The line SetString shows for `amount` of the food `code` with `protein`, in the selected
  // language; the empty text for a code of no food.
  static std::string LocalizedLine(Engine& engine, int code, float amount, float protein);
  static const std::map<std::string, void (localizationText::*)()>& Operations();

 private:
  std::string Lookup(const std::string& key) const;
};
