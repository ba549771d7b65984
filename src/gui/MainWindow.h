// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: every field of frmMain on screen, the desktop ports of the logic
// object (it owns it), the settings at start and close, and the layout on resize.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

#include "app/Host.h"
#include "gui/Dialogs.h"
#include "gui/EngineProgressDialog.h"
#include "gui/QtHost.h"
#include "gui/TextWindow.h"
#include "platform/QtProcesses.h"
#include "platform/QtSettingsStore.h"

class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QTimer;

namespace tabrix {

class FieldBinder;
class FileOpener;
class GridView;
class MainLogic;
struct MainForm;
class PageField;
class PcaDialog;
class TextWindow;

class MainWindow : public QMainWindow, public Windows {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  MainLogic& logic() { return *logic_; }
  QtHost& qtHost() { return qtHost_; }
  // The widget or action showing a field of frmMain (nullptr when none).
  QObject* view(const std::string& fieldName) const;
  template <class T>
  T* viewAs(const std::string& fieldName) const {
    return qobject_cast<T*>(view(fieldName));
  }
  GridView* grid() const { return grid_; }
  QMenu* gridPopup() const { return copyMenu_; }
  PcaDialog* pcaWindow() const { return pcaDialog_; }
  QList<TextWindow*> textWindows() const;

  // Opens a data file or a parameter file named from outside the Open dialogs (the command
  // line, a drop, File > Recent Files); missingValue as the command line's --missing.
  bool openFile(const QString& path, const std::optional<QString>& missingValue = {});
  QMenu* recentFilesMenu() const { return recentMenu_; }
  FileOpener& opener() { return *opener_; }

  // Windows port.
  void showMissingValueDialog(MissValForm& dialog, int leftTwips, int topTwips) override;
  void showPcaDialog(PcaForm& dialog) override;
  void pcaDialogDestroyed() override;
  void showAbout() override;
  bool showTextFile(const std::string& path, bool editable) override;
  void setBusy(bool busy) override;
  void showProgress(const std::function<void()>& cancel) override;
  void setProgress(double fraction, const std::string& stage) override;
  void closeProgress() override;
  // The progress window of the run in hand, if any (for tests).
  EngineProgressDialog* progressDialog() const { return progress_; }
  int screenWidthTwips() override;
  int screenHeightTwips() override;
  int mainLeftTwips() override;
  int mainTopTwips() override;
  void closeMainWindow() override;
  std::optional<int> chooseItem(const std::string& title, const std::string& prompt,
                                const std::vector<std::string>& items, int current) override;

  int px(double twips) const;
  double twips(double pixels) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Runs a modal dialog (the missing value, About) until it is closed.
  virtual void runModal(QDialog& dialog);

 private:
  MainForm& form();
  void buildMenus();
  void buildToolbar();
  void giveKeys();
  void buildStatusBar();
  void buildDataPage();
  void buildInputPage();
  QGridLayout* inputTitleRows(QWidget* parent);
  QGroupBox* responseScaleFrame(QWidget* parent);
  QGroupBox* conditionFrame(QWidget* parent);
  QGroupBox* removalFrame(QWidget* parent);
  // A text box of the main form, and the caption of a field, on the parameter pages.
  QWidget* inputEdit(PageField& field, QWidget* parent, int width = 0);
  QLabel* fieldCaption(const PageField& field, QWidget* parent, QWidget* buddy);
  void buildOutputPage();
  void buildSummaryPage();
  void buildInstructions();
  void restoreSettings();
  void placePages();
  void refreshGrid();
  void fillRecentFilesMenu();

  QtHost qtHost_;
  QtProcesses processes_;
  QtSettingsStore settings_;
  Host host_;
  std::unique_ptr<MainLogic> logic_;
  std::unique_ptr<FileOpener> opener_;
  FieldBinder* binder_ = nullptr;

  QWidget* pages_ = nullptr;
  QGroupBox* fraData_ = nullptr;
  QGroupBox* fraInput_ = nullptr;
  QGroupBox* fraOutput_ = nullptr;
  QGroupBox* fraSummary_ = nullptr;
  QGroupBox* fraInstructions_ = nullptr;
  QWidget* dataTopRow_ = nullptr;
  QWidget* dataInstructions_ = nullptr;
  GridView* grid_ = nullptr;
  QMenu* copyMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QLabel* clock_ = nullptr;
  QTimer* clockTimer_ = nullptr;
  QPointer<PcaDialog> pcaDialog_;
  QPointer<EngineProgressDialog> progress_;
  QList<QPointer<TextWindow>> textWindows_;
  int busyDepth_ = 0;
  bool adjustingSize_ = false;
};

}  // namespace tabrix
