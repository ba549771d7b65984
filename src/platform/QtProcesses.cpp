// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "platform/QtText.h"

namespace tabrix {

namespace {

// How long a process asked to stop may take before it is killed.
constexpr int kStopGraceMs = 2000;
constexpr qsizetype kLongestLine = 64 * 1024;

}  // namespace

struct QtProcesses::Running {
  QProcess process;
  ProcessWatch watch;
  QByteArray partialLine;  // standard error after its last line end

  void deliverLines(bool all) {
    partialLine += process.readAllStandardError();
    qsizetype start = 0;
    for (qsizetype nl; (nl = partialLine.indexOf('\n', start)) >= 0; start = nl + 1) {
      QByteArray line = partialLine.mid(start, nl - start);
      if (line.endsWith('\r')) line.chop(1);
      if (watch.errorLine) watch.errorLine(line.toStdString());
    }
    partialLine.remove(0, start);
    // A line without end that grows past any use is handed on as it stands.
    if ((all || partialLine.size() > kLongestLine) && !partialLine.isEmpty()) {
      if (watch.errorLine) watch.errorLine(partialLine.toStdString());
      partialLine.clear();
    }
  }
};

QtProcesses::QtProcesses() = default;

QtProcesses::~QtProcesses() {
  // Never leave a process running behind a closed program, and tell no one: the starters
  // may be gone already.
  for (auto& [id, r] : processes_) {
    QObject::disconnect(&r->process, nullptr, nullptr, nullptr);
    if (r->process.state() != QProcess::NotRunning) {
      r->process.kill();
      r->process.waitForFinished(2000);
    }
  }
}

std::optional<std::string> QtProcesses::environment(const std::string& name) {
  QByteArray v = qgetenv(name.c_str());
  if (v.isNull()) return std::nullopt;
  return v.toStdString();
}

std::string QtProcesses::ownFolder() {
  QString dir =
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return bytes(QDir::toNativeSeparators(dir)) + std::string(1, QDir::separator().toLatin1());
}

StartResult QtProcesses::start(const StartRequest& r, ProcessWatch watch) {
  StartResult result;
  auto running = std::make_unique<Running>();
  QProcess& p = running->process;
  QStringList args;
  for (const auto& a : r.arguments) args << qs(a);
  if (!r.workingFolder.empty()) p.setWorkingDirectory(qs(r.workingFolder));
  if (!r.stdinFile.empty()) p.setStandardInputFile(qs(r.stdinFile));
  if (!r.stdoutFile.empty()) p.setStandardOutputFile(qs(r.stdoutFile));
  if (!r.stderrFile.empty()) {
    p.setStandardErrorFile(qs(r.stderrFile));
  } else if (!watch.errorLine) {
    p.setStandardErrorFile(QProcess::nullDevice());
  }
  p.start(qs(r.program), args);
  // Only the start itself is waited for: a program that cannot be run says so here.
  if (!p.waitForStarted(10000)) {
    result.error = bytes(p.errorString());
    return result;
  }
  result.started = true;
  result.id = nextId_++;
  const std::int64_t id = result.id;
  running->watch = std::move(watch);
  Running* raw = running.get();
  QObject::connect(&p, &QProcess::readyReadStandardError, &p, [raw] { raw->deliverLines(false); });
  QObject::connect(&p, &QProcess::finished, &p, [this, id] { ended(id); });
  processes_.emplace(id, std::move(running));
  return result;
}

void QtProcesses::ended(std::int64_t id) {
  auto it = processes_.find(id);
  if (it == processes_.end()) return;
  // The process object is released after this signal has returned, never inside it: those
  // that ended before go now, this one at the next end or with this object.
  ended_.clear();
  Running* r = it->second.get();
  ended_.push_back(std::move(it->second));
  processes_.erase(it);
  QObject::disconnect(&r->process, nullptr, nullptr, nullptr);
  r->deliverLines(true);
  // After a crash the exit code is the signal's number where the system tells it.
  ProcessStatus status{ProcessState::Exited, r->process.exitCode()};
  if (r->process.exitStatus() == QProcess::CrashExit) {
    status = {ProcessState::Crashed, status.code > 0 ? -status.code : -1};
  }
  ProcessWatch watch = std::move(r->watch);
  if (watch.finished) watch.finished(status);
}

void QtProcesses::terminate(std::int64_t id) {
  auto it = processes_.find(id);
  if (it == processes_.end()) return;
  QProcess& p = it->second->process;
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  // One that ignores the request is killed after a grace period; its end comes as usual.
  QTimer::singleShot(kStopGraceMs, &p, [&p] {
    if (p.state() != QProcess::NotRunning) p.kill();
  });
}

}  // namespace tabrix
