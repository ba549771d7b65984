// SPDX-License-Identifier: GPL-3.0-or-later
#include "huge_pages.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace scorva {

namespace {
// Only the tunable's name is searched for, so a value the user already set is left alone.
constexpr std::string_view kSetting = "glibc.malloc.hugetlb";
}

std::string tunablesForHugePages(const char* current, std::string_view kernelSetting,
                                 const char* preload) {
  // Only a kernel in madvise mode needs asking; "[always]" gives huge pages unasked and "[never]"
  // refuses them.
  if (kernelSetting.find("[madvise]") == std::string_view::npos) return {};
  if (preload && std::string_view(preload).find("vgpreload") != std::string_view::npos) return {};
  const std::string_view now = current ? current : "";
  // Already named, whatever its value, so the restarted process returns here and does not start
  // again.
  if (now.find(kSetting) != std::string_view::npos) return {};
  std::string wanted(now);
  // Tunables are colon-separated: "a=2" becomes "a=2:glibc.malloc.hugetlb=1".
  if (!wanted.empty()) wanted += ':';
  wanted += kSetting;
  wanted += "=1";
  return wanted;
}

void restartOnHugePages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
  std::ifstream kernel("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  if (!std::getline(kernel, line)) return;
  const char* before = std::getenv("GLIBC_TUNABLES");
  const std::string wanted = tunablesForHugePages(before, line, std::getenv("LD_PRELOAD"));
  if (wanted.empty()) return;
  // Copied before setenv, because the pointer getenv returned may not stay valid once the variable
  // is replaced.
  const std::string kept = before ? before : "";
  if (::setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  // Not restarted (no /proc, say): go on as before, with the variable as it was.
  if (before)
    ::setenv("GLIBC_TUNABLES", kept.c_str(), 1);
  else
    ::unsetenv("GLIBC_TUNABLES");
#else
  (void)argv;
#endif
}

}  // namespace scorva
