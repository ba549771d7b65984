// SPDX-License-Identifier: GPL-3.0-or-later
// The core's texts in the user's language: without a translator every text is the English
// one byte for byte; with one, whole sentences are looked up and their values filled in
// wherever the translation puts them.
#include <gtest/gtest.h>

#include <map>

#include "app/Translate.h"
#include "root/MainLogic.h"
#include "support/FakeHost.h"
#include "wizard/FileOpener.h"

namespace tabrix {
namespace {

TEST(Translate, FillInPutsEachValueWhereThePatternSays) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {"%1 could not be found.", {"/a b/c.txt"}, "/a b/c.txt could not be found."},
      {"%2 vor %1", {"eins", "zwei"}, "zwei vor eins"},
      // A value holding a marker stays as it is: one pass.
      {"%1 and %2", {"%2", "x"}, "%2 and x"},
      // No value for it, a percent sign of its own, a marker at the end: kept.
      {"%1 of %3", {"a"}, "a of %3"},
      {"100% done %", {}, "100% done %"},
      {"%%1", {"v"}, "%v"},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> views(c.args.begin(), c.args.end());
    std::string out;
    switch (views.size()) {
      case 0:
        out = fillIn(c.pattern, {});
        break;
      case 1:
        out = fillIn(c.pattern, {views[0]});
        break;
      default:
        out = fillIn(c.pattern, {views[0], views[1]});
    }
    EXPECT_EQ(out, c.expected) << c.pattern;
  }
}

class Dictionary : public Translator {
 public:
  std::map<std::pair<std::string, std::string>, std::string> texts;
  std::string translate(const char* context, const char* sourceText) const override {
    auto it = texts.find({context, sourceText});
    return it == texts.end() ? sourceText : it->second;
  }
};

// Installs a translator for one test and takes it away after.
struct WithTranslator {
  explicit WithTranslator(const Translator& t) { setTranslator(&t); }
  ~WithTranslator() { setTranslator(nullptr); }
};

TEST(Translate, CaptionsAndBoxesComeFromTheTranslatorAndTypedTextsStay) {
  Dictionary de;
  de.texts[{"MainForm", "Open a Data File to Analyze"}] = "Datendatei zur Analyse öffnen";
  de.texts[{"Displays", "  Z-scores"}] = "  Z-Werte";
  de.texts[{"Files", "%1 could not be found."}] = "%1 wurde nicht gefunden.";
  de.texts[{"Boxes", "Tabrix Error"}] = "Tabrix-Fehler";
  {
    WithTranslator on(de);
    test::FakeHost host;
    MainLogic logic(host.host());
    EXPECT_EQ(logic.frmMain.btnOpenData.text(), "Datendatei zur Analyse öffnen");
    EXPECT_EQ(logic.frmMain.display[8].sav.text(), "  Z-Werte");
    // A default value is a value, not a caption.
    EXPECT_EQ(logic.frmMain.scatterthresh.text(), ".9");
    FileOpener opener(logic);
    EXPECT_FALSE(opener.open("/no/such/RATE.txt", std::nullopt));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "/no/such/RATE.txt wurde nicht gefunden.");
    EXPECT_EQ(host.boxes[0].title, "Tabrix-Fehler");
  }
  // Without a translator: the English texts.
  test::FakeHost host;
  MainLogic logic(host.host());
  EXPECT_EQ(logic.frmMain.btnOpenData.text(), "Open a Data File to Analyze");
  EXPECT_EQ(translate("Boxes", "Tabrix Error"), "Tabrix Error");
}

}  // namespace
}  // namespace tabrix
