#pragma once
// Processes through QProcess: started directly (never through a shell), with the
// process API's own redirections.
#include <map>
#include <memory>

#include "app/Host.h"

class QProcess;

namespace tabrix {

class QtProcesses : public Processes {
 public:
  QtProcesses();
  ~QtProcesses() override;
  std::optional<std::string> environment(const std::string& name) override;
  std::string ownFolder() override;
  StartResult start(const StartRequest& request) override;
  ProcessStatus status(std::int64_t id) override;
  void terminate(std::int64_t id) override;
  void pumpEvents() override;
  void sleepMs(int ms) override;

 private:
  std::map<std::int64_t, std::unique_ptr<QProcess>> processes_;
  std::int64_t nextId_ = 1;
};

}  // namespace tabrix
