#include "diary/food_search.h"

#include <unicode/coleitr.h>
#include <unicode/coll.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/usearch.h>

#include <algorithm>
#include <optional>

namespace {

struct Collation {
  std::unique_ptr<icu::Collator> collator;
  UStringSearch* search = nullptr;

  explicit Collation(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
      collator.reset();
      return;
    }
    collator->setStrength(icu::Collator::PRIMARY);
  }
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;
  ~Collation() {
    if (search) {
      usearch_close(search);
    }
  }

  // How a match at `at` of `text` lies in the name that begins at `start`: at the name's start,
  // at the start of one of its words, or inside a word.
  enum class Match { None, Inside, WordStart, Start };
  static bool InWord(UChar32 c) { return u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }
  static Match Place(const icu::UnicodeString& text, int32_t at, int32_t start) {
    if (at == start) {
      return Match::Start;
    }
    // A word starts after anything that is not a letter or a digit ("Cotija-Käse").
    return InWord(text.char32At(text.moveIndex32(at, -1))) ? Match::Inside : Match::WordStart;
  }
  // A match that runs to the end of its word, or to one letter before it (a plural: "egg" in
  // "eggs"), names the thing the word names: "eier" in "Hühnereier", where "egg" in "Eggplant"
  // is only the start of another word. One letter typed is too little to say so.
  static bool EndsWord(const icu::UnicodeString& text, int32_t end, int32_t typed) {
    int32_t left = 0;
    for (int32_t i = end; i < text.length() && left < 2; i = text.moveIndex32(i, 1)) {
      if (!InWord(text.char32At(i))) {
        break;
      }
      ++left;
    }
    return left == 0 || (left == 1 && typed >= 3);
  }
  // Where one match lies; a better one is a word's start before a match inside a word, one that
  // ends its word before one that does not, and the name's start before another word's.
  struct Hit {
    Match match = Match::None;
    bool endsWord = false;
    int Rank() const {
      if (match == Match::None) {
        return 0;
      }
      return 1 + (match >= Match::WordStart ? 4 : 0) + (endsWord ? 2 : 0) +
             (match == Match::Start ? 1 : 0);
    }
    static constexpr int kBest = 8;
    friend bool operator<(const Hit& a, const Hit& b) { return a.Rank() < b.Rank(); }
  };

  // Calls `visit` with the start of every match of the pattern in `text`, in order, until it
  // returns false.
  template <class Visit>
  void EachMatch(const icu::UnicodeString& pattern, const icu::UnicodeString& text, Visit&& visit) {
    if (!collator || text.isEmpty()) {
      return;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!search) {
      search = usearch_openFromCollator(pattern.getBuffer(), pattern.length(), text.getBuffer(),
                                        text.length(), collator->toUCollator(), nullptr, &status);
    } else {
      usearch_setText(search, text.getBuffer(), text.length(), &status);
    }
    for (int32_t at = U_SUCCESS(status) ? usearch_first(search, &status) : USEARCH_DONE;
         U_SUCCESS(status) && at != USEARCH_DONE; at = usearch_next(search, &status)) {
      if (!visit(at)) {
        return;
      }
    }
  }

  // A text's primary collation weights, in order, with the offset in the text each comes
  // from: at primary strength two texts match where their weights do.
  struct Primaries {
    std::vector<uint32_t> weights;
    std::vector<int32_t> offsets;
  };
  Primaries PrimariesOf(const icu::UnicodeString& text) const {
    Primaries primaries;
    auto* rules = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (!rules) {
      return primaries;
    }
    std::unique_ptr<icu::CollationElementIterator> elements(
        rules->createCollationElementIterator(text));
    UErrorCode status = U_ZERO_ERROR;
    while (elements && U_SUCCESS(status)) {
      const int32_t offset = elements->getOffset();
      const int32_t element = elements->next(status);
      if (element == icu::CollationElementIterator::NULLORDER || U_FAILURE(status)) {
        break;
      }
      const uint32_t primary = icu::CollationElementIterator::primaryOrder(element);
      if (primary != 0) {
        primaries.weights.push_back(primary);
        primaries.offsets.push_back(offset);
      }
    }
    return primaries;
  }
  // How the weights `pattern` match those of `name`: the best place any match has.
  static Hit Find(const Primaries& pattern, const Primaries& name, const icu::UnicodeString& text,
                  int32_t typed) {
    Hit best;
    if (pattern.weights.empty()) {
      return best;
    }
    for (auto at = name.weights.begin(); best.Rank() != Hit::kBest;) {
      at = std::search(at, name.weights.end(), pattern.weights.begin(), pattern.weights.end());
      if (at == name.weights.end()) {
        break;
      }
      const auto first = static_cast<std::size_t>(at - name.weights.begin());
      const std::size_t past = first + pattern.weights.size();
      const int32_t end = past < name.offsets.size() ? name.offsets[past] : text.length();
      best = std::max(best, Hit{Place(text, name.offsets[first], 0), EndsWord(text, end, typed)});
      ++at;
    }
    return best;
  }

  // How `pattern` matches `text`, a name of its own: the best place any match has.
  Hit Find(const icu::UnicodeString& pattern, const icu::UnicodeString& text) {
    Hit best;
    const int32_t typed = pattern.countChar32();
    EachMatch(pattern, text, [&](int32_t at) {
      const int32_t end = at + usearch_getMatchedLength(search);
      best = std::max(best, Hit{Place(text, at, 0), EndsWord(text, end, typed)});
      return best.Rank() != Hit::kBest;
    });
    return best;
  }

  void SetPattern(const icu::UnicodeString& pattern) {
    if (search) {
      UErrorCode status = U_ZERO_ERROR;
      usearch_setPattern(search, pattern.getBuffer(), pattern.length(), &status);
      if (U_FAILURE(status)) {
        usearch_close(search);
        search = nullptr;
      }
    }
  }
};

struct Candidate {
  int code = 0;
  std::size_t own = FoodSearch::kNotOwn;
  icu::UnicodeString name;
  icu::UnicodeString english;
  int32_t length = 0;  // of the shown name, in characters
  FoodSearch::Use use;
};

Candidate MakeCandidate(int code, std::size_t own, const std::string& name,
                        const std::string& english) {
  Candidate candidate;
  candidate.code = code;
  candidate.own = own;
  candidate.name = icu::UnicodeString::fromUTF8(name);
  candidate.english = icu::UnicodeString::fromUTF8(english);
  candidate.length = candidate.name.countChar32();
  return candidate;
}

}  // namespace

struct FoodSearch::State {
  State(const icu::Locale& user) : own(user), english(icu::Locale::getEnglish()) {}
  Collation own;
  Collation english;
  std::vector<Candidate> foods;                    // the catalogue's, by code
  std::vector<Candidate> ownFoods;                 // the user's
  std::vector<Collation::Primaries> ownPrimaries;  // of each own food's name
};

FoodSearch::FoodSearch(std::string_view localeTag, std::vector<Food> foods)
    : state_(std::make_unique<State>(icu::Locale(std::string(localeTag).c_str()))) {
  for (Food& food : foods) {
    state_->foods.push_back(MakeCandidate(food.code, kNotOwn, food.name, food.english));
  }
}

FoodSearch::~FoodSearch() = default;

void FoodSearch::SetUse(int code, Use use) {
  for (Candidate& food : state_->foods) {
    if (food.code == code) {
      food.use = use;
    }
  }
}

void FoodSearch::SetOwnFoods(const std::vector<OwnFood>& foods) {
  state_->ownFoods.clear();
  state_->ownFoods.reserve(foods.size());
  state_->ownPrimaries.clear();
  for (std::size_t i = 0; i < foods.size(); ++i) {
    state_->ownFoods.push_back(MakeCandidate(0, i, foods[i].name, std::string()));
    state_->ownFoods.back().use = foods[i].use;
    state_->ownPrimaries.push_back(state_->own.PrimariesOf(state_->ownFoods.back().name));
  }
}

std::vector<FoodSearch::Found> FoodSearch::FindFoods(std::string_view text,
                                                     std::size_t most) const {
  icu::UnicodeString pattern = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  pattern.trim();
  std::vector<Found> result;
  if (pattern.isEmpty() || most == 0) {
    return result;
  }
  // Usable again for every name: the search keeps its pattern and takes each text in turn.
  state_->own.SetPattern(pattern);
  state_->english.SetPattern(pattern);
  struct Matched {
    Collation::Hit hit;
    const Candidate* food = nullptr;
  };
  std::vector<Matched> found;
  for (const Candidate& food : state_->foods) {
    const Collation::Hit hit =
        std::max(state_->own.Find(pattern, food.name), state_->english.Find(pattern, food.english));
    if (hit.match != Collation::Match::None) {
      found.push_back({hit, &food});
    }
  }
  // The own foods by their names' collation weights, which a few hundred names cost next to
  // nothing to compare.
  const Collation::Primaries wanted = state_->own.PrimariesOf(pattern);
  const int32_t typed = pattern.countChar32();
  for (std::size_t i = 0; i < state_->ownFoods.size(); ++i) {
    const Candidate& food = state_->ownFoods[i];
    const Collation::Hit hit = Collation::Find(wanted, state_->ownPrimaries[i], food.name, typed);
    if (hit.match != Collation::Match::None) {
      found.push_back({hit, &food});
    }
  }
  const icu::Collator* order = state_->own.collator.get();
  const auto better = [order](const Matched& a, const Matched& b) {
    const Use& x = a.food->use;
    const Use& y = b.food->use;
    if ((x.times > 0) != (y.times > 0)) {
      return x.times > 0;
    }
    if (x.times != y.times) {
      return x.times > y.times;
    }
    if (x.last != y.last) {
      return x.last > y.last;
    }
    if (a.hit.Rank() != b.hit.Rank()) {
      return b.hit < a.hit;
    }
    // The catalogue lists the common foods of each category first (chicken before emu eggs),
    // so among matches alike it gives the food meant more often than a shorter name does.
    const bool aOwn = a.food->own != kNotOwn;
    if (aOwn != (b.food->own != kNotOwn)) {
      return !aOwn;
    }
    if (!aOwn && a.food->code != b.food->code) {
      return a.food->code < b.food->code;
    }
    if (a.food->length != b.food->length) {
      return a.food->length < b.food->length;
    }
    if (order) {
      UErrorCode status = U_ZERO_ERROR;
      const UCollationResult result = order->compare(a.food->name, b.food->name, status);
      if (result != UCOL_EQUAL) {
        return result == UCOL_LESS;
      }
    }
    return a.food->code != b.food->code ? a.food->code < b.food->code : a.food->own < b.food->own;
  };
  const std::size_t kept = std::min(most, found.size());
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                    better);
  for (std::size_t i = 0; i < kept; ++i) {
    result.push_back({found[i].food->code, found[i].food->own});
  }
  return result;
}

std::vector<int> FoodSearch::Find(std::string_view text, std::size_t most) const {
  std::vector<int> codes;
  for (const Found& food : FindFoods(text, state_->foods.size() + state_->ownFoods.size())) {
    if (food.own == kNotOwn && codes.size() < most) {
      codes.push_back(food.code);
    }
  }
  return codes;
}
