// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binds widgets to the PageFields of one window, both ways: a user edit calls the field's
// own event (edit, toggleByUser, click, loseFocus, keyPress); a change of the field
// updates the widget under a signal blocker, so nothing echoes back.
#include <QObject>
#include <QPointer>
#include <string>
#include <unordered_map>

#include <QKeySequence>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace tabrix {

class PageField;

class FieldBinder : public QObject {
  Q_OBJECT
 public:
  explicit FieldBinder(QObject* parent = nullptr) : QObject(parent) {}

  // After detach() no widget event reaches a field any more: the fields are going away
  // (their window's logic was destroyed) while the widgets may still live a moment.
  void detach() { live_ = false; }
  bool live() const { return live_; }

  QLineEdit* lineEdit(PageField& f, QWidget* parent);
  // A multi-line box that looks like a one-line box: Enter inserts a line break.
  QTextEdit* multiLineEdit(PageField& f, QWidget* parent);
  QCheckBox* checkBox(PageField& f, QWidget* parent);
  QPushButton* button(PageField& f, QWidget* parent);
  QLabel* label(PageField& f, QWidget* parent);
  // A read-only monospaced box; the user's selection is reported to the field.
  QPlainTextEdit* richText(PageField& f, QWidget* parent);
  // Frames and other containers: visible, enabled, bring to front.
  QWidget* frame(PageField& f, QWidget* w);
  // A menu item clicks its field; a toolbar button (clickField false) is wired by its owner.
  QAction* action(PageField& f, QAction* a, bool clickField = true);
  void menu(PageField& f, QMenu* m);
  // Enabled, visible and tooltip of any widget.
  void common(PageField& f, QWidget* w);
  // The key of a field's action or button: the key works it (withShortcut false: another
  // view of the same command holds the key) and its tooltip names the key.
  void giveKey(PageField& f, const QKeySequence& key, bool withShortcut = true);

  // The widget or action that shows a field (nullptr when none).
  QObject* viewOf(const std::string& name) const {
    auto it = views_.find(name);
    return it == views_.end() ? nullptr : it->second.data();
  }

 signals:
  // A user event reached a field and its handlers have run.
  void userEventDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void remember(PageField& f, QObject* o);
  void watchKeysAndFocus(PageField& f, QWidget* w);

  bool live_ = true;
  std::unordered_map<std::string, QPointer<QObject>> views_;
  std::unordered_map<QObject*, PageField*> watched_;
};

}  // namespace tabrix
