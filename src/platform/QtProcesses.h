// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Processes through QProcess: started directly (never through a shell), with the
// process API's own redirections; what they say and their end arrive through QProcess's
// signals on the event loop.
#include <map>
#include <memory>
#include <vector>

#include "app/Host.h"

class QProcess;

namespace tabrix {

class QtProcesses : public Processes {
 public:
  QtProcesses();
  ~QtProcesses() override;
  std::optional<std::string> environment(const std::string& name) override;
  std::string ownFolder() override;
  StartResult start(const StartRequest& request, ProcessWatch watch) override;
  void terminate(std::int64_t id) override;

 private:
  struct Running;
  void ended(std::int64_t id);
  std::map<std::int64_t, std::unique_ptr<Running>> processes_;
  // Processes that have ended, kept until their finished signal has surely returned: the
  // next end lets them go, and this object does at the latest (the program may leave its
  // event loop straight from a last end).
  std::vector<std::unique_ptr<Running>> ended_;
  std::int64_t nextId_ = 1;
};

}  // namespace tabrix
