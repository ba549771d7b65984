#include "platform/QtProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include "platform/QtText.h"

namespace tabrix {

QtProcesses::QtProcesses() = default;

QtProcesses::~QtProcesses() {
  // Never leave an engine running behind a closed program.
  for (auto& [id, p] : processes_) {
    if (p->state() != QProcess::NotRunning) {
      p->kill();
      p->waitForFinished(2000);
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

StartResult QtProcesses::start(const StartRequest& r) {
  StartResult result;
  auto p = std::make_unique<QProcess>();
  QStringList args;
  for (const auto& a : r.arguments) args << qs(a);
  if (!r.workingFolder.empty()) p->setWorkingDirectory(qs(r.workingFolder));
  if (!r.stdinFile.empty()) p->setStandardInputFile(qs(r.stdinFile));
  if (!r.stdoutFile.empty()) p->setStandardOutputFile(qs(r.stdoutFile));
  if (!r.stderrFile.empty()) {
    p->setStandardErrorFile(qs(r.stderrFile));
  } else {
    p->setStandardErrorFile(QProcess::nullDevice());
  }
  p->start(qs(r.program), args);
  if (!p->waitForStarted(10000)) {
    result.error = bytes(p->errorString());
    return result;
  }
  result.started = true;
  result.id = nextId_++;
  processes_.emplace(result.id, std::move(p));
  return result;
}

ProcessStatus QtProcesses::status(std::int64_t id) {
  auto it = processes_.find(id);
  if (it == processes_.end()) return {ProcessState::Crashed, -1};
  QProcess& p = *it->second;
  if (p.state() != QProcess::NotRunning) {
    // Collect a finished child without blocking.
    p.waitForFinished(0);
    if (p.state() != QProcess::NotRunning) return {ProcessState::Running, 0};
  }
  if (p.exitStatus() == QProcess::CrashExit) return {ProcessState::Crashed, -1};
  return {ProcessState::Exited, p.exitCode()};
}

void QtProcesses::terminate(std::int64_t id) {
  auto it = processes_.find(id);
  if (it == processes_.end()) return;
  QProcess& p = *it->second;
  if (p.state() != QProcess::NotRunning) {
    p.terminate();
    if (!p.waitForFinished(1000)) {
      p.kill();
      p.waitForFinished(1000);
    }
  }
}

void QtProcesses::pumpEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void QtProcesses::sleepMs(int ms) {
  QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace tabrix
