#pragma once
// Names of the parameter fields, shared by the rules, the validation and the binding.
#include <string>

namespace tabrix::params {

inline std::string numbered(const char* stem, int n) {
  return stem + std::to_string(n);
}

// "con3from" and the like.
inline std::string conField(int c, const char* part) {
  return "con" + std::to_string(c) + part;
}

// The six presets of a scale, as the button's name ending ("04" for in04 / out04).
struct Preset {
  const char* key;
  int count;  // the count for which the button is offered
  int values[10];
  int filled;  // fields 1..filled get values, the rest are emptied
};
extern const Preset kPresets[6];

// The save boxes the user can change, in page order.
inline constexpr int kEnabledSaves[7] = {1, 2, 4, 9, 10, 11, 12};

}  // namespace tabrix::params
