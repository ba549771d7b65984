// Progress lines on standard error while the engine works:
//   progress FRACTION STAGE
// FRACTION from 0 to 1 with two decimals, STAGE one lower-case word. A line is written only
// when the text would change, and each is flushed at once.
#pragma once

#include <ostream>
#include <string>

namespace scorva {

class Progress {
 public:
  explicit Progress(std::ostream* out = nullptr) : out_(out) {}
  void operator()(double fraction, const char* stage);

 private:
  std::ostream* out_;
  std::string last_;
};

}  // namespace scorva
