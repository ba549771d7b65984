// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeHost.h"

#include "app/AnalysisState.h"

namespace tabrix::test {

// FakeHost derives from all seven host interfaces, so the Host it serves is built from this same
// object once for each role, and every call through host() lands on the members below.
FakeHost::FakeHost() : host_{*this, *this, *this, *this, *this, *this, *this} {}

Answer FakeHost::show(const std::string& text, BoxStyle style, const std::string& title,
                      const std::string& helpFile, int context) {
  // The box is recorded before it is answered, so it shows up in boxes whether its answer came
  // from the queue or from the defaults.
  boxes.push_back({text, boxCode(style), title, helpFile, context});
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  // With no answer queued, the default depends on the buttons: a YesNo or YesNoCancel box gets No,
  // an OkCancel box gets Cancel, and any other style gets Ok.
  switch (boxButtons(style)) {
    case BoxStyle::YesNo:
    case BoxStyle::YesNoCancel:
      return Answer::No;
    case BoxStyle::OkCancel:
      return Answer::Cancel;
    default:
      return Answer::Ok;
  }
}

std::optional<std::string> FakeHost::open(const FileDialogRequest& request) {
  openRequests.push_back(request);
  // An empty queue answers nullopt, which callers read as Cancel; the request is still recorded.
  if (openAnswers.empty()) return std::nullopt;
  auto a = openAnswers.front();
  openAnswers.pop_front();
  return a;
}

std::optional<std::string> FakeHost::save(const FileDialogRequest& request) {
  saveRequests.push_back(request);
  // Like open: the request is kept and an empty queue means Cancel.
  if (saveAnswers.empty()) return std::nullopt;
  auto a = saveAnswers.front();
  saveAnswers.pop_front();
  return a;
}

bool FakeHost::printSetup() {
  ++setupCalls;
  return setupAnswer;
}

std::optional<PrintRange> FakeHost::printDialog(bool hasSelection) {
  printDialogOffers.push_back(hasSelection);
  if (printDialogAnswers.empty()) return std::nullopt;
  auto a = printDialogAnswers.front();
  printDialogAnswers.pop_front();
  return a;
}

bool FakeHost::printText(const std::string& text) {
  printed.push_back(text);
  return true;
}

void FakeHost::clear() {
  ++clipboardClears;
  clipboardText.clear();
}

void FakeHost::setText(const std::string& text) {
  clipboardText = text;
}

std::string FakeHost::get(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& defaultValue) {
  // Settings live under one flat key joined with slashes, so app "a", section "s", key "k" reads
  // the entry "a/s/k", and save writes to that same entry.
  auto it = settings.find(app + "/" + section + "/" + key);
  return it == settings.end() ? defaultValue : it->second;
}

void FakeHost::save(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) {
  settings[app + "/" + section + "/" + key] = value;
  // Only the key is logged, in write order and with repeats, so a test can check which settings
  // were written and how often.
  settingsWrites.push_back(key);
}

std::optional<std::string> FakeHost::environment(const std::string& name) {
  auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

std::string FakeHost::ownFolder() {
  return programFolder;
}

StartResult FakeHost::start(const StartRequest& request, ProcessWatch watch) {
  started.push_back(request);
  // Without onStart, every start fails with id 0 and "no such program". Only a start that succeeds
  // has its watch kept for settle.
  StartResult result = onStart ? onStart(request) : StartResult{false, 0, "no such program"};
  if (result.started) runningProcesses[result.id] = std::move(watch);
  return result;
}

void FakeHost::terminate(std::int64_t id) {
  terminated.push_back(id);
  // Only an id that is still running is marked to stop. Any other id is recorded and has no
  // further effect.
  if (runningProcesses.count(id)) stopping_.insert(id);
}

bool FakeHost::settle() {
  if (runningProcesses.empty()) return false;
  // The map is ordered by id, so "earliest" means the lowest id still running.
  const std::int64_t id = runningProcesses.begin()->first;
  ProcessWatch watch = std::move(runningProcesses.begin()->second);
  // The entry is removed before any callback runs, so a callback that starts or settles another
  // process never sees this one again.
  runningProcesses.erase(runningProcesses.begin());
  const std::string errors = errorOutput[id];
  // The output is sent one line at a time, split at '\n'; a trailing newline adds no empty line.
  // "a\n\nb" gives "a", "" and "b".
  for (std::size_t start = 0; start < errors.size();) {
    std::size_t end = errors.find('\n', start);
    if (end == std::string::npos) end = errors.size();
    if (watch.errorLine) watch.errorLine(errors.substr(start, end - start));
    start = end + 1;
  }
  ProcessStatus status = onStatus ? onStatus(id) : ProcessStatus{};
  // A terminated process always ends as Crashed with -15, whatever onStatus gave.
  if (stopping_.erase(id)) status = {ProcessState::Crashed, -15};
  if (watch.finished) watch.finished(status);
  return true;
}

void FakeHost::settleAll() {
  // This keeps going while processes started by finished callbacks are still running.
  while (settle()) {
  }
}

void FakeHost::showMissingValueDialog(MissValForm& dialog, int leftTwips, int topTwips) {
  missingValueDialogPlaces.emplace_back(leftTwips, topTwips);
  // The placement is recorded either way. With no script, the dialog is left untouched.
  if (dialogScripts.empty()) return;  // closed without OK
  auto script = std::move(dialogScripts.front());
  dialogScripts.pop_front();
  script(dialog);
}

void FakeHost::showPcaDialog(PcaForm&) {
  ++pcaShows;
}

void FakeHost::pcaDialogDestroyed() {
  ++pcaDestroys;
}

void FakeHost::showAbout() {
  ++aboutShows;
}

bool FakeHost::showTextFile(const std::string& path, bool editable) {
  textWindows.emplace_back(path, editable);
  // Every call gets the same answer, textWindowsOpen, whatever the path.
  return textWindowsOpen;
}

void FakeHost::showProgress(const std::function<void()>& cancel) {
  ++progressShows;
  // A test can call progressCancel while the window is shown; closeProgress resets it to empty.
  progressCancel = cancel;
}

void FakeHost::setProgress(double fraction, const std::string& stage) {
  progress.emplace_back(fraction, stage);
  if (onProgress) onProgress(fraction, stage);
}

void FakeHost::closeProgress() {
  ++progressCloses;
  progressCancel = nullptr;
}

void FakeHost::setBusy(bool busy) {
  busyCalls.push_back(busy);
}

std::vector<std::string> FakeHost::boxTexts() const {
  std::vector<std::string> out;
  for (const auto& b : boxes) out.push_back(b.text);
  return out;
}

}  // namespace tabrix::test
