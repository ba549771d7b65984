// SPDX-License-Identifier: GPL-3.0-or-later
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

}  // namespace tabrix::params
