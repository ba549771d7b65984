// SPDX-License-Identifier: GPL-3.0-or-later
// Tabrix and its engine each write their files through an atomic writer of their own (the
// programs share no code, so the copy is deliberate). The same cases run on both: a file
// is written whole or not at all, an earlier file survives a failed write, and nothing is
// left beside the target either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "app/AtomicFile.h"
#include "atomic_file.hpp"
#include "support/TestFiles.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

using Body = std::function<void(std::ostream&)>;

struct Writer {
  const char* program;
  // The failure's text, empty when the file was written.
  std::function<std::string(const std::string&, const Body&)> write;
};

const Writer kWriters[] = {
    {"tabrix",
     [](const std::string& path, const Body& body) {
       const WriteResult r = writeFileAtomically(path, body);
       return r.ok ? std::string() : r.error.empty() ? std::string("failed") : r.error;
     }},
    {"scorva", [](const std::string& path,
                  const Body& body) { return scorva::writeFileAtomically(path, body); }},
};

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(AtomicFiles, BothProgramsWriteWholeOrNotAtAll) {
  const std::string large(3 * 1024 * 1024 + 17, 'x');  // beyond any one buffer
  struct Case {
    const char* name;
    const char* earlier;  // null: no file there before
    Body body;
    bool written;
    std::string expected;  // the target's bytes after the write
  };
  const Case cases[] = {
      {"a new file", nullptr, [](std::ostream& o) { o << "one\r\ntwo\r\n"; }, true,
       "one\r\ntwo\r\n"},
      {"a file replaced", "earlier", [](std::ostream& o) { o << "later"; }, true, "later"},
      {"an empty file", "earlier", [](std::ostream&) {}, true, ""},
      {"a large file", nullptr, [&](std::ostream& o) { o << large; }, true, large},
      {"a write failing half way", "earlier",
       [](std::ostream& o) {
         o << "half";
         o.setstate(std::ios::badbit);
       },
       false, "earlier"},
  };
  for (const Writer& w : kWriters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(w.program) + ": " + c.name);
      TempDir dir;
      const std::string target = dir.path() + "R.out";
      if (c.earlier) dir.write("R.out", c.earlier);
      const std::string failure = w.write(target, c.body);
      EXPECT_EQ(failure.empty(), c.written) << failure;
      if (c.written || c.earlier) {
        EXPECT_EQ(readFile(target), c.expected);
      }
      EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"R.out"});
    }
  }
}

TEST(AtomicFiles, BothProgramsRefuseATargetTheyCannotReplace) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.program);
    TempDir dir;
    // A folder that does not exist: nothing is created.
    EXPECT_FALSE(w.write(dir.path() + "missing/R.out", [](std::ostream& o) { o << "x"; }).empty());
    EXPECT_TRUE(namesIn(dir.path()).empty());
    // A folder in the target's place stays a folder, and nothing is left beside it.
    fs::create_directory(dir.path() + "R.out");
    EXPECT_FALSE(w.write(dir.path() + "R.out", [](std::ostream& o) { o << "x"; }).empty());
    EXPECT_TRUE(fs::is_directory(dir.path() + "R.out"));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"R.out"});
  }
}

}  // namespace
}  // namespace tabrix::test
