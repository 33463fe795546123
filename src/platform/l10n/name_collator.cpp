/*
 * Makes one ICU collator for the language and compares names with it, or by their bytes when ICU
 * reports a failure.
 */
#include "platform/l10n/name_collator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include "platform/log/log.h"

NameCollator::NameCollator(const std::string& languageTag) {
  UErrorCode status = U_ZERO_ERROR;
  collator_.reset(
      icu::Collator::createInstance(icu::Locale::createCanonical(languageTag.c_str()), status));
  if (U_FAILURE(status)) {
    collator_.reset();
    Log::Error("cannot sort names in '" + languageTag + "': " + u_errorName(status));
  }
}

// Defined here because the header only declares icu::Collator, and deleting it needs the full
// type.
NameCollator::~NameCollator() = default;

bool NameCollator::Less(std::string_view a, std::string_view b) const {
  if (!collator_) {
    return a < b;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult order =
      collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                             icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) {
    return a < b;
  }
  // Names that collate as equal give false in both directions, as sorting requires.
  return order == UCOL_LESS;
}
