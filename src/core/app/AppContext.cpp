// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppContext.h"

#include <exception>
#include <utility>

#include "app/FileJournal.h"
#include "app/Translate.h"

namespace tabrix {

AppContext::AppContext(Host& h) : host(h) {}

AppContext::~AppContext() = default;

Answer AppContext::msgBox(const std::string& text, BoxStyle style, const std::string& title,
                          const std::string& helpFile, int context) {
  return host.boxes.show(text, style, title, helpFile, static_cast<std::int16_t>(context));
}

void AppContext::paramError(const std::string& text) {
  // Every parameter error uses the same title, help file and context 1000.
  msgBox(text, BoxStyle::Critical, translate("Boxes", "Tabrix Error"), "DEMO.HLP", 1000);
}

void AppContext::setToolbarEnabled(int position, bool on) {
  // toolbarButton gives null at positions with no button, so those positions are skipped.
  if (PageField* button = frmMain.toolbarButton(position)) button->setEnabled(on);
}

std::string AppContext::programFolder() {
  return host.processes.ownFolder();
}

// This holds copies of what a failed command puts back. The run state, the journal and the PCA
// dialogs are not part of it.
struct AppContext::Snapshot {
  AnalysisState st;
  std::string missingValueText;
  std::vector<PageField::Values> frmMain, frmMissVal;
  GridState grid;
  bool minimized = false;
};

AppContext::Snapshot AppContext::snapshot() const {
  return {st, MissingValueText, frmMain.values(), frmMissVal.values(), grid, minimized};
}

// Every part of before is moved out of it, so it cannot be used again afterwards.
void AppContext::restore(Snapshot& before) {
  st = std::move(before.st);
  MissingValueText = std::move(before.missingValueText);
  minimized = before.minimized;
  frmMissVal.restore(before.frmMissVal);
  frmMain.restore(before.frmMain);
  // The views keep their hooks; a grid the command refilled is refilled again from the
  // state put back, under a new generation so the views reset.
  const std::uint64_t generation = grid.generation;
  // The hooks the views set now are moved into the restored grid, so putting back the old grid
  // does not drop them.
  before.grid.refilled = std::move(grid.refilled);
  before.grid.popupRequested = std::move(grid.popupRequested);
  grid = std::move(before.grid);
  // The generation differs only if the command refilled the grid. The new generation is one past
  // the current one: before 3, refilled to 4, restored as 5, which resets the views.
  if (grid.generation != generation) {
    grid.generation = generation + 1;
    if (grid.refilled) grid.refilled();
  }
}

Outcome AppContext::guarded(std::string_view failure, const std::function<Outcome()>& body) {
  Snapshot before = snapshot();
  FileJournal* const outer = journal_;
  FileJournal journal;
  // Files written inside body are recorded in this command's journal. The outer journal is kept so
  // it can be put back afterwards.
  journal_ = &journal;
  std::string reason;
  try {
    Outcome outcome = body();
    journal_ = outer;
    // On success the entries pass to the enclosing command's journal, or to none at the top level.
    journal.commitInto(outer);
    return outcome;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = translate("Boxes", "an unknown fault");
  }
  journal_ = outer;
  // Files are rolled back before the state is restored. The box text and the Failed outcome carry
  // the same text: failure, a newline, then the reason.
  journal.rollback();
  restore(before);
  std::string text = std::string(failure) + "\n" + reason;
  msgBox(text, BoxStyle::OkOnly | BoxStyle::Critical, translate("Boxes", "Tabrix Error"));
  return Outcome::failed(text);
}

}  // namespace tabrix
