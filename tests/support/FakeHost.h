// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted host of the core tests: records every box, dialog, print and clipboard
// call, and answers from queues.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/MainForm.h"

namespace tabrix::test {

struct ShownBox {
  std::string text;
  int style = 0;
  std::string title;
  std::string helpFile;
  int context = 0;
};

class FakeHost : public MessageBoxes,
                 public FileDialogs,
                 public Printing,
                 public Clipboard,
                 public SettingsStore,
                 public Processes,
                 public Windows {
 public:
  FakeHost();
  Host& host() { return host_; }

  // Message boxes: answers are taken from the queue; with none queued a box is answered
  // OK, a Yes/No question No and an OK/Cancel box Cancel.
  std::vector<ShownBox> boxes;
  std::deque<Answer> answers;
  Answer show(const std::string& text, BoxStyle style, const std::string& title,
              const std::string& helpFile, int context) override;

  // File dialogs: the next chosen path (nothing = Cancel). With none queued: Cancel.
  std::vector<FileDialogRequest> openRequests, saveRequests;
  std::deque<std::optional<std::string>> openAnswers, saveAnswers;
  std::optional<std::string> open(const FileDialogRequest& request) override;
  std::optional<std::string> save(const FileDialogRequest& request) override;

  // Printing.
  int setupCalls = 0;
  bool setupAnswer = true;
  std::deque<std::optional<PrintRange>> printDialogAnswers;
  std::vector<bool> printDialogOffers;  // hasSelection of each printer dialog
  std::vector<std::string> printed;
  bool printSetup() override;
  std::optional<PrintRange> printDialog(bool hasSelection) override;
  bool printText(const std::string& text) override;

  // Clipboard.
  std::string clipboardText;
  int clipboardClears = 0;
  void clear() override;
  void setText(const std::string& text) override;

  // Settings: app/section/key -> value.
  std::map<std::string, std::string> settings;
  std::vector<std::string> settingsWrites;  // keys in write order
  std::string get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& defaultValue) override;
  void save(const std::string& app, const std::string& section, const std::string& key,
            const std::string& value) override;

  // Processes: by default nothing can be started; a test may plug in a real runner. A
  // started process runs until the test lets the event loop go on (settle), which ends the
  // earliest one still running: its error lines, then its end with the status onStatus
  // gives (exit 0 without one; killed by SIGTERM once terminated).
  std::map<std::string, std::string> env;
  std::string programFolder = "/opt/tabrix/";
  std::function<StartResult(const StartRequest&)> onStart;
  std::function<ProcessStatus(std::int64_t)> onStatus;
  std::map<std::int64_t, std::string> errorOutput;  // standard error of each process
  std::vector<StartRequest> started;
  std::vector<std::int64_t> terminated;
  std::map<std::int64_t, ProcessWatch> runningProcesses;
  std::optional<std::string> environment(const std::string& name) override;
  std::string ownFolder() override;
  StartResult start(const StartRequest& request, ProcessWatch watch) override;
  void terminate(std::int64_t id) override;
  // Ends the earliest process still running; false when none runs.
  bool settle();
  // Settles until no process runs.
  void settleAll();

  // Windows. A modal dialog runs the next queued script on its fields, then returns (the
  // script types and clicks like a user; a script that does not click OK closes it).
  std::deque<std::function<void(FieldRegistry&)>> dialogScripts;
  std::vector<std::pair<int, int>> missingValueDialogPlaces;
  int pcaShows = 0;
  int pcaDestroys = 0;
  int aboutShows = 0;
  std::vector<std::pair<std::string, bool>> textWindows;  // path, editable
  bool textWindowsOpen = true;
  std::vector<bool> busyCalls;
  // The progress window: its Cancel while shown, the updates, how often shown and closed.
  std::function<void()> progressCancel;
  std::vector<std::pair<double, std::string>> progress;
  std::function<void(double, const std::string&)> onProgress;
  int progressShows = 0;
  int progressCloses = 0;
  void showProgress(const std::function<void()>& cancel) override;
  void setProgress(double fraction, const std::string& stage) override;
  void closeProgress() override;
  int closeMainCalls = 0;
  void showMissingValueDialog(MissValForm& dialog, int leftTwips, int topTwips) override;
  void showPcaDialog(PcaForm& dialog) override;
  void pcaDialogDestroyed() override;
  void showAbout() override;
  bool showTextFile(const std::string& path, bool editable) override;
  void setBusy(bool busy) override;
  int screenWidthTwips() override { return 1920 * 15; }
  int screenHeightTwips() override { return 1080 * 15; }
  int mainLeftTwips() override { return 1200; }
  int mainTopTwips() override { return 900; }
  void closeMainWindow() override { ++closeMainCalls; }
  // Choices: each one asked is recorded; the answer is the next queued one (nothing =
  // Cancel). With none queued the item the choice starts at is picked.
  struct Choice {
    std::string title, prompt;
    std::vector<std::string> items;
    int current = 0;
  };
  std::vector<Choice> choices;
  std::deque<std::optional<int>> choiceAnswers;
  std::optional<int> chooseItem(const std::string& title, const std::string& prompt,
                                const std::vector<std::string>& items, int current) override {
    choices.push_back({title, prompt, items, current});
    if (choiceAnswers.empty()) return current;
    std::optional<int> answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
  }

  // The texts of the boxes shown so far, and forgetting them.
  std::vector<std::string> boxTexts() const;
  void forgetBoxes() { boxes.clear(); }

 private:
  Host host_;
  std::set<std::int64_t> stopping_;
};

}  // namespace tabrix::test
