// The player's folders follow one rule for every kind: an absolute value of the kind's
// variable, else the default below the home folder; a relative value counts as unset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dospath.h"
#include "platform/user_folders.h"

namespace {

// Sets a variable for the life of the object (nullptr: unset), then puts it back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFolders, AnAbsoluteValueCountsAndAnythingElseFallsBackBelowHome) {
  const ScopedVariable home("HOME", "/home/player");
  const struct {
    UserFolder kind;
    const char* variable;
    const char* value;  // nullptr: unset
    const char* expected;
  } cases[] = {
      {UserFolder::Data, "XDG_DATA_HOME", "/srv/data", "/srv/data"},
      {UserFolder::Data, "XDG_DATA_HOME", "relative/data", "/home/player/.local/share"},
      {UserFolder::Data, "XDG_DATA_HOME", "", "/home/player/.local/share"},
      {UserFolder::Data, "XDG_DATA_HOME", nullptr, "/home/player/.local/share"},
      {UserFolder::Config, "XDG_CONFIG_HOME", "/etc/player", "/etc/player"},
      {UserFolder::Config, "XDG_CONFIG_HOME", "config", "/home/player/.config"},
      {UserFolder::Config, "XDG_CONFIG_HOME", nullptr, "/home/player/.config"},
      {UserFolder::State, "XDG_STATE_HOME", "/var/player", "/var/player"},
      {UserFolder::State, "XDG_STATE_HOME", "state", "/home/player/.local/state"},
      {UserFolder::State, "XDG_STATE_HOME", nullptr, "/home/player/.local/state"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
    const ScopedVariable variable(c.variable, c.value);
    EXPECT_EQ(UserFolderOf(c.kind), c.expected);
  }
}

TEST(UserFolders, WithoutHomeTheUserDatabaseGivesTheHomeFolder) {
  const ScopedVariable home("HOME", nullptr);
  const std::string found = HomeFolder();
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front(), '/');
  const ScopedVariable data("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(UserFolderOf(UserFolder::Data), found + "/.local/share");
}

// Drive c: lives in the data folder by the same rule: a relative $XDG_DATA_HOME is not
// taken, as it would move with the current folder.
TEST(UserFolders, DriveCFollowsTheDataFolder) {
  const std::string base = testing::TempDir() + "user_folders_home";
  const ScopedVariable drive("VEXILO_DRIVE_C", nullptr);
  const ScopedVariable home("HOME", base.c_str());
  const ScopedVariable data("XDG_DATA_HOME", "relative");
  EXPECT_EQ(DriveHostRoot('c'), base + "/.local/share/vexilo/drive_c");
}

}  // namespace
