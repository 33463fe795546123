// Reads one language's own compiled bundle of a string table, without any fallback, so the
// bundle tests can check exactly what each language carries.
#pragma once

#include <gtest/gtest.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The bundle tests compare the file names found on disk with this set for equality, so a language
// added to or dropped from the build needs the same change here. The name "root" stands for the
// English texts.
inline const std::set<std::string> kBundleLanguages = {"root", "el", "de", "fr", "es", "it", "pt"};

// Gives the directory of one table, ending in a slash: with PD_BINARY_DIR at /b, "UI" gives
// /b/bin/l10n/UI/. Without the variable the path starts at the current directory.
inline std::string BundlePath(const std::string& table) {
  const char* binary = std::getenv("PD_BINARY_DIR");
  return std::string(binary ? binary : ".") + "/bin/l10n/" + table + "/";
}

inline std::map<std::string, std::string> ReadBundle(const std::string& table,
                                                     const std::string& language) {
  struct Closer {
    void operator()(UResourceBundle* bundle) const { ures_close(bundle); }
  };
  UErrorCode status = U_ZERO_ERROR;
  // The direct open skips the parent bundles and the default locale, so a key that "de" lacks is
  // absent from the map instead of being filled in from root.
  std::unique_ptr<UResourceBundle, Closer> bundle(
      ures_openDirect(BundlePath(table).c_str(), language.c_str(), &status));
  EXPECT_TRUE(U_SUCCESS(status)) << table << "/" << language << ": " << u_errorName(status);
  std::map<std::string, std::string> entries;
  // A bundle that won't open has already failed the test above; the caller then gets an empty map,
  // on which at() throws.
  if (U_FAILURE(status)) {
    return entries;
  }
  while (ures_hasNext(bundle.get())) {
    int32_t length = 0;
    const char* key = nullptr;
    // ICU calls do nothing when handed a failed status, so it is cleared before each string.
    status = U_ZERO_ERROR;
    const UChar* text = ures_getNextString(bundle.get(), &length, &key, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << language << " " << (key ? key : "?");
    std::string utf8;
    icu::UnicodeString(text, length).toUTF8String(utf8);
    entries[key] = utf8;
  }
  return entries;
}

// The food catalogue's codes and label texts, in table order, as the bundles are made from.
inline std::vector<std::pair<int, std::string>> CatalogueLabels() {
  const char* source = std::getenv("PD_SOURCE_DIR");
  std::ifstream catalogue(std::string(source ? source : ".") + "/data/catalogue.tsv");
  EXPECT_TRUE(catalogue) << "data/catalogue.tsv";
  std::vector<std::pair<int, std::string>> labels;
  std::string line;
  std::getline(catalogue, line);  // the column names
  while (std::getline(catalogue, line)) {
    std::istringstream fields(line);
    std::string code;
    std::string label;
    std::getline(fields, code, '\t');
    std::getline(fields, label, '\t');
    // Columns after the second are ignored. A code that isn't a number makes stoi throw, which
    // ends the test.
    labels.emplace_back(std::stoi(code), label);
  }
  return labels;
}
