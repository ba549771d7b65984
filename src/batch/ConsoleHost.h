// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host of tabrix-batch: boxes go to standard error as one line each, questions are
// answered from the --yes flag, file dialogs from the command line, and nothing is
// printed, copied or shown.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "app/Host.h"
#include "platform/QtProcesses.h"

namespace tabrix {

class ConsoleHost : public MessageBoxes,
                    public FileDialogs,
                    public Printing,
                    public Clipboard,
                    public SettingsStore,
                    public Windows {
 public:
  explicit ConsoleHost(bool answerYes);
  Host& host() { return host_; }

  // The paths the next open dialogs choose, in order; with none left a dialog is cancelled.
  std::deque<std::string> openAnswers;
  // The item every choice picks (a workbook's sheet, from --sheet, found by its name);
  // without one the item the choice starts at. An index past the items cancels the choice.
  std::optional<int> choiceAnswer;

  // The one-line form of a box: title, ": ", the text with CR and LF shown as blanks.
  static std::string boxLine(const std::string& text, const std::string& title);

  Answer show(const std::string& text, BoxStyle style, const std::string& title,
              const std::string& helpFile, int context) override;

  std::optional<std::string> open(const FileDialogRequest& request) override;
  std::optional<std::string> save(const FileDialogRequest& request) override;

  bool printSetup() override { return true; }
  std::optional<PrintRange> printDialog(bool) override { return std::nullopt; }
  bool printText(const std::string&) override { return true; }

  void clear() override {}
  void setText(const std::string&) override {}

  std::string get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& defaultValue) override;
  void save(const std::string& app, const std::string& section, const std::string& key,
            const std::string& value) override;

  void showMissingValueDialog(MissValForm&, int, int) override {}
  void showPcaDialog(PcaForm&) override {}
  void pcaDialogDestroyed() override {}
  void showAbout() override {}
  bool showTextFile(const std::string&, bool) override { return true; }
  void setBusy(bool) override {}
  // The engine's stages, one line each on standard error, when showStages is set (standard
  // error is a terminal); there is no Cancel but the terminal's interrupt.
  bool showStages = false;
  static std::string stageLine(double fraction, const std::string& stage);
  void showProgress(const std::function<void()>&) override { lastStage_.clear(); }
  void setProgress(double fraction, const std::string& stage) override;
  void closeProgress() override {}
  int screenWidthTwips() override { return 1920 * 15; }
  int screenHeightTwips() override { return 1080 * 15; }
  int mainLeftTwips() override { return 0; }
  int mainTopTwips() override { return 0; }
  void closeMainWindow() override {}
  std::optional<int> chooseItem(const std::string& title, const std::string& prompt,
                                const std::vector<std::string>& items, int current) override;

 private:
  bool answerYes_;
  std::string lastStage_;
  std::map<std::string, std::string> settings_;
  QtProcesses processes_;
  Host host_;
};

}  // namespace tabrix
