#pragma once
// The scale presets and the changeable save boxes, shared by the rules and the defaults.

namespace tabrix::params {

// The six presets of a scale, in the order of a scale's preset buttons (the key is the
// button's name ending: "04" for in04 / out04).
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
