/*
 * Checks how the data directory is chosen from an explicit path, XDG_DATA_HOME and HOME, and then
 * how the chosen folder is created or kept. The environment is changed through a scoped helper, so
 * one case does not leak into the next, and the paths lie in scratch folders except where a
 * relative one is the point.
 */
#include "platform/files/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files/scratch_directory.h"

namespace {

// Sets or clears an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, as the pointer from getenv may not survive a
    // setenv. If the variable was unset, old_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct ResolutionCase {
  const char* name;
  std::optional<std::string> explicitDir;  // relative to the scratch folder
  std::optional<std::string> xdg;          // relative to the scratch folder, or "rel:..."
  std::optional<std::string> home;
  std::optional<std::string> expected;  // relative to the scratch folder; none = error
};

// Turns a table entry into the value to use: "xdg" becomes a path in the scratch folder,
// "rel:relative/xdg" becomes "relative/xdg", and "rel:" alone becomes an empty string, which is
// set but empty and so differs from no value.
std::optional<std::string> Under(const ScratchDirectory& scratch,
                                 const std::optional<std::string>& value) {
  if (!value) {
    return std::nullopt;
  }
  if (value->rfind("rel:", 0) == 0) {
    return value->substr(4);
  }
  return (scratch.Path() / *value).string();
}

TEST(DataDirectoryTest, ResolvesInOrderExplicitThenXdgThenHome) {
  const ResolutionCase cases[] = {
      {"explicit wins", "given/dir", "xdg", "home", "given/dir"},
      {"xdg when no explicit", std::nullopt, "xdg", "home", "xdg/protein-diary"},
      {"home when no xdg", std::nullopt, std::nullopt, "home", "home/.local/share/protein-diary"},
      {"relative xdg ignored", std::nullopt, "rel:relative/xdg", "home",
       "home/.local/share/protein-diary"},
      {"empty xdg ignored", std::nullopt, "rel:", "home", "home/.local/share/protein-diary"},
      {"nothing usable", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"relative home only", std::nullopt, std::nullopt, "rel:home", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch;
    // Both variables are set or cleared in every case, so the real environment of whoever runs the
    // test cannot decide the result.
    ScopedEnv xdg("XDG_DATA_HOME", Under(scratch, c.xdg));
    ScopedEnv home("HOME", Under(scratch, c.home));
    std::string error;
    auto dir = DataDirectory::Open(Under(scratch, c.explicitDir), &error);
    if (!c.expected) {
      EXPECT_FALSE(dir.has_value());
      // With nothing usable, the message has to point to the option that would help.
      EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(dir.has_value()) << error;
    EXPECT_EQ(dir->Path(), scratch.Path() / *c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(dir->Path()));
  }
}

TEST(DataDirectoryTest, CreatesMissingFoldersPrivateWhateverTheUmask) {
  ScratchDirectory scratch;
  // With a umask of 0 nothing is masked out, so 0700 can only come from the code under test. The
  // mask belongs to the whole process and is put back before an assertion can leave the test.
  const mode_t oldMask = ::umask(0);
  std::string error;
  auto dir = DataDirectory::Open((scratch.Path() / "a" / "b" / "c").string(), &error);
  ::umask(oldMask);
  ASSERT_TRUE(dir.has_value()) << error;
  for (const char* sub : {"a", "a/b", "a/b/c"}) {
    EXPECT_EQ(ScratchDirectory::Mode(scratch.Path() / sub), 0700u) << sub;
  }
}

TEST(DataDirectoryTest, KeepsAnExistingFolderAndItsContents) {
  ScratchDirectory scratch;
  const auto existing = scratch.Path() / "data";
  std::filesystem::create_directory(existing);
  // 0750 differs from the 0700 given to new folders, so a mode reset on opening would be noticed.
  std::filesystem::permissions(existing, std::filesystem::perms(0750));
  ScratchDirectory::WriteFile(existing / "prefs.sqlite3", "keep me");
  std::string error;
  auto dir = DataDirectory::Open(existing.string(), &error);
  ASSERT_TRUE(dir.has_value()) << error;
  EXPECT_EQ(ScratchDirectory::ReadFile(existing / "prefs.sqlite3"), "keep me");
  EXPECT_EQ(ScratchDirectory::Mode(existing), 0750u);
}

TEST(DataDirectoryTest, RelativeExplicitPathBecomesAbsolute) {
  std::string error;
  auto path = DataDirectory::Resolve(std::string("some/rel"), &error);
  ASSERT_TRUE(path.has_value()) << error;
  EXPECT_TRUE(path->is_absolute());
  // The working directory is put in front: from /work the result is /work/some/rel.
  EXPECT_EQ(*path, std::filesystem::current_path() / "some/rel");
}

TEST(DataDirectoryTest, FailsClearlyWhenAFileIsInTheWay) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile(scratch.Path() / "file", "x");
  struct Case {
    const char* name;
    std::string dir;
  } cases[] = {{"the folder itself", (scratch.Path() / "file").string()},
               {"a parent", (scratch.Path() / "file" / "sub").string()},
               {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DataDirectory::Open(c.dir, &error).has_value());
    EXPECT_FALSE(error.empty());
    // An empty path has no name to look for in the message, and searching for "" would succeed on
    // any text.
    if (!c.dir.empty()) {
      EXPECT_NE(error.find(c.dir), std::string::npos) << error;
    }
  }
  EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "file"), "x");
}

}  // namespace
