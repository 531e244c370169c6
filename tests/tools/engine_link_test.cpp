// zi93-ret links the engine alone: no symbol that an object of the screen
// code defines is defined in it, so a call from the engine into a screen
// fails to link rather than drawing behind a headless tool's back. The
// build names the screens' objects and the tool.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/commands.h"

namespace {

#if !defined(ZI93_SCREEN_OBJECTS_FILE) || !defined(ZI93_RET_PATH)
#error "the engine-link test needs the screens' objects and zi93-ret's path"
#endif

// The strong global symbols the file defines, as nm lists them (mangled,
// so that overloads stay apart). Weak ones (inline functions and template
// instances, which every user may define) and local ones are left out.
std::set<std::string> defined_symbols(const std::string& file, bool* read) {
  const CommandRun run = run_command("nm --defined-only -P " + shell_quoted(file) + " 2>/dev/null");
  *read = run.status == 0;
  std::set<std::string> symbols;
  std::istringstream lines(run.out);
  std::string name;
  std::string type;
  std::string rest;
  while (lines >> name >> type) {
    std::getline(lines, rest);
    if (type.size() == 1 && std::string("TDBRGSC").find(type[0]) != std::string::npos) symbols.insert(name);
  }
  return symbols;
}

std::string demangled(const std::string& name) {
  const CommandRun run = run_command("c++filt " + shell_quoted(name));
  return run.status == 0 && !run.out.empty() ? run.out.substr(0, run.out.find('\n')) : name;
}

TEST(EngineLink, TheHeadlessToolHoldsNothingOfTheScreens) {
  std::ifstream list(ZI93_SCREEN_OBJECTS_FILE);
  ASSERT_TRUE(list) << ZI93_SCREEN_OBJECTS_FILE;
  std::set<std::string> screens;
  int objects = 0;
  for (std::string object; std::getline(list, object);) {
    if (object.empty()) continue;
    bool read = false;
    const std::set<std::string> symbols = defined_symbols(object, &read);
    ASSERT_TRUE(read) << object;
    screens.insert(symbols.begin(), symbols.end());
    ++objects;
  }
  ASSERT_GT(objects, 0);
  ASSERT_FALSE(screens.empty());
  bool read = false;
  const std::set<std::string> tool = defined_symbols(ZI93_RET_PATH, &read);
  ASSERT_TRUE(read) << ZI93_RET_PATH;
  ASSERT_FALSE(tool.empty());
  std::vector<std::string> shared;
  for (const std::string& name : tool)
    if (screens.count(name)) shared.push_back(demangled(name));
  std::string named;
  for (const std::string& name : shared) named += "\n  " + name;
  EXPECT_TRUE(shared.empty()) << shared.size() << " symbols of the screens in zi93-ret:" << named;
}

}  // namespace
