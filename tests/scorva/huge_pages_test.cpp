// SPDX-License-Identifier: GPL-3.0-or-later
#include "huge_pages.hpp"

#include <gtest/gtest.h>

namespace {

TEST(HugePages, TheSettingIsAddedOnlyWhereItHelpsAndNeverTwice) {
  struct Case {
    const char* current;
    const char* kernel;
    const char* wanted;
    const char* preload = nullptr;
  };
  const Case cases[] = {
      {nullptr, "always [madvise] never", "glibc.malloc.hugetlb=1"},
      {"", "always [madvise] never", "glibc.malloc.hugetlb=1"},
      // The user's other settings are kept, in their order.
      {"glibc.malloc.arena_max=2", "always [madvise] never",
       "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
      // Named already, by the user or by the restart itself: left as it is.
      {"glibc.malloc.hugetlb=0", "always [madvise] never", ""},
      {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", "always [madvise] never", ""},
      // The kernel gives huge pages to every large block, or to none.
      {nullptr, "[always] madvise never", ""},
      {nullptr, "always madvise [never]", ""},
      {nullptr, "", ""},
      // Under valgrind: this process's file is valgrind's tool.
      {nullptr, "always [madvise] never", "",
       "/usr/libexec/valgrind/vgpreload_core-amd64-linux.so:"
       "/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so"},
      // Another preloaded library changes nothing.
      {nullptr, "always [madvise] never", "glibc.malloc.hugetlb=1", "/usr/lib/libfaketime.so"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scorva::tunablesForHugePages(c.current, c.kernel, c.preload), c.wanted)
        << (c.current ? c.current : "(unset)") << " / " << c.kernel;
}

}  // namespace
