#pragma once
#include <QMainWindow>

namespace tabrix {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace tabrix
