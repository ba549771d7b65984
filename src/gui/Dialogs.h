// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The secondary windows: the PCA options dialog (modeless), the missing-value dialog
// (modal), the About box and the splash window.
#include <QDialog>
#include <QIcon>
#include <QWidget>
#include <functional>

namespace tabrix {

class FieldBinder;
class FieldRegistry;
struct PcaForm;
struct MissValForm;

// The frmPCA registry on screen. Its close control (and Escape) asks the owner to destroy
// the registry; the owner deletes the dialog when the core says it is gone.
class PcaDialog : public QDialog {
  Q_OBJECT
 public:
  PcaDialog(PcaForm& fields, std::function<void()> closeControl, QWidget* parent);
  FieldRegistry* registry() const { return registry_; }
  // The registry is gone: no widget may reach it again.
  void detach();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  FieldRegistry* registry_;
  FieldBinder* binder_;
  std::function<void()> closeControl_;
};

// The frmMissVal registry on screen: Text1 and the default button OK; it closes when the
// registry asks.
class MissValDialog : public QDialog {
  Q_OBJECT
 public:
  MissValDialog(MissValForm& fields, QWidget* parent);
  ~MissValDialog() override;

 private:
  FieldBinder* binder_;
};

// The program's icon at every size the package installs.
QIcon applicationIcon();

// The About box: the program's icon, its name, version, a short description and licence.
class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent);
};

// The start-up window: a drawn logo, the product name, "Windows" and the version.
class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  SplashWindow();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Paints the product's logo into a square.
void paintLogo(class QPainter& painter, const QRectF& square);

}  // namespace tabrix
