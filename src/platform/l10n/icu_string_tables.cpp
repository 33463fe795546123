/*
 * Serves texts from ICU bundles: a request takes the bundle of its table in the current language
 * from a cache, which opens it the first time. Lookup, SelectLanguage, SelectedLanguage and
 * ResolvedLocale hold one mutex throughout, and it covers the language, the cache and the set of
 * tables already reported. BundleFor and Open do not lock and count on their caller holding it.
 */
#include "platform/l10n/icu_string_tables.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>

#include "platform/l10n/locale_chain.h"
#include "platform/log/log.h"

namespace {

std::string WithTrailingSeparator(const std::filesystem::path& directory) {
  std::string text = directory.string();
  if (text.empty() || text.back() != '/') {
    text += '/';
  }
  return text;
}

}  // namespace

IcuStringTables::IcuStringTables(std::filesystem::path bundleDirectory, std::string_view language)
    : directory_(std::move(bundleDirectory)), language_(language) {}

std::string IcuStringTables::Lookup(std::string_view table, std::string_view key) const {
  std::lock_guard lock(mutex_);
  UResourceBundle* bundle = BundleFor(std::string(table));
  if (bundle == nullptr) {
    return "";
  }
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // A view need not end in a zero byte, which ICU expects of a key, so the key is copied into a
  // string first.
  const UChar* text = ures_getStringByKey(bundle, std::string(key).c_str(), &length, &status);
  if (U_FAILURE(status)) {
    return "";
  }
  std::string result;
  icu::UnicodeString(text, length).toUTF8String(result);
  return result;
}

void IcuStringTables::SelectLanguage(std::string_view tag) {
  std::lock_guard lock(mutex_);
  language_ = std::string(tag);
}

std::string IcuStringTables::SelectedLanguage() const {
  std::lock_guard lock(mutex_);
  return language_;
}

std::string IcuStringTables::ResolvedLocale(std::string_view table) const {
  std::lock_guard lock(mutex_);
  UResourceBundle* bundle = BundleFor(std::string(table));
  if (bundle == nullptr) {
    return "";
  }
  UErrorCode status = U_ZERO_ERROR;
  const char* locale = ures_getLocaleByType(bundle, ULOC_ACTUAL_LOCALE, &status);
  return U_SUCCESS(status) && locale != nullptr ? locale : "";
}

UResourceBundle* IcuStringTables::BundleFor(const std::string& table) const {
  // The language is part of the slot, so a switch leaves earlier bundles in place. A failed open
  // is kept as a null pointer and is not tried again for that pair.
  const auto slot = std::make_pair(table, language_);
  auto found = bundles_.find(slot);
  if (found == bundles_.end()) {
    found = bundles_.emplace(slot, Open(table)).first;
  }
  return found->second.get();
}

IcuStringTables::Bundle IcuStringTables::Open(const std::string& table) const {
  const std::string path = WithTrailingSeparator(directory_ / table);
  const std::vector<std::string> chain = LocaleChain(language_);
  UErrorCode status = U_ZERO_ERROR;
  Bundle bundle(ures_open(path.c_str(), chain.front().c_str(), &status));
  if (U_SUCCESS(status)) {
    // ICU tries the process's default locale before root; a bundle from outside the
    // requested chain is replaced by root.
    UErrorCode localeStatus = U_ZERO_ERROR;
    const char* actual = ures_getLocaleByType(bundle.get(), ULOC_ACTUAL_LOCALE, &localeStatus);
    // With only de and root present, "de_AT" opens as "de", which its chain holds; a request for
    // "el" that opens as the process's "de" is replaced by root.
    const bool inChain = U_SUCCESS(localeStatus) && actual != nullptr &&
                         std::find(chain.begin(), chain.end(), actual) != chain.end();
    if (inChain) {
      return bundle;
    }
    status = U_ZERO_ERROR;
    bundle.reset(ures_open(path.c_str(), "root", &status));
    if (U_SUCCESS(status)) {
      return bundle;
    }
  }
  bundle.reset();
  // The set is keyed by table alone, so a table that fails in several languages is logged once.
  if (reportedTables_.insert(table).second) {
    Log::Error("String table \"" + table + "\" not found: no bundle in " + path + " (" +
               u_errorName(status) + "); its texts will be empty.");
  }
  return bundle;
}

std::filesystem::path IcuStringTables::FindBundleDirectory(const std::filesystem::path& exeDir) {
  const char* overrideDirectory = std::getenv("PROTEIN_DIARY_L10N_DIR");
  if (overrideDirectory != nullptr && *overrideDirectory != '\0') {
    return WithTrailingSeparator(overrideDirectory);
  }
  std::error_code error;
  const std::filesystem::path buildTree = exeDir / "l10n";
  // The error code keeps this check from throwing; a folder that cannot be examined counts as
  // absent and the installed path is used.
  if (std::filesystem::is_directory(buildTree, error)) {
    return WithTrailingSeparator(buildTree);
  }
  return WithTrailingSeparator(exeDir / ".." / "share" / "protein-diary" / "l10n");
}
