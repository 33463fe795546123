/*
 * Runs IcuStringTables against the bundles in the build tree and checks which text each language
 * tag and key gives. A lookup tries the selected language, then its base language, then the
 * English root, and a miss ends in an empty string. ErrorLines takes over the log sink for a
 * scope, so a test can tell a quiet miss from a reported failure. Some tests change state of the
 * whole process, the ICU default locale or an environment variable, and reset it as their last
 * steps.
 */
#include "platform/l10n/icu_string_tables.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace {

// PD_BINARY_DIR has to be set before these tests run, since no default directory takes its place
// here.
std::filesystem::path BundleDirectory() {
  return std::filesystem::path(std::getenv("PD_BINARY_DIR")) / "bin" / "l10n";
}

// Collects error lines for the lifetime of the test, then restores the previous sink.
class ErrorLines {
 public:
  // The sink captures this object's address, so the object has to stay where it was built until
  // the destructor has put the previous sink back.
  ErrorLines()
      : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
          // Lines below or beside the error level are dropped, not passed on to the previous sink.
          if (level == LogLevel::Error) {
            lines_.emplace_back(line);
          }
        })) {}
  ~ErrorLines() { Log::SetSink(previous_); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // Declared before previous_ and so built first: the sink installed while previous_ is being
  // initialised may write here at once.
  std::vector<std::string> lines_;
  Log::Sink previous_;
};

// One language tag with the locale it should resolve to and the texts expected for String5 (pork)
// and String3 (proteins).
struct FallbackCase {
  const char* tag;
  const char* resolved;
  const char* pork;
  const char* proteins;
};

TEST(IcuStringTables, LanguageFallsBackToBaseLanguageThenEnglishRoot) {
  // Region tags work with an underscore or a hyphen and lose the region: "de-CH" resolves to "de".
  // English has no bundle of its own, so "en" and "en_GB" resolve to root, as do unknown and empty
  // tags. A tag shaped like a path, "../de", also gives root and not the German bundle.
  const FallbackCase cases[] = {
      {"de", "de", "g Schweinefleisch", "g Protein"},
      {"de_AT", "de", "g Schweinefleisch", "g Protein"},
      {"de-CH", "de", "g Schweinefleisch", "g Protein"},
      {"pt_BR", "pt", "g de carne de porco", "g de proteínas"},
      {"el_GR", "el", "γρ. χοιρινό", "γρ. πρωτεΐνης"},
      {"fr", "fr", "g de porc", "g de protéines"},
      {"es_MX", "es", "g de cerdo", "g de proteínas"},
      {"it", "it", "g di maiale", "g di proteine"},
      {"en", "root", "gr of Pork", "gr of proteins"},
      {"en_GB", "root", "gr of Pork", "gr of proteins"},
      {"xx", "root", "gr of Pork", "gr of proteins"},
      {"", "root", "gr of Pork", "gr of proteins"},
      {"../de", "root", "gr of Pork", "gr of proteins"},
  };
  ErrorLines errors;
  for (const FallbackCase& c : cases) {
    IcuStringTables tables(BundleDirectory(), c.tag);
    EXPECT_EQ(tables.ResolvedLocale("UI"), c.resolved) << c.tag;
    EXPECT_EQ(tables.Lookup("UI", "String5"), c.pork) << c.tag;
    EXPECT_EQ(tables.Lookup("UI", "String3"), c.proteins) << c.tag;
  }
  // Falling back is normal behaviour, so none of the tags above may log an error.
  EXPECT_TRUE(errors.Lines().empty());
}

TEST(IcuStringTables, UnknownLanguageIgnoresTheProcessDefaultLocale) {
  const std::string previous = uloc_getDefault();
  UErrorCode status = U_ZERO_ERROR;
  // ICU's ordinary open tries the process default locale before root. With German as that default,
  // such a detour would show up as a German caption for "xx", "en" or the empty tag.
  uloc_setDefault("de_DE", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (const char* tag : {"xx", "en", ""}) {
    IcuStringTables tables(BundleDirectory(), tag);
    EXPECT_EQ(tables.Lookup("UI", "String2"), " DAILY PROTEINS:") << tag;
  }
  // A language that does have a bundle must still win over the German default.
  IcuStringTables greek(BundleDirectory(), "el");
  EXPECT_EQ(greek.Lookup("UI", "String2"), " ΗΜΕΡΗΣΙΕΣ ΠΡΩΤΕΪΝΕΣ:");
  uloc_setDefault(previous.c_str(), &status);
}

// One object is switched back and forth, so texts kept from an earlier language would show: "xx"
// after "el" has to give the English root text, not the Greek one.
TEST(IcuStringTables, SwitchingLanguageWhileRunningChangesLaterLookups) {
  IcuStringTables tables(BundleDirectory(), "en");
  EXPECT_EQ(tables.Lookup("UI", "String1"), "gr of Chicken");
  tables.SelectLanguage("el");
  EXPECT_EQ(tables.SelectedLanguage(), "el");
  EXPECT_EQ(tables.Lookup("UI", "String1"), "γρ. κοτόπουλο");
  tables.SelectLanguage("fr_CA");
  EXPECT_EQ(tables.Lookup("UI", "String1"), "g de poulet");
  tables.SelectLanguage("el");
  EXPECT_EQ(tables.Lookup("UI", "String57"), "ml αγελαδινό γάλα");
  tables.SelectLanguage("xx");
  EXPECT_EQ(tables.Lookup("UI", "String163"), "gr of Ostrich Eggs");
}

TEST(IcuStringTables, MissingKeyGivesEmptyTextWithoutLogging) {
  ErrorLines errors;
  IcuStringTables tables(BundleDirectory(), "de");
  // String0 and String164 lie just outside the keys in use, 1 to 163, and "string5" shows that
  // keys are case-sensitive.
  for (const char* key : {"String0", "String164", "", "string5"}) {
    EXPECT_EQ(tables.Lookup("UI", key), "") << key;
  }
  EXPECT_TRUE(errors.Lines().empty());
}

TEST(IcuStringTables, MissingDirectoryOrTableGivesEmptyTextAndOneErrorLine) {
  struct Case {
    std::filesystem::path directory;
    const char* table;
  };
  // First the whole directory is missing, then only the table inside a directory that exists.
  const Case cases[] = {
      {"/nonexistent/protein-diary/l10n", "UI"},
      {BundleDirectory(), "Menus"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so the count of one below belongs to that case alone.
    ErrorLines errors;
    IcuStringTables tables(c.directory, "de");
    EXPECT_EQ(tables.Lookup(c.table, "String2"), "");
    EXPECT_EQ(tables.Lookup(c.table, "String3"), "");
    tables.SelectLanguage("el");
    EXPECT_EQ(tables.Lookup(c.table, "String2"), "");
    // Three lookups in two languages fail, yet one line is logged: the failure is reported once
    // per table and a change of language doesn't report it again.
    ASSERT_EQ(errors.Lines().size(), 1u) << c.directory << " " << c.table;
    EXPECT_NE(errors.Lines()[0].find((c.directory / c.table).string()), std::string::npos)
        << errors.Lines()[0];
  }
}

TEST(IcuStringTables, FindBundleDirectoryPrefersOverrideThenBuildTreeThenInstall) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("pd-l10n-find-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  const std::filesystem::path exeDir = root / "bin";
  std::filesystem::create_directories(exeDir);
  // An override inherited from the environment would win over the other two places and hide them.
  unsetenv("PROTEIN_DIARY_L10N_DIR");

  // There is no l10n directory beside the program yet, so the install path is given, although
  // nothing exists there either.
  EXPECT_EQ(IcuStringTables::FindBundleDirectory(exeDir).string(),
            (exeDir / ".." / "share" / "protein-diary" / "l10n").string() + "/");
  std::filesystem::create_directories(exeDir / "l10n");
  EXPECT_EQ(IcuStringTables::FindBundleDirectory(exeDir).string(),
            (exeDir / "l10n").string() + "/");
  // The override wins over the existing build tree directory, needs no directory of its own on
  // disk and gains a closing slash.
  setenv("PROTEIN_DIARY_L10N_DIR", "/opt/texts", 1);
  EXPECT_EQ(IcuStringTables::FindBundleDirectory(exeDir).string(), "/opt/texts/");
  // An empty override counts as none, so the build tree directory is chosen again.
  setenv("PROTEIN_DIARY_L10N_DIR", "", 1);
  EXPECT_EQ(IcuStringTables::FindBundleDirectory(exeDir).string(),
            (exeDir / "l10n").string() + "/");
  unsetenv("PROTEIN_DIARY_L10N_DIR");
  std::filesystem::remove_all(root);
}

TEST(IcuStringTables, FoundBuildTreeDirectoryServesTheTexts) {
  // The parent of the bundle directory plays the program's directory, so with no override set the
  // search finds the l10n directory inside it.
  IcuStringTables tables(IcuStringTables::FindBundleDirectory(BundleDirectory().parent_path()),
                         "it");
  EXPECT_EQ(tables.Lookup("UI", "String4"), "g di manzo");
}

}  // namespace
