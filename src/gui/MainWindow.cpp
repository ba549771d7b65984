#include "gui/MainWindow.h"

namespace tabrix {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Scorva for Windows");
}

}  // namespace tabrix
