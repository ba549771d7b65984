// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSettings.h"

#include <charconv>

#include "app/Host.h"
#include "app/NumericText.h"

namespace tabrix {

namespace {
const char* const kApp = "Tabrix";
const char* const kSection = "Settings";

// The fallback is also the store's default text, so an absent key reads back as the fallback.
// Stored text that is not a number also yields the fallback.
double readNumber(SettingsStore& store, const char* key, double fallback) {
  std::string text = store.get(kApp, kSection, key, geometryText(fallback));
  auto v = numericValue(text);
  return v ? *v : fallback;
}
}  // namespace

std::string geometryText(double value) {
  char buf[32];
  // Narrowing to float first gives the shortest float text, so 1185.5 becomes "1185.5" rather than
  // a long double-precision digit string.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
  (void)ec;  // 32 characters hold every float
  return std::string(buf, ptr);
}

WindowGeometry restoreWindowSettings(SettingsStore& store, const std::string& programFolder,
                                     double screenWidth, double screenHeight,
                                     std::string& lastPath) {
  WindowGeometry g;
  // With no stored LastPath, the program folder is used.
  lastPath = store.get(kApp, kSection, "LastPath", programFolder);
  g.width = readNumber(store, "MainWidth", kMinWindowWidth);
  g.height = readNumber(store, "MainHeight", kMinWindowHeight);
  // Width and height are read first because the default place centres the window with them. A
  // screen 19200 wide with width 9630 gives left (19200 - 9630) / 2 = 4785.
  g.left = readNumber(store, "MainLeft", (screenWidth - g.width) / 2);
  g.top = readNumber(store, "MainTop", (screenHeight - g.height) / 2);
  return g;
}

void saveWindowSettings(SettingsStore& store, const WindowGeometry& g, bool minimized,
                        const std::string& lastPath) {
  // A minimized window's place and size are not written, so the values stored before stay.
  if (minimized) return;
  store.save(kApp, kSection, "LastPath", lastPath);
  store.save(kApp, kSection, "MainLeft", geometryText(g.left));
  store.save(kApp, kSection, "MainTop", geometryText(g.top));
  store.save(kApp, kSection, "MainWidth", geometryText(g.width));
  store.save(kApp, kSection, "MainHeight", geometryText(g.height));
}

}  // namespace tabrix
