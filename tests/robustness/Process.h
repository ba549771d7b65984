// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program directly (no shell), with standard input from a file and both outputs
// captured, so a test sees its exit status or the signal that ended it.
#include <string>
#include <vector>

namespace tabrix::test {

struct ProcessResult {
  int status = -1;  // the exit status, -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, 0 when none
  std::string out;  // standard output
  std::string err;  // standard error
  bool exited() const { return signal == 0 && status >= 0; }
};

// stdinFile empty: /dev/null. stdoutFile empty: captured into out. killAfterMs >= 0:
// killed (SIGKILL, with the programs it started) when still running after that many
// milliseconds.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder, const std::string& stdinFile = {},
                         const std::string& stdoutFile = {},
                         const std::vector<std::string>& extraEnv = {}, int killAfterMs = -1);

}  // namespace tabrix::test
