#include "history/history_format.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/numfmt.h>
#include <unicode/plurrule.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>

struct HistoryFormat::State {
  icu::Locale locale;
  std::unique_ptr<icu::NumberFormat> percent;
  std::unique_ptr<icu::DateTimePatternGenerator> patterns;
  std::unique_ptr<icu::PluralRules> plurals;
  // Date formats by skeleton, made on first use.
  mutable std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> dates;
};

namespace {

// A Gregorian change long before year 1: every date the app keeps is a Gregorian one.
constexpr UDate kProlepticChange = -8.64e15;

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

HistoryFormat::HistoryFormat(std::string_view localeTag)
    : numbers_(localeTag), state_(std::make_unique<State>()) {
  // The numbers' own resolution decides which locale is real (an unknown tag is English).
  state_->locale = icu::Locale(numbers_.LocaleTag().c_str());
  UErrorCode status = U_ZERO_ERROR;
  state_->percent.reset(icu::NumberFormat::createPercentInstance(state_->locale, status));
  if (U_FAILURE(status)) {
    state_->percent.reset();
  }
  status = U_ZERO_ERROR;
  state_->patterns.reset(icu::DateTimePatternGenerator::createInstance(state_->locale, status));
  if (U_FAILURE(status)) {
    state_->patterns.reset();
  }
  status = U_ZERO_ERROR;
  state_->plurals.reset(icu::PluralRules::forLocale(state_->locale, status));
  if (U_FAILURE(status)) {
    state_->plurals.reset();
  }
}

HistoryFormat::~HistoryFormat() = default;

std::string HistoryFormat::Grams(float grams) const {
  return numbers_.Format(grams);
}

float HistoryFormat::RoundGrams(float grams, int decimals) {
  if (!std::isfinite(grams)) {
    return grams;
  }
  const double scale = std::pow(10.0, decimals);
  // Adding 0 turns a rounded -0 into 0, which reads without its sign.
  return static_cast<float>(std::round(static_cast<double>(grams) * scale) / scale + 0.0);
}

std::string HistoryFormat::ReadableGrams(float grams, int decimals) const {
  return numbers_.Format(RoundGrams(grams, decimals));
}

std::string HistoryFormat::Percent(double share) const {
  if (!state_->percent || !std::isfinite(share)) {
    return numbers_.Format(static_cast<float>(share * 100)) + "%";
  }
  icu::UnicodeString text;
  state_->percent->format(share, text);
  return ToUtf8(text);
}

std::string HistoryFormat::Date(const LocalDateTime& time, std::string_view skeleton) const {
  if (!state_->patterns) {
    return time.ToIso();
  }
  auto it = state_->dates.find(skeleton);
  if (it == state_->dates.end()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = state_->patterns->getBestPattern(
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(skeleton.data(), static_cast<int32_t>(skeleton.size()))),
        status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, state_->locale, status);
    if (U_FAILURE(status)) {
      return time.ToIso();
    }
    // The format reads the date back in a calendar of its own: proleptic Gregorian too, or a
    // date before 1582 would be written in the Julian calendar.
    auto calendar = std::make_unique<icu::GregorianCalendar>(state_->locale, status);
    calendar->setGregorianChange(kProlepticChange, status);
    if (U_FAILURE(status)) {
      return time.ToIso();
    }
    format->adoptCalendar(calendar.release());
    // The wall-clock fields are laid out in GMT, so no zone or summer time moves them.
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    it = state_->dates.emplace(std::string(skeleton), std::move(format)).first;
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), status);
  // Proleptic Gregorian dates, as the stored ISO text means them.
  calendar.setGregorianChange(kProlepticChange, status);
  calendar.clear();
  calendar.set(time.year, time.month - 1, time.day, time.hour, time.minute, time.second);
  const UDate date = calendar.getTime(status);
  if (U_FAILURE(status)) {
    return time.ToIso();
  }
  icu::UnicodeString text;
  it->second->format(date, text);
  return ToUtf8(text);
}

std::string HistoryFormat::PluralKeyword(long long count) const {
  if (!state_->plurals) {
    return count == 1 ? "one" : "other";
  }
  return ToUtf8(state_->plurals->select(static_cast<double>(count)));
}

std::string HistoryFormat::Fill(std::string text, const std::vector<std::string>& values) {
  // One pass, so a value that itself holds "{1}" is never filled again.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
        text[i + 2] == '}' && static_cast<std::size_t>(text[i + 1] - '0') < values.size()) {
      out += values[static_cast<std::size_t>(text[i + 1] - '0')];
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
