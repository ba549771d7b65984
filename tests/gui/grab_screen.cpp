// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the whole screen of the display it runs on, after a wait, into a PNG file:
//   grab_screen SECONDS PNG
// The screenshot script starts tabrix on a virtual display and pictures it with this.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: grab_screen SECONDS PNG\n");
    return 2;
  }
  QThread::msleep(static_cast<unsigned long>(QString(argv[1]).toDouble() * 1000));
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "grab_screen: no picture of the screen\n");
    return 1;
  }
  return 0;
}
