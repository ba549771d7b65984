// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs may write over, run as the programs they are: the data file and the
// analysis' own files, read-only files and names that are not regular files are left alone;
// the files of a run replace the earlier ones together and only when every one of them was
// written whole, so a disk that fills at any point leaves each earlier file; a data file
// that never ends is refused at once; a stimulus name cannot break the results file or
// reorder the report.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Process.h"
#include "support/Faults.h"
#include "support/TestFiles.h"

namespace tabrix::test {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = TABRIX_EXAMPLES;

// A small control file (4 observers, 5 stimuli, displays shown and saved) and its data.
std::vector<std::string> controlLines(const std::vector<std::string>& names = {
                                          "red", "green", "blue", "gray", "pink"}) {
  std::vector<std::string> lines = {"Colour ratings",
                                    "0000400005",
                                    "    1",
                                    "colours.dat",
                                    "(4I5)",
                                    "00005",
                                    "    90000100002000030000400005",
                                    "099990000100002000030000400005",
                                    "00001",
                                    "all       00000000010000100005"};
  lines.insert(lines.end(), names.begin(), names.end());
  // No removals, no exclusions, no component options; displays shown and saved.
  lines.insert(lines.end(), {"", "", "", "", "22121             1    .9", "COLOURS.sav"});
  return lines;
}

const std::string kData =
    "    1    2    1    5\r\n    2    3    2    5\r\n    3    4    3    5\r\n"
    "    4    5    4    4\r\n    5    5    5 9999\r\n";

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

bool anyTemporary(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string n = e.path().filename().string();
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0) return true;
  }
  return false;
}

struct Engine : ::testing::Test {
  TempDir dir;
  std::string control;
  void SetUp() override {
    dir.write("colours.dat", kData);
    control = dir.write("colours.run", joined(controlLines()));
  }
  ProcessResult run(const std::vector<std::string>& args = {}, const std::string& out = {}) {
    // Killed after a minute: an engine that waits for ever fails the test instead.
    return runProcess(SCORVA_EXE, args, dir.path(), control, out, {}, 60000);
  }
  std::string path(const std::string& name) const { return dir.path() + name; }
};

// ---- A data file that is not a regular file ---------------------------------------------

TEST_F(Engine, ADataFileThatIsNotARegularFileIsRefusedAtOnceInOneLine) {
  ASSERT_EQ(::mkfifo(path("pipe.dat").c_str(), 0644), 0);
  fs::create_directory(path("folder.dat"));
  const struct {
    const char* data;
    const char* kind;
  } cases[] = {{"pipe.dat", "a FIFO"},  // no writer: opening it must not wait
               {"/dev/zero", "a character device"},
               {"folder.dat", "a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    std::vector<std::string> lines = controlLines();
    lines[3] = c.data;
    control = dir.write("colours.run", joined(lines));
    for (const bool check : {true, false}) {
      const ProcessResult r =
          run(check ? std::vector<std::string>{"--check"} : std::vector<std::string>{});
      ASSERT_TRUE(r.exited()) << "ended by signal " << r.signal;
      EXPECT_EQ(r.status, 2);
      // One line besides the progress line of the start, and the same fault's error line.
      std::string said = r.err;
      if (said.rfind("progress ", 0) == 0) said.erase(0, said.find('\n') + 1);
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << r.err;
      EXPECT_NE(said.find("\nerror 0 data data file "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(std::string(c.kind) + ", not a regular file"), std::string::npos)
          << r.err;
    }
  }
}

// ---- Names the engine may not write at -------------------------------------------------

// The results file (--json) and the saved-output file (the control file's last line): a
// name that holds something other than a regular file, or a read-only file, is refused and
// left as it was; a link to a regular file is written through and stays a link.
TEST_F(Engine, OnlyAWritableRegularFileIsReplacedAndALinkIsWrittenThrough) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* said;  // empty: the run is done
  };
  const std::string elsewhere = path("elsewhere.txt");
  const std::vector<Case> cases = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "is a FIFO, not a regular file"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); },
       "is a folder, not a regular file"},
      {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/full", p); },
       "is a character device, not a regular file"},
      {"a link to no file", [&](const std::string& p) { fs::create_symlink(path("none"), p); },
       "is a link to no file"},
      {"a read-only file",
       [](const std::string& p) {
         std::ofstream(p) << "kept\n";
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "is read-only"},
      {"a link to a regular file",
       [&](const std::string& p) {
         std::ofstream(elsewhere) << "earlier\n";
         fs::create_symlink(elsewhere, p);
       },
       ""},
  };
  for (const bool json : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(json ? "results file: " : "saved output: ") + c.what);
      const std::string target = path(json ? "target.json" : "COLOURS.sav");
      fs::remove_all(target);
      fs::remove(elsewhere);
      c.make(target);
      const fs::file_status before = fs::symlink_status(target);
      const std::string bytesBefore =
          fs::is_regular_file(before) ? readFile(target) : std::string();
      const ProcessResult r = run(json ? std::vector<std::string>{"--json", "target.json"}
                                       : std::vector<std::string>{});
      ASSERT_TRUE(r.exited());
      const fs::file_status after = fs::symlink_status(target);
      EXPECT_EQ(after.type(), before.type()) << "the name holds what it held";
      if (*c.said) {
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("the analysis was not run"), std::string::npos);
        if (fs::is_regular_file(before)) {
          EXPECT_EQ(readFile(target), bytesBefore);
        }
      } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fs::read_symlink(target), elsewhere);
        EXPECT_NE(readFile(elsewhere), "earlier\n") << "written through the link";
      }
      EXPECT_FALSE(anyTemporary(dir.path()));
      if (fs::is_regular_file(fs::symlink_status(target))) {
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
      }
      fs::remove_all(target);
    }
  }
}

// ---- The run's files together ----------------------------------------------------------

// The exit status says whether the run's files were written whole: 0 all of them, 2 the
// analysis refused with its report (the refusal) whole, 1 something not written whole, and
// then neither the results file nor the saved output replaced the earlier one.
TEST_F(Engine, TheStatusSaysWhetherTheFilesAreWholeAndTheyAreNamedTogether) {
  const ProcessResult whole = run({"--json", "colours.json"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string json = readFile(path("colours.json")), sav = readFile(path("COLOURS.sav"));
  ASSERT_FALSE(json.empty());
  ASSERT_FALSE(sav.empty());
  ASSERT_NE(json.size(), sav.size());
  const std::size_t smaller = std::min(json.size(), sav.size());

  struct Case {
    const char* what;
    bool refused;       // a control file the engine refuses
    bool reportToFull;  // the report written to /dev/full
    long limit;         // a file-size limit in bytes, or -1
    int status;
  } cases[] = {
      {"the report lost to a full disk", false, true, -1, 1},
      {"the smaller of the two files written, the larger not", false, false,
       static_cast<long>(smaller) + 1, 1},
      {"refused, the report whole", true, false, -1, 2},
      {"refused, the report lost", true, true, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("colours.json", "earlier results\n");
    dir.write("COLOURS.sav", "earlier saved output\n");
    std::vector<std::string> lines = controlLines();
    if (c.refused) lines[1] = "0000400006";  // one stimulus more than the data holds
    control = dir.write("colours.run", joined(lines));
    ProcessResult r;
    {
      std::optional<FileSizeLimit> limit;
      if (c.limit >= 0) limit.emplace(static_cast<unsigned long>(c.limit));
      r = run({"--json", "colours.json"}, c.reportToFull ? "/dev/full" : "");
    }
    ASSERT_TRUE(r.exited());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(readFile(path("colours.json")), "earlier results\n");
    EXPECT_EQ(readFile(path("COLOURS.sav")), "earlier saved output\n");
    if (c.status == 2) {
      EXPECT_NE(r.out.find("the analysis was not run"), std::string::npos);
    }
    if (c.reportToFull) {
      EXPECT_NE(r.err.find("report could not be written"), std::string::npos);
      EXPECT_NE(r.err.find("\nerror 0 disk the report could not be written"), std::string::npos)
          << r.err;
    }
    EXPECT_FALSE(anyTemporary(dir.path()));
  }
}

// ---- Stimulus names ---------------------------------------------------------------------

// Control characters and the marks that reorder text, in the names of a control file
// written by hand: the results file is JSON that reads, the names in it and in the report
// are plain (control characters as blanks, the marks dropped).
TEST_F(Engine, ANameWithControlCharactersOrReorderingMarksCannotBreakTheFiles) {
  control = dir.write("colours.run", joined(controlLines({std::string("re\x01") + "d",
                                                          "gr\x1F\x0B"
                                                          "en",
                                                          "\xE2\x80\xAE"
                                                          "eulb",
                                                          "gr\xE2\x81\xA6"
                                                          "a"
                                                          "\xE2\x81\xA9y",
                                                          "pi\x7Fnk"})));
  const ProcessResult r = run({"--json", "colours.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string json = readFile(path("colours.json"));
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  EXPECT_TRUE(doc.isObject());
  for (const std::string& text : {json, r.out}) {
    for (const char* mark :
         {"\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA9", "\x01", "\x1F", "\x7F"})
      EXPECT_EQ(text.find(mark), std::string::npos);
    EXPECT_NE(text.find("re d"), std::string::npos);
    EXPECT_NE(text.find("eulb"), std::string::npos);
    EXPECT_NE(text.find("gray"), std::string::npos);
  }
}

// ---- tabrix-batch --html ----------------------------------------------------------------

struct Batch : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    fs::copy_file(kExamples + "/PHOTOS.csv", dir.path() + "PHOTOS.csv");
    fs::copy_file(kExamples + "/PHOTOS.tbx", dir.path() + "PHOTOS.tbx");
  }
  ProcessResult batch(const std::string& html) {
    return runProcess(TABRIX_BATCH_EXE,
                      {"--missing", "-1", "--yes", "--params", "PHOTOS.tbx", "--run", "--html",
                       html, "PHOTOS.csv"},
                      dir.path(), {}, {}, {}, 120000);
  }
  std::string path(const std::string& name) const { return dir.path() + name; }
};

// --html never writes over the data file, one of the analysis' own files (by name, or by
// the file a link reaches), a read-only file or what is not a regular file; each stays as
// it was and the status says the refusal. A new name, or a link to some other regular
// file, gets the HTML.
TEST_F(Batch, HtmlIsNeverWrittenOverTheAnalysisOwnFiles) {
  const ProcessResult first = batch("first.html");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_NE(readFile(path("first.html")).find("<html"), std::string::npos);
  fs::create_hard_link(path("PHOTOS.csv"), path("hard.csv"));
  fs::create_symlink(path("PHOTOS.json"), path("results.html"));
  ASSERT_EQ(::mkfifo(path("pipe.html").c_str(), 0644), 0);
  dir.write("locked.html", "kept\n");
  fs::permissions(path("locked.html"), fs::perms::owner_read);
  dir.write("other.txt", "other\n");
  fs::create_symlink(path("other.txt"), path("through.html"));

  const struct {
    const char* name;
    const char* said;  // empty: the HTML is written
  } cases[] = {{"PHOTOS.csv", "is the data file"},
               {"hard.csv", "is the data file"},
               {"PHOTOS.out", "is the report"},
               {"PHOTOS.json", "is the results file"},
               {"results.html", "is the results file"},
               {"PHOTOS.dat", "is the engine data file"},
               {"PHOTOS.run", "is the control file"},
               {"PHOTOS.tbx", "is the parameter file"},
               {"PHOTOS.sav", "is the saved-output file"},
               {"pipe.html", "is a FIFO, not a regular file"},
               {"locked.html", "is read-only"},
               {"through.html", ""},
               {"new.html", ""}};
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (fs::is_regular_file(e.symlink_status())) before[e.path().filename()] = readFile(e.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = batch(c.name);
    ASSERT_TRUE(r.exited());
    if (*c.said) {
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(readFile(path(c.name)).find("<html"), std::string::npos);
    }
  }
  EXPECT_TRUE(fs::is_symlink(path("through.html")));
  EXPECT_TRUE(fs::is_symlink(path("results.html")));
  EXPECT_EQ(fs::status(path("pipe.html")).type(), fs::file_type::fifo);
  for (const auto& [name, bytes] : before) {
    if (name == "other.txt") continue;  // written through the link
    EXPECT_EQ(readFile(path(name)), bytes) << name;
  }
}

// ---- A full disk --------------------------------------------------------------------------

// A file system of its own (tmpfs) mounted on a folder while it lives, where the machine
// lets the test mount one; then a file filling it leaves as little room as a test wants.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills the disk up to `room` bytes.
  void leave(std::uintmax_t room) {
    fs::remove(folder_ + "/filler");
    const std::uintmax_t free = fs::space(folder_).available;
    std::ofstream(folder_ + "/filler", std::ios::binary)
        << std::string(free > room ? free - room : 0, 'f');
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// A run that meets a full disk at any point (while Tabrix writes its files, while the
// engine writes the report, the results or the saved output): afterwards the report, the
// results file and the saved output are all the earlier ones or all the whole new ones, no
// temporary file is left, and when the engine's files were cut the user is told that the
// disk is full. Where no file system can be mounted, a file-size limit plays the full disk.
TEST(DiskFull, EveryCutLeavesTheEarlierFilesOrTheWholeNewOnes) {
  TempDir top;
  const std::string folder = top.path() + "disk";
  SmallDisk disk(folder);
  const std::string at = folder + "/";
  fs::copy_file(kExamples + "/PHOTOS.csv", at + "PHOTOS.csv");
  fs::copy_file(kExamples + "/PHOTOS.tbx", at + "PHOTOS.tbx");
  const std::vector<std::string> args{"--missing",  "-1",    "--yes",     "--params",
                                      "PHOTOS.tbx", "--run", "PHOTOS.csv"};
  const ProcessResult whole = runProcess(TABRIX_BATCH_EXE, args, at);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::vector<std::string> run{".out", ".json", ".sav"};
  std::map<std::string, std::string> complete, earlier;
  std::uintmax_t total = 0;
  std::vector<std::uintmax_t> sizes;
  for (const auto& ext : run) {
    complete[ext] = readFile(at + "PHOTOS" + ext);
    ASSERT_FALSE(complete[ext].empty()) << ext;
    earlier[ext] = "earlier PHOTOS" + ext + "\n";
    total += complete[ext].size();
    sizes.push_back(complete[ext].size());
  }
  for (const char* ext : {".dat", ".run", ".tbx"}) {
    sizes.push_back(fs::file_size(at + "PHOTOS" + ext));
    total += sizes.back();
  }
  // The cut points: the room left on the disk, a page at a time up to more than the whole
  // run needs; or the size a file may reach, on both sides of each file's size.
  std::vector<std::uintmax_t> cuts;
  if (disk.mounted()) {
    for (std::uintmax_t room = 0; room <= total + (16u << 10); room += 4096) cuts.push_back(room);
  } else {
    for (const std::uintmax_t s : sizes) cuts.insert(cuts.end(), {s / 2, s - 1, s + 1});
    cuts.push_back(0);
  }
  int cutShort = 0, wholeRuns = 0;
  for (const std::uintmax_t cut : cuts) {
    SCOPED_TRACE((disk.mounted() ? "room left: " : "file-size limit: ") + std::to_string(cut));
    for (const auto& ext : run) top.write("disk/PHOTOS" + ext, earlier[ext]);
    ProcessResult r;
    if (disk.mounted()) {
      disk.leave(cut);
      r = runProcess(TABRIX_BATCH_EXE, args, at);
      fs::remove(at + "filler");
    } else {
      FileSizeLimit limit(static_cast<unsigned long>(cut));
      r = runProcess(TABRIX_BATCH_EXE, args, at);
    }
    ASSERT_TRUE(r.exited()) << "signal " << r.signal;
    const bool isNew = readFile(at + "PHOTOS.out") == complete[".out"];
    for (const auto& ext : run) {
      EXPECT_EQ(readFile(at + "PHOTOS" + ext), isNew ? complete[ext] : earlier[ext])
          << "PHOTOS" << ext << (isNew ? " is not the whole new one" : " is not the earlier one");
    }
    EXPECT_FALSE(anyTemporary(at));
    if (isNew) {
      ++wholeRuns;
      EXPECT_EQ(r.status, 0) << r.err;
    } else {
      EXPECT_NE(r.status, 0);
      if (r.err.find("The disk is full") != std::string::npos) ++cutShort;
    }
  }
  EXPECT_GE(wholeRuns, 1) << "the last cut leaves room for the whole run";
  if (disk.mounted()) {
    EXPECT_GE(cutShort, 1) << "some cut came while the engine wrote";
  }
}

}  // namespace
}  // namespace tabrix::test
