// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine.hpp"

#include "analysis.hpp"
#include "atomic_file.hpp"
#include "control.hpp"
#include "datafile.hpp"
#include "displays/catalogue.hpp"
#include "limits.hpp"
#include "progress.hpp"
#include "report.hpp"
#include "results_json.hpp"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <streambuf>
#include <thread>
#include <vector>

namespace scorva {

namespace {

std::string inFolder(const std::string& folder, const std::string& path) {
  if (folder.empty() || std::filesystem::path(path).is_absolute()) return path;
  return (std::filesystem::path(folder) / path).string();
}

enum class Reaches { Neither, DataFile, ControlFile };

// Which input file a name to be written reaches: the names are compared by the files they
// reach (device and inode), not by their text, so no path or link replaces an input.
Reaches reachedInput(const std::string& name, const Control& c, const RunOptions& options) {
  struct stat target {};
  if (::stat(inFolder(options.folder, name).c_str(), &target) != 0) return Reaches::Neither;
  auto same = [&target](const struct stat& other) {
    return target.st_dev == other.st_dev && target.st_ino == other.st_ino;
  };
  struct stat data {};
  if (::stat(inFolder(options.folder, c.dataPath).c_str(), &data) == 0 && same(data))
    return Reaches::DataFile;
  struct stat control {};
  if (options.controlFd >= 0 && ::fstat(options.controlFd, &control) == 0 && same(control))
    return Reaches::ControlFile;
  return Reaches::Neither;
}

// What is wrong with writing `name` (a `what`), or nothing.
std::string outputNameFault(const std::string& name, const std::string& what, const Control& c,
                            const RunOptions& options) {
  switch (reachedInput(name, c, options)) {
    case Reaches::DataFile:
      return "expected a " + what + " name other than the data file (" + c.dataPath +
             "); writing " + name + " would replace the ratings";
    case Reaches::ControlFile:
      return "expected a " + what + " name other than the control file itself; writing " + name +
             " would replace it";
    case Reaches::Neither:
      break;
  }
  return {};
}

// What kind of thing a name holds that is not a regular file.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// What stops a file from being written at `full` (the name given as `name`), or nothing.
// Only a regular file is replaced, and never a read-only one; a link to a regular file is
// written through (`full` becomes the file it reaches), never replaced by a file of its own.
std::string targetFault(std::string& full, const std::string& name, const std::string& what) {
  struct stat info {};
  if (::lstat(full.c_str(), &info) != 0) return {};  // a new file
  if (S_ISLNK(info.st_mode)) {
    if (::stat(full.c_str(), &info) != 0)
      return "the " + what + " " + name + " is a link to no file; it was left alone";
    if (S_ISREG(info.st_mode)) {
      std::error_code ec;
      const std::filesystem::path reached = std::filesystem::canonical(full, ec);
      if (ec) return "the " + what + " " + name + " is a link that cannot be followed";
      full = reached.string();
    }
  }
  if (!S_ISREG(info.st_mode))
    return "the " + what + " " + name + " is " + kindOf(info.st_mode) +
           ", not a regular file; it was left alone";
  if (::access(full.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
    return "the " + what + " " + name + " is read-only; it was left alone";
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return "the " + what + " " + name + " is read-only; it was left alone";
  return {};
}

// The names the saved-output file and the results file are written under, in the run's
// folder and through links; empty for a file the run does not write.
struct OutputTargets {
  std::string saved, json;
};

// Neither the saved-output file nor the results file may replace the ratings, the control
// file they came from, or anything that is not a writable regular file.
OutputTargets checkOutputNames(const Control& c, const RunOptions& options) {
  OutputTargets targets;
  if (!c.savedName.empty()) {
    std::string fault = outputNameFault(c.savedName, "saved-output file", c, options);
    targets.saved = inFolder(options.folder, c.savedName);
    if (fault.empty()) fault = targetFault(targets.saved, c.savedName, "saved-output file");
    if (!fault.empty()) throw InputError(kControlFileName, c.savedNameLine, fault);
  }
  if (!options.jsonPath.empty()) {
    std::string fault = outputNameFault(options.jsonPath, "results file", c, options);
    targets.json = inFolder(options.folder, options.jsonPath);
    if (fault.empty()) fault = targetFault(targets.json, options.jsonPath, "results file");
    if (!fault.empty()) throw InputError("argument --json", fault);
  }
  return targets;
}

}  // namespace

std::string parseArguments(int argc, const char* const* argv, RunOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) return "the argument " + a + " needs a value (an empty one for none)";
      into = argv[++i];
      return std::string();
    };
    std::string failure;
    if (a == "--check")
      options.checkOnly = true;
    else if (a == "--list-displays")
      options.listDisplays = true;
    else if (a == "--components")
      failure = value(options.components);
    else if (a == "--min-eigenvalue")
      failure = value(options.minEigenvalue);
    else if (a == "--json") {
      std::optional<std::string> path;
      failure = value(path);
      if (failure.empty() && path->empty()) failure = "the argument --json needs a file name";
      if (failure.empty()) options.jsonPath = *path;
    } else
      failure = "unknown argument " + a;
    if (!failure.empty()) return failure;
  }
  return {};
}

namespace {

// A fault said for a person (`scorva: ` and the message) and for the front-end, beside the
// progress lines: error LINE FIELD TEXT, the message on one line.
void sayFault(std::ostream& err, const std::string& what, int line, const char* field) {
  err << "scorva: " << what << '\n';
  std::string text = what;
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  err << "error " << line << ' ' << field << ' ' << text << '\n';
}

// An output file that was not written; its field says why: `disk` when there was no room
// for it (the disk or the quota full, or the file larger than the engine may write),
// `output` for any other reason.
void sayNotWritten(std::ostream& err, const std::string& what, bool noRoom) {
  sayFault(err, what, 0, noRoom ? "disk" : "output");
}

// A report cut short: nothing of the run is named, and the status says the report is not
// whole. The report is the engine's standard output, whose failure has no reason to tell;
// a full disk is the usual one.
int reportLost(std::ostream& err) {
  sayNotWritten(err, "the report could not be written (the disk may be full)", true);
  return 1;
}

// A fault that stops the run before the analysis: said on standard error and, unless the
// run only checks, as the report's two lines.
int refuse(std::ostream& report, std::ostream& err, const RunOptions& options,
           const std::string& what, int line, const char* field) {
  sayFault(err, what, line, field);
  if (options.checkOnly) return 2;
  report << "scorva: the analysis was not run.\n"
         << "Error: " << what << '\n';
  report.flush();
  if (!report) return reportLost(err);
  return 2;
}

// The control file, read with the arguments that take precedence over its lines, and the
// data file it names.
OutputTargets readInputs(std::istream& controlIn, const RunOptions& options, Control& c,
                         RawData& raw) {
  ComponentArguments args;
  if (options.components) args.components = componentsArgument(*options.components);
  if (options.minEigenvalue) args.minEigenvalue = minEigenvalueArgument(*options.minEigenvalue);
  c = readControl(controlIn, args);
  raw = readDataFile(inFolder(options.folder, c.dataPath), c.dataPath, c.stimuli, c.observers,
                     !options.checkOnly);
  return checkOutputNames(c, options);
}

// The refusal of a run that needs more memory than the machine has left, or nothing.
std::string memoryRefusal(const Control& c, const WorkEstimate& need, const RunOptions& options) {
  const std::optional<double> memory =
      options.availableMemory ? options.availableMemory() : availableMemory();
  if (!memory || need.memoryBytes <= *memory) return {};
  return "the analysis of " + std::to_string(c.observers) + " observers by " +
         std::to_string(c.stimuli) + " stimuli needs about " + sizeText(need.memoryBytes) +
         " of memory; " + sizeText(*memory) + " is available";
}

// The warning announcing a very large report, naming its largest display, or nothing.
std::string largeReportWarning(const WorkEstimate& need) {
  if (need.reportBytes <= kLargeReportBytes) return {};
  std::string w = "the report will be about " + sizeText(need.reportBytes);
  int largest = 1;
  for (const displays::Display& d : displays::kDisplays)
    if (need.displayBytes[static_cast<std::size_t>(d.number)] >
        need.displayBytes[static_cast<std::size_t>(largest)])
      largest = d.number;
  w += "; display " + std::to_string(largest) + " (" + displays::displayName(largest) +
       ") alone about " + sizeText(need.displayBytes[static_cast<std::size_t>(largest)]);
  if (largest == displays::kAgreementDisplay) w += " for its observer-by-observer correlations";
  w += ". Switch displays off for a shorter report.";
  return w;
}

// What a writer on a thread of its own has put out so far, and whether it is done.
struct Written {
  std::atomic<double> bytes{0};
  std::atomic<bool> finished{false};
  // Marks the writer done and wakes whoever waits for it.
  void finish() {
    {
      std::lock_guard lock(m);
      finished = true;
    }
    done.notify_all();
  }
  // Waits until the writer is done, or `most` at most; whether it is done.
  bool waitUntilFinished(std::chrono::milliseconds most) {
    std::unique_lock lock(m);
    return done.wait_for(lock, most, [this] { return finished.load(); });
  }
  std::mutex m;
  std::condition_variable done;
};

// Passes a writer's bytes on, counting them (said every 64 kB), for the progress.
class CountingBuffer : public std::streambuf {
 public:
  CountingBuffer(std::streambuf* to, std::atomic<double>& said) : to_(to), said_(said) {}
  ~CountingBuffer() override { said_ = static_cast<double>(count_); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::eq_int_type(to_->sputc(traits_type::to_char_type(c)), traits_type::eof()))
      return traits_type::eof();
    add(1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::streamsize put = to_->sputn(s, n);
    add(put);
    return put;
  }
  int sync() override { return to_->pubsync(); }

 private:
  void add(std::streamsize n) {
    count_ += n;
    if (count_ - told_ >= (1 << 16)) {
      told_ = count_;
      said_.store(static_cast<double>(count_), std::memory_order_relaxed);
    }
  }
  std::streambuf* to_;
  std::atomic<double>& said_;
  std::streamsize count_ = 0, told_ = 0;
};

// How far the analysis is, for the writers begun beside it: each waits here before a
// display that needs more than the measures, until its part of the analysis is whole, or
// the analysis failed.
class AnalysisGate {
 public:
  enum Part { Agreement = 1, Whole = 2 };
  void open(Part part) {
    {
      std::lock_guard lock(m_);
      open_ = std::max(open_, static_cast<int>(part));
    }
    changed_.notify_all();
  }
  void fail() {
    {
      std::lock_guard lock(m_);
      failed_ = true;
    }
    changed_.notify_all();
  }
  // Returns when display `number`'s part of the analysis is whole; throws when it failed.
  void waitFor(int number) {
    if (fromMeasuresAlone(number)) return;
    const int part = displays::display(number).needsComponents ? Whole : Agreement;
    std::unique_lock lock(m_);
    changed_.wait(lock, [&] { return failed_ || open_ >= part; });
    if (open_ < part) throw std::runtime_error("the analysis was not finished");
  }

 private:
  std::mutex m_;
  std::condition_variable changed_;
  int open_ = 0;
  bool failed_ = false;
};

std::thread writeInThread(StagedFile& file, const std::string& target, std::string& failure,
                          Written& written, std::function<void(std::ostream&)> write) {
  return std::thread([&file, target, &failure, &written, write = std::move(write)] {
    try {
      failure = file.write(target, [&](std::ostream& out) {
        CountingBuffer counting(out.rdbuf(), written.bytes);
        std::ostream counted(&counting);
        write(counted);
        counted.flush();
        if (!counted) out.setstate(std::ios::badbit);
      });
    } catch (const std::exception& e) {
      failure = e.what();
    }
    written.finish();
  });
}

bool anyDisplaySaved(const Control& c) {
  return std::any_of(displays::kDisplays.begin(), displays::kDisplays.end(),
                     [&c](const displays::Display& d) { return c.saved(d.number); });
}

// The report's closing lines on the saved-output file, once its writer is done; 1 when it
// was not written.
int endSavedOutput(std::ostream& report, std::ostream& err, const Control& c, bool anySaved,
                   std::thread& writer, const std::string& failure, const StagedFile& file) {
  if (c.savedName.empty()) return 0;
  if (!anySaved) {
    report << "\n"
           << std::string(80, '=') << "\n"
           << "Note: the control file names the saved-output file " << c.savedName
           << ", but no display is marked for saving; it was not written.\n";
    return 0;
  }
  if (writer.joinable()) writer.join();
  report << "\n" << std::string(80, '=') << "\n";
  if (failure.empty()) {
    report << "Saved-output file: " << c.savedName << " (displays";
    for (const displays::Display& d : displays::kDisplays)
      if (c.saved(d.number)) report << ' ' << d.number;
    report << ")\n";
    return 0;
  }
  report << "Error: the saved-output file " << c.savedName << " was not written: " << failure
         << '\n';
  sayNotWritten(err, "the saved-output file " + c.savedName + " was not written: " + failure,
                file.failedForRoom());
  return 1;
}

// The report's closing line on a results file that was not written; 1 then.
int endResultsFile(std::ostream& report, std::ostream& err, const RunOptions& options,
                   std::thread& writer, const std::string& failure, const StagedFile& file) {
  if (options.jsonPath.empty()) return 0;
  if (writer.joinable()) writer.join();
  if (failure.empty()) return 0;
  report << "\n"
         << std::string(80, '=') << "\n"
         << "Error: the results file " << options.jsonPath << " was not written: " << failure
         << '\n';
  sayNotWritten(err, "the results file " + options.jsonPath + " was not written: " + failure,
                file.failedForRoom());
  return 1;
}

}  // namespace

int run(std::istream& controlIn, std::ostream& report, std::ostream& err,
        const RunOptions& options) {
  Progress progress(options.progress ? &err : nullptr);
  progress.stage("reading");
  Control c;
  RawData raw;
  OutputTargets targets;
  try {
    targets = readInputs(controlIn, options, c, raw);
  } catch (const InputError& e) {
    return refuse(report, err, options, e.what(), e.line(), inputFieldWord(e.field()));
  }

  // Limits said before the work: a run that needs more memory than the machine has left
  // is refused; a very large report is announced.
  const WorkEstimate need = estimateWork(c, !options.jsonPath.empty());
  if (const std::string what = memoryRefusal(c, need, options); !what.empty())
    return refuse(report, err, options, what, 0, "limits");
  if (options.checkOnly) return 0;
  std::vector<std::string> warnings;
  if (std::string w = largeReportWarning(need); !w.empty()) {
    err << "scorva: warning: " << w << '\n';
    warnings.push_back(std::move(w));
  }

  // The report, the saved-output file and the results file are written by threads of their
  // own (each only reads the analysis), so the three use what cores the machine has; the
  // saved-output and results lines in the report follow it in the usual order. Neither file
  // takes its name before the report is whole and both are written: the files of a run
  // replace the earlier ones together or not at all. All three are begun as soon as the
  // measures are whole, while the agreement and the components are still being made; the
  // saved displays need only the measures, and the report and the results file wait for
  // the rest of the analysis before their first display that needs more.
  const bool anySaved = anyDisplaySaved(c);
  std::string savedFailure, jsonFailure;
  StagedFile savedFile, jsonFile;
  std::thread savedWriter, jsonWriter, reportWriter;
  Written saved, results, reported;
  std::exception_ptr reportFault;
  // The progress lines go to err while the report's own thread writes the report: err must
  // not flush the report first, as a stream tied to it does (standard error is tied to
  // standard output), from the wrong thread.
  struct Untied {
    std::ostream& stream;
    std::ostream* const was;
    ~Untied() { stream.tie(was); }
  } untied{err, err.tie(nullptr)};
  Analysis a;
  a.warnings = std::move(warnings);
  AnalysisGate gate;
  // Each writer goes on as far as the analysis lets it: display 3 once its agreement
  // figures are made, the components' displays once the components are. The results file's
  // text reaches the disk through one thread (the file system takes the file's lock for
  // each write), so the sooner it begins, the less of it is left once the analysis ends.
  auto waitForItsPart = [&gate](int display) { gate.waitFor(display); };
  auto startReport = [&] {
    reportWriter = std::thread([&] {
      try {
        reported.bytes = need.displayBytes[0];
        writeReport(
            report, c, a,
            [&](int d) { reported.bytes = reported.bytes + need.displayBytes[std::size_t(d)]; },
            waitForItsPart);
      } catch (...) {
        reportFault = std::current_exception();
      }
      reported.finish();
    });
  };
  bool begun = false;
  auto startWriters = [&] {
    begun = true;
    startReport();
    if (!c.savedName.empty() && anySaved)
      savedWriter = writeInThread(savedFile, targets.saved, savedFailure, saved,
                                  [&](std::ostream& out) { writeSavedOutput(out, c, a); });
    if (!options.jsonPath.empty())
      jsonWriter =
          writeInThread(jsonFile, targets.json, jsonFailure, results,
                        [&](std::ostream& out) { writeResultsJson(out, c, a, waitForItsPart); });
  };
  try {
    analyse(a, std::move(raw), c, &progress,
            {startWriters, [&gate] { gate.open(AnalysisGate::Agreement); }});
    if (!begun) startWriters();
    if (!reportWriter.joinable()) startReport();
  } catch (...) {
    // The writers begun beside the analysis stop and are waited for before the analysis
    // and their files go.
    gate.fail();
    for (std::thread* t : {&reportWriter, &savedWriter, &jsonWriter})
      if (t->joinable()) t->join();
    throw;
  }
  gate.open(AnalysisGate::Whole);
  // The three files are one part of the run: the bar follows their bytes together, and
  // goes on while a writer is still at work after the report.
  const double savedBytes = savedWriter.joinable() ? need.savedBytes : 0;
  const double resultsBytes =
      jsonWriter.joinable() ? kResultsBytesPerReportByte * need.reportBytes : 0;
  const double outputBytes = std::max(1.0, need.reportBytes + savedBytes + resultsBytes);
  // A writer that is done counts whole, whatever its estimate.
  auto share = [](const Written& w, double expected) {
    return w.finished ? expected : std::min(w.bytes.load(), expected);
  };
  auto outputDone = [&](double reportBytes) {
    return (reportBytes + share(saved, savedBytes) + share(results, resultsBytes)) / outputBytes;
  };
  // The bar moves every tenth of a second; the run goes on as soon as the writer is done.
  auto waitFor = [&](std::thread& writer, Written& w, const char* word) {
    while (writer.joinable() && !w.finished) {
      progress.stage(
          "report",
          outputDone(std::min(reported.finished ? need.reportBytes : reported.bytes.load(),
                              need.reportBytes)),
          word);
      w.waitUntilFinished(std::chrono::milliseconds(100));
    }
    if (writer.joinable()) writer.join();
  };
  waitFor(reportWriter, reported, nullptr);
  if (reportFault) {
    for (std::thread* t : {&savedWriter, &jsonWriter})
      if (t->joinable()) t->join();
    std::rethrow_exception(reportFault);
  }
  waitFor(savedWriter, saved, "saving");
  waitFor(jsonWriter, results, "results");
  progress.stage("report", outputDone(need.reportBytes));
  int status = endSavedOutput(report, err, c, anySaved, savedWriter, savedFailure, savedFile);
  status =
      std::max(status, endResultsFile(report, err, options, jsonWriter, jsonFailure, jsonFile));
  report.flush();
  // A report lost to a full disk must not look like a finished analysis.
  if (!report) return reportLost(err);
  if (status != 0) return status;
  const auto name = [&err](StagedFile& file, const char* what) {
    const std::string failure = file.commit();
    if (!failure.empty())
      sayNotWritten(err, std::string("the ") + what + " was not written: " + failure,
                    file.failedForRoom());
    return failure.empty();
  };
  if (!options.jsonPath.empty() && !name(jsonFile, "results file")) return 1;
  if (!c.savedName.empty() && anySaved && !name(savedFile, "saved-output file")) return 1;
  progress(1, "done");
  return 0;
}

}  // namespace scorva
