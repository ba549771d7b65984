// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's place and size and the last folder, kept in the settings store under
// application "Tabrix", section "Settings".
#include <string>

namespace tabrix {

class SettingsStore;

struct WindowGeometry {
  double left = 0, top = 0, width = 9630, height = 7695;  // twips
};

inline constexpr int kMinWindowWidth = 9630;
inline constexpr int kMinWindowHeight = 7695;

// The main window's load step: vLastPath and the geometry from the store. A stored value
// that is not a number is read as absent.
WindowGeometry restoreWindowSettings(SettingsStore& store, const std::string& programFolder,
                                     double screenWidth, double screenHeight,
                                     std::string& lastPath);

// The unload step: nothing when minimized; else LastPath, MainLeft, MainTop, MainWidth,
// MainHeight in that order.
void saveWindowSettings(SettingsStore& store, const WindowGeometry& g, bool minimized,
                        const std::string& lastPath);

// Shortest decimal text of a single-precision value ("9630", "-60", "1185.5").
std::string geometryText(double value);

}  // namespace tabrix
