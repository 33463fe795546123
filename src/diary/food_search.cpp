#include "diary/food_search.h"

#include <unicode/coll.h>
#include <unicode/tblcoll.h>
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

  // Where `pattern` first matches in `text`: 0 at its start, more inside it, none at all.
  std::optional<int32_t> Match(const icu::UnicodeString& pattern, const icu::UnicodeString& text) {
    if (!collator || text.isEmpty()) {
      return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!search) {
      search = usearch_openFromCollator(pattern.getBuffer(), pattern.length(), text.getBuffer(),
                                        text.length(), collator->toUCollator(), nullptr, &status);
    } else {
      usearch_setText(search, text.getBuffer(), text.length(), &status);
    }
    if (U_FAILURE(status)) {
      return std::nullopt;
    }
    const int32_t at = usearch_first(search, &status);
    if (U_FAILURE(status) || at == USEARCH_DONE) {
      return std::nullopt;
    }
    return at;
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
  icu::UnicodeString name;
  icu::UnicodeString english;
  int32_t length = 0;  // of the shown name, in characters
};

}  // namespace

struct FoodSearch::State {
  State(const icu::Locale& user) : own(user), english(icu::Locale::getEnglish()) {}
  Collation own;
  Collation english;
  std::vector<Candidate> foods;
};

FoodSearch::FoodSearch(std::string_view localeTag, std::vector<Food> foods)
    : state_(std::make_unique<State>(icu::Locale(std::string(localeTag).c_str()))) {
  for (Food& food : foods) {
    Candidate candidate;
    candidate.code = food.code;
    candidate.name = icu::UnicodeString::fromUTF8(food.name);
    candidate.english = icu::UnicodeString::fromUTF8(food.english);
    candidate.length = candidate.name.countChar32();
    state_->foods.push_back(std::move(candidate));
  }
}

FoodSearch::~FoodSearch() = default;

std::vector<int> FoodSearch::Find(std::string_view text, std::size_t most) const {
  icu::UnicodeString pattern = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  pattern.trim();
  std::vector<int> codes;
  if (pattern.isEmpty() || most == 0) {
    return codes;
  }
  // Usable again for every name: the search keeps its pattern and takes each text in turn.
  state_->own.SetPattern(pattern);
  state_->english.SetPattern(pattern);
  struct Found {
    bool starts = false;
    const Candidate* food = nullptr;
  };
  std::vector<Found> found;
  for (const Candidate& food : state_->foods) {
    const std::optional<int32_t> own = state_->own.Match(pattern, food.name);
    const std::optional<int32_t> english = state_->english.Match(pattern, food.english);
    if (own || english) {
      found.push_back({(own && *own == 0) || (english && *english == 0), &food});
    }
  }
  const icu::Collator* order = state_->own.collator.get();
  std::sort(found.begin(), found.end(), [order](const Found& a, const Found& b) {
    if (a.starts != b.starts) {
      return a.starts;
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
    return a.food->code < b.food->code;
  });
  for (std::size_t i = 0; i < found.size() && i < most; ++i) {
    codes.push_back(found[i].food->code);
  }
  return codes;
}
