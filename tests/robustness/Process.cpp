// SPDX-License-Identifier: GPL-3.0-or-later
#include "Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

extern char** environ;

namespace tabrix::test {

namespace {
// Each call draws a new number from std::random_device, so runs at the same time get different
// scratch paths; `what` is the suffix, such as ".err".
std::string scratch(const char* what) {
  std::random_device rd;
  return "/tmp/tabrix-robust-" + std::to_string(rd()) + what;
}
// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder, const std::string& stdinFile,
                         const std::string& stdoutFile, const std::vector<std::string>& extraEnv,
                         int killAfterMs) {
  // With a caller's stdoutFile the output stays in that file and r.out stays empty.
  const std::string outPath = stdoutFile.empty() ? scratch(".out") : stdoutFile;
  const std::string errPath = scratch(".err");
  std::vector<std::string> env;
  // The inherited environment comes first and extraEnv after it.
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The pointers point into env and argv's strings, so none of them may change before execve.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(stdinFile.empty() ? "/dev/null" : stdinFile.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit 126 marks a failed redirection or chdir and 127 a failed execve, so a test can tell
    // setup failures from the program's own status.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
      _exit(126);
    if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(126);
    if (killAfterMs >= 0) setpgid(0, 0);  // the kill reaches the programs it starts too
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  ProcessResult r;
  int wstatus = 0;
  bool reaped = false;
  if (pid > 0 && killAfterMs >= 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs);
    // The loop polls every 200 µs. With killAfterMs 0 the deadline has already passed, so the
    // first poll that finds the child still running kills its whole group.
    while (!(reaped = waitpid(pid, &wstatus, WNOHANG) == pid)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(-pid, SIGKILL);
        break;
      }
      usleep(200);
    }
  }
  // After a kill the blocking waitpid reaps the child, so r.signal becomes SIGKILL. If fork
  // failed, status stays -1 and signal stays 0.
  if (pid > 0 && (reaped || waitpid(pid, &wstatus, 0) == pid)) {
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  }
  if (stdoutFile.empty()) {
    r.out = slurp(outPath);
    std::remove(outPath.c_str());
  }
  r.err = slurp(errPath);
  std::remove(errPath.c_str());
  return r;
}

}  // namespace tabrix::test
