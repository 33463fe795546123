// String tables read from compiled ICU resource bundles, one folder per table below the
// bundle directory (<dir>/UI/root.res, <dir>/UI/de.res, ...). Each bundle is opened once per
// table and language and kept, so switching languages back and forth reopens nothing. A
// language without a bundle of its own falls back to its base language and then to root
// (English), never to the process's default locale. A table that cannot be opened at all
// gives empty texts and one error line.
#pragma once

#include <unicode/ures.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/l10n/string_tables.h"

class IcuStringTables : public StringTables {
 public:
  IcuStringTables(std::filesystem::path bundleDirectory, std::string_view language);
  IcuStringTables(const IcuStringTables&) = delete;
  IcuStringTables& operator=(const IcuStringTables&) = delete;

  std::string Lookup(std::string_view table, std::string_view key) const override;
  void SelectLanguage(std::string_view tag) override;
  std::string SelectedLanguage() const override;

  // The locale of the bundle that lookups in `table` start from ("de" for "de_AT", "root"
  // for English or an unknown language); empty when the table cannot be opened.
  std::string ResolvedLocale(std::string_view table) const;

  // PROTEIN_DIARY_L10N_DIR when set; else <exeDir>/l10n/ when it exists (a build tree);
  // else the installed <exeDir>/../share/protein-diary/l10n/. Always ends in a separator.
  static std::filesystem::path FindBundleDirectory(const std::filesystem::path& exeDir);

 private:
  struct BundleCloser {
    void operator()(UResourceBundle* bundle) const { ures_close(bundle); }
  };
  using Bundle = std::unique_ptr<UResourceBundle, BundleCloser>;

  // The cached bundle of `table` in the selected language; nullptr when it cannot be opened.
  UResourceBundle* BundleFor(const std::string& table) const;
  Bundle Open(const std::string& table) const;

  std::filesystem::path directory_;
  std::string language_;
  mutable std::mutex mutex_;
  mutable std::map<std::pair<std::string, std::string>, Bundle> bundles_;
  mutable std::set<std::string> reportedTables_;
};
