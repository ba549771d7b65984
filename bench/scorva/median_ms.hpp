// SPDX-License-Identifier: GPL-3.0-or-later
// The engine benchmarks' timer: f run `reps` times, the median wall time in milliseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

template <class F>
double medianMs(int reps, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < reps; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    t.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}
