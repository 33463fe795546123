// FoodSearch: finds foods by a few typed letters, in the user's language and in English, with
// ICU's collation at primary strength, so case and accents do not matter ("γαλα" finds
// "Γάλα καρύδας", "creme" finds "crème") in the way each language compares its letters. The
// best matches come first: a name that starts with the text before one that only contains it,
// then shorter names, then names in the language's alphabetical order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FoodSearch {
 public:
  struct Food {
    int code = 0;
    std::string name;     // as its tile shows it, in the user's language
    std::string english;  // its English name
  };

  // `localeTag` is the user's language ("el", "de_AT"); English names are matched as English.
  FoodSearch(std::string_view localeTag, std::vector<Food> foods);
  ~FoodSearch();
  FoodSearch(const FoodSearch&) = delete;
  FoodSearch& operator=(const FoodSearch&) = delete;

  // The codes of at most `most` foods that match `text`, best first; none for a blank text.
  std::vector<int> Find(std::string_view text, std::size_t most) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
