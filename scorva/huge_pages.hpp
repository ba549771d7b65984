// SPDX-License-Identifier: GPL-3.0-or-later
// Large blocks on huge pages. The engine's matrices are tens of megabytes each, and a block
// of fresh memory is given to the process a page at a time as it is first touched: with
// ordinary 4 KB pages that is some tens of thousands of page faults a large run, a fifth of
// its processor time on a virtual machine. The C library (glibc 2.35 on) can ask the kernel
// for transparent huge pages (2 MB) for its large blocks, but only when told so before the
// process starts, through the GLIBC_TUNABLES variable; so the engine starts itself again,
// once, with that setting added.
#pragma once

#include <string>
#include <string_view>

namespace scorva {

// The value GLIBC_TUNABLES is to take for large blocks on huge pages, given its value now
// (null when unset), the kernel's transparent_hugepage/enabled line (its setting in
// brackets) and LD_PRELOAD's value (null when unset); empty when nothing is to change. A
// restart helps where the kernel gives huge pages only where they are asked for
// ("[madvise]"), unless the variable names the setting already, whatever its value (the
// user's choice stands, and the restarted engine does not start again), or the run is
// under valgrind (its core preloaded), where this process's file is valgrind's own tool,
// which cannot be started again directly.
std::string tunablesForHugePages(const char* current, std::string_view kernelSetting,
                                 const char* preload);

// Starts this program again in place (same process, arguments, open files) with the
// setting added, where it helps and the C library knows it; returns when it does not, or
// when the restart fails (the run goes on as it is). Call before anything is read or
// written.
void restartOnHugePages(char** argv);

}  // namespace scorva
