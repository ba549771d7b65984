// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FieldBinder.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>

#include "app/PageField.h"
#include "gui/MonoFont.h"
#include "platform/QtText.h"

namespace tabrix {

namespace {

Qt::CheckState toQt(int check) {
  // 1 maps to checked and 2 to grayed; 0 and any other value map to unchecked.
  return check == 1 ? Qt::Checked : check == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The field keeps CR LF for a line break; the widget shows LF.
QString toDisplay(const std::string& t) {
  QString s = qs(t);
  // CR LF is replaced first so the pair becomes a single LF. Then any lone CR becomes LF:
  // "a\r\nb\rc" shows as "a\nb\nc".
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

std::string fromDisplay(const QString& shown) {
  QString s = shown;
  // Every LF goes back to CR LF, so a lone CR read in earlier comes back as CR LF.
  s.replace('\n', "\r\n");
  return bytes(s);
}

// A check box whose user clicks go through the field: unchecked or grayed -> checked,
// checked -> unchecked. The widget never cycles to grayed itself.
class FieldCheckBox : public QCheckBox {
 public:
  FieldCheckBox(PageField& f, FieldBinder& b, QWidget* parent)
      : QCheckBox(parent), field_(f), binder_(&b) {
    setTristate(true);
  }

 protected:
  void nextCheckState() override {
    // This replaces the base class's cycle, so a click changes nothing by itself: the field
    // decides the new state.
    if (!binder_ || !binder_->live()) return;
    field_.toggleByUser();
    // The field's handlers may have detached or deleted the binder, so it is checked again before
    // touching it.
    if (binder_ && binder_->live()) {
      QSignalBlocker block(this);
      setCheckState(toQt(field_.checkState()));
      emit binder_->userEventDone();
    }
  }

 private:
  PageField& field_;
  QPointer<FieldBinder> binder_;
};

}  // namespace

void FieldBinder::remember(PageField& f, QObject* o) {
  // Views are keyed by field name; a second field with the same name replaces the first entry.
  views_[f.name()] = o;
  o->setObjectName(QString::fromStdString(f.name()));
}

void FieldBinder::common(PageField& f, QWidget* w) {
  w->setEnabled(f.enabled());
  // Only hiding is applied here; a visible field leaves the widget's own visibility alone.
  if (!f.visible()) w->setVisible(false);
  w->setToolTip(qs(f.tooltip()));
  QPointer<QWidget> pw(w);
  // The listener holds a guarded pointer, so a field change after the widget is destroyed is
  // ignored.
  f.addView([pw](PageField& field, FieldProperty p) {
    if (!pw) return;
    switch (p) {
      case FieldProperty::Enabled:
        pw->setEnabled(field.enabled());
        break;
      case FieldProperty::Visible:
        pw->setVisible(field.visible());
        break;
      case FieldProperty::Tooltip:
        pw->setToolTip(qs(field.tooltip()));
        break;
      case FieldProperty::Focus:
        pw->setFocus(Qt::OtherFocusReason);
        break;
      case FieldProperty::Front:
        pw->raise();
        break;
      default:
        break;
    }
  });
}

void FieldBinder::watchKeysAndFocus(PageField& f, QWidget* w) {
  watched_[w] = &f;
  w->installEventFilter(this);
  // Dropping the entry on destruction keeps the map from holding a pointer to a deleted widget.
  connect(w, &QObject::destroyed, this, [this, w] { watched_.erase(w); });
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event) {
  auto it = watched_.find(watched);
  // Only watched widgets of a live binder reach their fields; everything else passes through
  // unchanged.
  if (!live_ || it == watched_.end()) return QObject::eventFilter(watched, event);
  PageField& f = *it->second;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = 0;
    // Keys become the field's codes: Return or Enter is 13, Backspace 8, Escape 27. Otherwise a
    // single printable byte typed without Ctrl or Alt is used, e.g. "a" gives 97; anything else
    // stays 0 and is not passed on.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      code = 13;
    } else if (key->key() == Qt::Key_Backspace) {
      code = 8;
    } else if (key->key() == Qt::Key_Escape) {
      code = 27;
    } else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const std::string typed = bytes(key->text());
      if (typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 32) {
        code = static_cast<unsigned char>(typed[0]);
      }
    }
    if (code != 0) {
      // A zero result from the field means it drops the key. The event is then eaten so the widget
      // never inserts the character.
      const bool dropped = f.keyPress(code) == 0;
      emit userEventDone();
      if (dropped) return true;
    }
  } else if (event->type() == QEvent::FocusOut) {
    // Focus leaving for another window (a box, a menu) is not the control losing it.
    auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      f.loseFocus();
      emit userEventDone();
    }
  }
  return QObject::eventFilter(watched, event);
}

QLineEdit* FieldBinder::lineEdit(PageField& f, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  remember(f, w);
  common(f, w);
  w->setText(qs(f.text()));
  if (f.maxLength() > 0) w->setMaxLength(f.maxLength());
  if (f.rightAligned()) w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A selection the logic made before the window existed (a dialog's load step).
  if (f.selectionLength() > 0) w->setSelection(f.selectionStart(), f.selectionLength());
  watchKeysAndFocus(f, w);
  QPointer<FieldBinder> self(this);
  // textEdited fires only on user typing, not on setText, so the resets below cause no second
  // edit.
  connect(w, &QLineEdit::textEdited, this, [self, w, &f](const QString& t) {
    if (!self || !self->live()) return;
    f.edit(bytes(t));
    emit self->userEventDone();
    // The rules may have changed the text again; show what the field holds.
    if (self->live() && w->text() != qs(f.text())) {
      QSignalBlocker block(w);
      w->setText(qs(f.text()));
    }
  });
  QPointer<QLineEdit> pw(w);
  f.addView([pw](PageField& field, FieldProperty p) {
    if (!pw) return;
    QSignalBlocker block(pw.data());
    if (p == FieldProperty::Text && pw->text() != qs(field.text())) {
      pw->setText(qs(field.text()));
    } else if (p == FieldProperty::Selection) {
      pw->setSelection(field.selectionStart(), field.selectionLength());
    }
  });
  return w;
}

QTextEdit* FieldBinder::multiLineEdit(PageField& f, QWidget* parent) {
  auto* w = new QTextEdit(parent);
  remember(f, w);
  common(f, w);
  w->setAcceptRichText(false);
  w->setLineWrapMode(QTextEdit::NoWrap);
  // Tab moves focus instead of inserting a tab, matching the one-line boxes.
  w->setTabChangesFocus(true);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QTextOption option = w->document()->defaultTextOption();
  option.setAlignment(f.rightAligned() ? Qt::AlignRight : Qt::AlignLeft);
  w->document()->setDefaultTextOption(option);
  w->document()->setDocumentMargin(2);
  // One line high, like its one-line neighbours.
  w->setFixedHeight(QLineEdit().sizeHint().height());
  w->setPlainText(toDisplay(f.text()));
  watchKeysAndFocus(f, w);
  QPointer<FieldBinder> self(this);
  // textChanged also fires on programmatic changes, so every reset below runs under a signal
  // blocker.
  connect(w, &QTextEdit::textChanged, this, [self, w, &f] {
    if (!self || !self->live()) return;
    f.edit(fromDisplay(w->toPlainText()));
    emit self->userEventDone();
    if (self && self->live() && w->toPlainText() != toDisplay(f.text())) {
      QSignalBlocker block(w);
      w->setPlainText(toDisplay(f.text()));
      // After the text is replaced the cursor goes to the end, where the user was typing.
      w->moveCursor(QTextCursor::End);
    }
  });
  QPointer<QTextEdit> pw(w);
  f.addView([pw](PageField& field, FieldProperty p) {
    if (!pw) return;
    QSignalBlocker block(pw.data());
    if (p == FieldProperty::Text && pw->toPlainText() != toDisplay(field.text())) {
      pw->setPlainText(toDisplay(field.text()));
    } else if (p == FieldProperty::Selection) {
      QTextCursor c = pw->textCursor();
      c.setPosition(field.selectionStart());
      c.setPosition(field.selectionStart() + field.selectionLength(), QTextCursor::KeepAnchor);
      pw->setTextCursor(c);
    }
  });
  return w;
}

QCheckBox* FieldBinder::checkBox(PageField& f, QWidget* parent) {
  // The check box's own override sends clicks to the field, so no signal connection is needed
  // here.
  auto* w = new FieldCheckBox(f, *this, parent);
  remember(f, w);
  common(f, w);
  w->setText(qs(f.text()));
  w->setCheckState(toQt(f.checkState()));
  QPointer<QCheckBox> pw(w);
  f.addView([pw](PageField& field, FieldProperty p) {
    if (!pw) return;
    QSignalBlocker block(pw.data());
    if (p == FieldProperty::Check) pw->setCheckState(toQt(field.checkState()));
    if (p == FieldProperty::Text) pw->setText(qs(field.text()));
  });
  return w;
}

QPushButton* FieldBinder::button(PageField& f, QWidget* parent) {
  auto* w = new QPushButton(qs(f.text()), parent);
  remember(f, w);
  common(f, w);
  QPointer<FieldBinder> self(this);
  connect(w, &QPushButton::clicked, this, [self, &f] {
    if (!self || !self->live()) return;
    f.click();
    emit self->userEventDone();
  });
  QPointer<QPushButton> pw(w);
  f.addView([pw](PageField& field, FieldProperty p) {
    if (pw && p == FieldProperty::Text) pw->setText(qs(field.text()));
  });
  return w;
}

QLabel* FieldBinder::label(PageField& f, QWidget* parent) {
  auto* w = new QLabel(qs(f.text()), parent);
  remember(f, w);
  common(f, w);
  w->setTextFormat(Qt::PlainText);
  if (f.rightAligned()) w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (f.bold()) {
    QFont font = w->font();
    font.setBold(true);
    w->setFont(font);
  }
  QPointer<QLabel> pw(w);
  f.addView([pw](PageField& field, FieldProperty p) {
    if (pw && p == FieldProperty::Text) pw->setText(qs(field.text()));
  });
  return w;
}

QPlainTextEdit* FieldBinder::richText(PageField& f, QWidget* parent) {
  auto* w = new QPlainTextEdit(parent);
  remember(f, w);
  common(f, w);
  w->setReadOnly(true);
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  w->setFont(monospaceFont());
  w->setPlainText(qs(f.text()));
  QPointer<FieldBinder> self(this);
  // A selection is reported only when it differs from what the field already holds; this also
  // stops repeats when the signal fires without a real change.
  connect(w, &QPlainTextEdit::selectionChanged, this, [self, w, &f] {
    if (!self || !self->live()) return;
    const QTextCursor c = w->textCursor();
    const int start = c.selectionStart();
    const int length = c.selectionEnd() - c.selectionStart();
    if (start != f.selectionStart() || length != f.selectionLength()) f.select(start, length);
  });
  QPointer<QPlainTextEdit> pw(w);
  f.addView([pw](PageField& field, FieldProperty p) {
    if (!pw) return;
    QSignalBlocker block(pw.data());
    if (p == FieldProperty::Text && pw->toPlainText() != qs(field.text())) {
      pw->setPlainText(qs(field.text()));
    } else if (p == FieldProperty::Selection) {
      QTextCursor c = pw->textCursor();
      // If the widget already shows the field's selection, the cursor is left untouched.
      if (c.selectionStart() == field.selectionStart() &&
          c.selectionEnd() - c.selectionStart() == field.selectionLength()) {
        return;
      }
      c.setPosition(field.selectionStart());
      c.setPosition(field.selectionStart() + field.selectionLength(), QTextCursor::KeepAnchor);
      pw->setTextCursor(c);
    }
  });
  return w;
}

QWidget* FieldBinder::frame(PageField& f, QWidget* w) {
  remember(f, w);
  common(f, w);
  return w;
}

// A QAction is not a widget, so common() cannot be used and the properties are set one by one
// here.
QAction* FieldBinder::action(PageField& f, QAction* a, bool clickField) {
  remember(f, a);
  a->setText(qs(f.text()));
  a->setEnabled(f.enabled());
  a->setVisible(f.visible());
  // An empty tooltip is not applied, so the action keeps its default tooltip.
  if (!f.tooltip().empty()) a->setToolTip(qs(f.tooltip()));
  if (clickField) {
    QPointer<FieldBinder> self(this);
    connect(a, &QAction::triggered, this, [self, &f] {
      if (!self || !self->live()) return;
      f.click();
      emit self->userEventDone();
    });
  }
  QPointer<QAction> pa(a);
  f.addView([pa](PageField& field, FieldProperty p) {
    if (!pa) return;
    if (p == FieldProperty::Enabled) pa->setEnabled(field.enabled());
    if (p == FieldProperty::Visible) pa->setVisible(field.visible());
    if (p == FieldProperty::Tooltip) pa->setToolTip(qs(field.tooltip()));
  });
  return a;
}

void FieldBinder::menu(PageField& f, QMenu* m) {
  remember(f, m);
  m->setTitle(qs(f.text()));
  QPointer<QMenu> pm(m);
  auto apply = [pm](PageField& field) {
    if (!pm) return;
    // A menu is enabled or disabled through its menu action, the entry that opens it.
    pm->menuAction()->setEnabled(field.enabled());
  };
  apply(f);
  f.addView([apply](PageField& field, FieldProperty p) {
    if (p == FieldProperty::Enabled) apply(field);
  });
}

void FieldBinder::giveKey(PageField& f, const QKeySequence& key, bool withShortcut) {
  QPointer<QObject> view = viewOf(f.name());
  // A field with no registered view, or one already destroyed, gets no key.
  if (!view) return;
  auto* action = qobject_cast<QAction*>(view.data());
  auto* button = qobject_cast<QAbstractButton*>(view.data());
  if (withShortcut) {
    if (action) action->setShortcut(key);
    if (button) button->setShortcut(key);
  }
  // Registered after the view's own listener, so the key stays in a changed tooltip.
  auto showKey = [view, key](PageField& field) {
    if (!view) return;
    const QString keyText = key.toString(QKeySequence::NativeText);
    // A tooltip gains the key in parentheses: "Open" with Ctrl+O becomes "Open (Ctrl+O)". With no
    // tooltip, an action uses its text without the '&' marks plus the key, and a widget shows the
    // key alone.
    const QString tip = field.tooltip().empty() ? QString()
                                                : qs(field.tooltip()) + QStringLiteral(" (") +
                                                      keyText + QLatin1Char(')');
    if (auto* a = qobject_cast<QAction*>(view.data())) {
      a->setToolTip(tip.isEmpty() ? a->text().remove(QLatin1Char('&')) + " (" + keyText + ")"
                                  : tip);
    } else if (auto* w = qobject_cast<QWidget*>(view.data())) {
      w->setToolTip(tip.isEmpty() ? keyText : tip);
    }
  };
  // The tooltip is applied at once, then again each time the field's tooltip changes.
  showKey(f);
  f.addView([showKey](PageField& field, FieldProperty p) {
    if (p == FieldProperty::Tooltip) showKey(field);
  });
}

}  // namespace tabrix
