// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every page rule works on: the analysis state, the field registries, the host ports
// and the box helpers. The rules themselves are attached from above (root/MainLogic), so
// this floor knows none of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/AnalysisState.h"
#include "app/Host.h"
#include "app/MainForm.h"
#include "app/Outcome.h"

namespace tabrix {

class FileJournal;

// What the Data page's grid shows besides the ratings themselves.
struct GridState {
  // False right after an import, true after a redraw (Transpose). Cells a short line did
  // not fill show empty either way.
  bool redrawn = false;
  // Selection in grid data coordinates (1-based, inclusive); row1 == 0 means no range, the
  // current cell is then the selection.
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  int currentRow = 1, currentCol = 1;
  // Column widths in twips: data columns, heading column.
  int columnWidth = 450;
  int headingWidth = 1000;
  // Bumped on every refill, so views know to reset.
  std::uint64_t generation = 0;
  // Set by the view. refilled: called after every refill (import, re-import, Transpose),
  // once the counts, headings and generation are new. popupRequested: the right button went
  // down over the grid at (x, y) (the view's own coordinates); the view opens mnuCopy there.
  std::function<void()> refilled;
  std::function<void(int x, int y)> popupRequested;
};

// The state of an engine run in progress (its check included).
struct RunState {
  bool running = false;
  std::int64_t processId = 0;
  // The window closed while the engine ran: the engine was stopped, nothing more is shown.
  bool stopped = false;
  // The user cancelled the run: the engine was stopped and what it wrote goes.
  bool cancelled = false;
};

class AppContext {
 public:
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;
  ~AppContext();

  Host& host;
  AnalysisState st;
  // The text that marks a missing rating in the data file (application-wide).
  std::string MissingValueText;
  // The windows' controls, by name as members (frmMain.intitle) and all of them in order
  // through the registry each form is.
  MainForm frmMain;
  MissValForm frmMissVal;
  // The PCA options dialog exists only between its creation and OK or its close control.
  std::unique_ptr<PcaForm> frmPCA;
  // A PCA dialog its own OK button closed: still alive while that button's Click returns,
  // freed when the dialog is next addressed or with the window.
  std::unique_ptr<PcaForm> frmPCAClosed;
  GridState grid;
  RunState run;
  // Set by the view: the main window's client area in twips, and whether it is minimized.
  bool minimized = false;

  // Shows a box and returns the answer.
  Answer msgBox(const std::string& text, BoxStyle style, const std::string& title,
                const std::string& helpFile = {}, int context = 0);
  // The error box of the parameter pages: style 16, "Tabrix Error", "DEMO.HLP", 1000.
  void paramError(const std::string& text);

  // Toolbar button at a position (1..7) enabled or not; separators ignore it.
  void setToolbarEnabled(int position, bool on);
  void setStatus(const std::string& text) { frmMain.sbStatusBar.setText(text); }

  // The program's own folder (ending with the separator).
  std::string programFolder();

  // The journal of the command in progress, for the writers it runs; null outside a
  // command.
  FileJournal* journal() const { return journal_; }

  // Runs one command of the user's. A fault (an exception) inside it stops it: the state,
  // the forms, the grid and the files it wrote are put back as they were before it, a box
  // says `failure` and why, and the outcome is Failed. A command run inside another one
  // puts back only its own changes, and the outer one goes on. body returns an Outcome or
  // nothing (Done).
  template <class Body>
  Outcome command(std::string_view failure, Body&& body) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
      return guarded(failure, [&body] {
        body();
        return Outcome::done();
      });
    } else {
      return guarded(failure, [&body] { return Outcome(body()); });
    }
  }

 protected:
  // Only the composition root makes one, with every page's rules attached.
  explicit AppContext(Host& host);

 private:
  struct Snapshot;
  FileJournal* journal_ = nullptr;
  Snapshot snapshot() const;
  void restore(Snapshot& before);
  Outcome guarded(std::string_view failure, const std::function<Outcome()>& body);
};

}  // namespace tabrix
