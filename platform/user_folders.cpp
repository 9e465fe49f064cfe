/*
 * Looks up folders from the environment; UserFolderOf falls back on HomeFolder only when its
 * variable is unset or not absolute.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return "/";
}

std::string UserFolderOf(UserFolder kind) {
  struct Rule {
    const char* variable;
    const char* belowHome;
  };
  // Indexed by the enum's value, so the rows must stay in the order Data, Config, State; swapping
  // two would exchange their folders.
  static constexpr Rule kRules[] = {{"XDG_DATA_HOME", "/.local/share"},
                                    {"XDG_CONFIG_HOME", "/.config"},
                                    {"XDG_STATE_HOME", "/.local/state"}};
  const Rule& rule = kRules[static_cast<int>(kind)];
  if (const char* value = std::getenv(rule.variable); value != nullptr && value[0] == '/')
    return value;
  return HomeFolder() + rule.belowHome;
}
