// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in engine for tests: reads the control file on standard input, writes a report
// on standard output. FAKE_ENGINE_MODE picks a misbehaviour: "fail" (error lines, exit 3),
// "crash" (a signal), "sleep:MS" (works that long first), "sav:NAME" (also writes NAME in
// the working folder), "progress:NAME" (progress lines on standard error, part of a report,
// a saved-output file NAME and the whole results file of --json, then a minute's work),
// "stages" (progress lines, then the report). Given --check it only reads the control file
// and ends well, or in mode "refuse" as the engine does with a fault on the observers'
// exclusion line.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  const char* env = std::getenv("FAKE_ENGINE_MODE");
  std::string mode = env ? env : "";
  if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
    if (mode != "refuse") return 0;
    std::fputs(
        "scorva: control file (standard input), line 13: expected an observer number\n"
        "error 13 control control file (standard input), line 13: expected an observer "
        "number\n",
        stderr);
    return 2;
  }
  if (mode.rfind("progress:", 0) == 0) {
    std::fputs("progress 0.00 reading\n", stderr);
    std::cout << "fake report, first part\n";
    std::cout.flush();
    if (std::FILE* f = std::fopen(mode.c_str() + 9, "wb")) {
      std::fputs("saved, first part\r\n", f);
      std::fclose(f);
    }
    // The results file named whole (as the engine does), under a new name then renamed.
    for (int i = 1; i + 1 < argc; ++i) {
      if (std::strcmp(argv[i], "--json") != 0) continue;
      const std::string temporary = std::string(argv[i + 1]) + ".part";
      if (std::FILE* f = std::fopen(temporary.c_str(), "wb")) {
        std::fputs("{\"new\": true}\n", f);
        std::fclose(f);
        std::rename(temporary.c_str(), argv[i + 1]);
      }
    }
    std::fputs("a line that is no progress\nprogress 0.42 correlations\n", stderr);
    std::this_thread::sleep_for(std::chrono::seconds(60));
  }
  if (mode == "stages") {
    std::fputs("progress 0.00 reading\nprogress 0.50 correlations\nprogress 1.00 done\n", stderr);
  }
  if (mode.rfind("sleep:", 0) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(mode.c_str() + 6)));
  }
  std::cout << "fake report\n" << input.size() << " bytes of control file\n";
  std::cout.flush();
  if (mode == "fail") {
    std::fputs("line 1\nline 2\nthe control file's line 4 names no data file\n", stderr);
    return 3;
  }
  if (mode == "crash") std::raise(SIGKILL);
  if (mode.rfind("sav:", 0) == 0) {
    std::FILE* f = std::fopen(mode.c_str() + 4, "wb");
    if (f) {
      std::fputs("saved\r\n", f);
      std::fclose(f);
    }
  }
  return 0;
}
