// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineProgress.h"

#include <gtest/gtest.h>

#include <string>

namespace tabrix::test {
namespace {

// The table keeps two questions apart. The first is whether a line starts like a progress line:
// "progress" followed by a space, so "progressing" and a prefixed line do not. The second is
// whether it reads as one fraction and a one-word stage. A fraction outside 0..1 is brought to the
// nearer end, so 1.5 reads as 1.0 and -0.25 as 0.0. A nan, a trailing letter, or a missing or
// two-word stage reads as nothing.
TEST(EngineProgress, ReadsTheLineFormAndNothingElse) {
  struct {
    const char* line;
    bool progress;  // starts like a progress line
    bool read;
    double fraction;
    const char* stage;
  } cases[] = {
      {"progress 0.42 correlations", true, true, 0.42, "correlations"},
      {"progress 0.00 reading\r", true, true, 0.0, "reading"},
      {"progress 1.00 report", true, true, 1.0, "report"},
      {"progress 1.5 report", true, true, 1.0, "report"},  // brought inside 0..1
      {"progress -0.25 report", true, true, 0.0, "report"},
      {"progress 0.42", true, false, 0, ""},
      {"progress 0.42 ", true, false, 0, ""},
      {"progress x correlations", true, false, 0, ""},
      {"progress 0.4x correlations", true, false, 0, ""},
      {"progress nan correlations", true, false, 0, ""},
      {"progress 0.42 two words", true, false, 0, ""},
      {"progress", false, false, 0, ""},
      {"progressing 0.42 correlations", false, false, 0, ""},
      {"scorva: progress 0.42 correlations", false, false, 0, ""},
      {"", false, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(isProgressLine(c.line), c.progress);
    const auto p = parseProgressLine(c.line);
    ASSERT_EQ(p.has_value(), c.read);
    if (!p) continue;
    EXPECT_DOUBLE_EQ(p->fraction, c.fraction);
    EXPECT_EQ(p->stage, c.stage);
  }
}

// add returns true only for a line read as progress. Both that line and a garbled one that starts
// like progress stay out of the text, which holds every other line with a newline added.
TEST(EngineProgress, ErrorOutputKeepsTheOtherLinesAndOnlyTheLastOfALongOne) {
  EngineErrorOutput out;
  EXPECT_FALSE(out.add("scorva: first"));
  EXPECT_TRUE(out.add("progress 0.10 reading"));
  EXPECT_FALSE(out.add("progress garbled"));  // never an error line either
  EXPECT_FALSE(out.add("second"));
  EXPECT_EQ(out.text(), "scorva: first\nsecond\n");

  // About a megabyte of filler goes in, yet the text stays within 200 KiB and still ends with the
  // newest line, so what is dropped is the oldest part.
  const std::string filler(1000, 'x');
  for (int i = 0; i < 1000; ++i) out.add(filler);
  out.add("the last words");
  EXPECT_LE(out.text().size(), 200u * 1024);
  EXPECT_EQ(out.text().substr(out.text().size() - 15), "the last words\n");
}

}  // namespace
}  // namespace tabrix::test
