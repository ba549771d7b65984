// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's display catalogue (`scorva --list-displays`) against the Output Options
// page's own list: the same displays in the same order, each with the same name, save box
// and default. The two programs share no code, so this is what keeps them from drifting.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Displays.h"

namespace tabrix::test {
namespace {

struct EngineDisplay {
  int number = 0;
  bool savable = false, onByDefault = false;
  std::string name;
};

std::string runListing() {
  std::string out;
  FILE* p = ::popen(SCORVA_EXE " --list-displays", "r");
  if (p == nullptr) return out;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  EXPECT_EQ(::pclose(p), 0) << "scorva --list-displays failed";
  return out;
}

// NUMBER TAB "save"|"-" TAB "on"|"off" TAB NAME, a display a line.
std::vector<EngineDisplay> engineDisplays() {
  std::vector<EngineDisplay> list;
  std::istringstream in(runListing());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, save, on, name;
    std::getline(fields, number, '\t');
    std::getline(fields, save, '\t');
    std::getline(fields, on, '\t');
    std::getline(fields, name);
    EXPECT_TRUE((save == "save" || save == "-") && (on == "on" || on == "off") && !name.empty())
        << "unreadable line of the listing: " << line;
    list.push_back({std::stoi(number), save == "save", on == "on", name});
  }
  return list;
}

// The page's caption is the engine's name indented, except where the page's own text
// differs from it; those are the only differences allowed.
const std::map<int, std::pair<std::string, std::string>> kPageTexts = {
    {6, {"Stimlus-level correlation table", "Stimulus-level correlation table"}}};

std::string engineNameOfCaption(int number, std::string caption) {
  caption.erase(0, caption.find_first_not_of(' '));
  const auto own = kPageTexts.find(number);
  if (own != kPageTexts.end() && own->second.first == caption) return own->second.second;
  return caption;
}

TEST(DisplayCatalogue, EngineListingMatchesTheOutputOptionsPage) {
  const std::vector<EngineDisplay> engine = engineDisplays();
  ASSERT_EQ(engine.size(), kDisplays.size()) << "the programs offer different displays";
  for (std::size_t i = 0; i < kDisplays.size(); ++i) {
    const DisplayRow& page = kDisplays[i];
    const EngineDisplay& e = engine[i];
    SCOPED_TRACE("display " + std::to_string(page.number));
    EXPECT_EQ(page.number, static_cast<int>(i) + 1);
    EXPECT_EQ(e.number, page.number);
    EXPECT_EQ(e.name, engineNameOfCaption(page.number, page.caption));
    EXPECT_EQ(e.savable, page.savable);
    EXPECT_EQ(e.onByDefault, page.onByDefault);
  }
}

}  // namespace
}  // namespace tabrix::test
