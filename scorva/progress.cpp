#include "progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace scorva {

void Progress::operator()(double fraction, const char* stage) {
  if (!out_) return;
  if (!(fraction >= 0)) fraction = 0;
  fraction = std::min(fraction, 1.0);
  char text[64];
  std::snprintf(text, sizeof text, "progress %.2f %s\n", std::floor(fraction * 100) / 100, stage);
  if (last_ == text) return;
  last_ = text;
  *out_ << text;
  out_->flush();
}

}  // namespace scorva
