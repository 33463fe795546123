// FoodSearch: finds foods by a few typed letters, in the user's language and in English, with
// ICU's collation at primary strength, so case and accents do not matter ("γαλα" finds
// "Γάλα καρύδας", "creme" finds "crème") in the way each language compares its letters. The
// user's own foods are found by their names alongside the catalogue's. The best matches come
// first: foods the user has logged before (most often, then most recently), then names with a
// word that starts with the text, then names that only contain it; among those alike, a match
// that ends its word ("egg" in "eggs", "eier" in "Hühnereier") before one that goes on into a
// longer word ("Eggplant"), then names that start with the text; then the catalogue's foods
// in its order, which lists each category's common foods first, then shorter names, then names
// in the language's alphabetical order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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
  // How often the user logged a food, and when last (a running count: larger is later).
  struct Use {
    std::int64_t times = 0;
    std::int64_t last = 0;
  };
  struct OwnFood {
    std::string name;
    Use use;
  };
  static constexpr std::size_t kNotOwn = std::numeric_limits<std::size_t>::max();
  // A catalogue food by its code, or an own food by its place in the list SetOwnFoods took.
  struct Found {
    int code = 0;
    std::size_t own = kNotOwn;
    friend bool operator==(const Found&, const Found&) = default;
  };

  // `localeTag` is the user's language ("el", "de_AT"); English names are matched as English.
  FoodSearch(std::string_view localeTag, std::vector<Food> foods);
  ~FoodSearch();
  FoodSearch(const FoodSearch&) = delete;
  FoodSearch& operator=(const FoodSearch&) = delete;

  void SetUse(int code, Use use);
  // The user's own foods, in place of those set before.
  void SetOwnFoods(const std::vector<OwnFood>& foods);

  // At most `most` foods that match `text`, best first; none for a blank text.
  std::vector<Found> FindFoods(std::string_view text, std::size_t most) const;
  // The codes of the catalogue's foods among them.
  std::vector<int> Find(std::string_view text, std::size_t most) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
