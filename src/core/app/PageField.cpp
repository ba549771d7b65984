// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PageField.h"

namespace tabrix {

void PageField::notify(FieldProperty p) {
  // A view may attach nothing while being told; copy-free loop by index is safe.
  for (std::size_t i = 0; i < views_.size(); ++i) views_[i](*this, p);
}

void PageField::raiseChange() {
  for (std::size_t i = 0; i < change_.size(); ++i) change_[i]();
}

void PageField::setText(const std::string& t) {
  // An equal text tells no view and runs no Change, so a Change handler that sets the same text
  // does not recurse.
  if (t == text_) return;
  text_ = t;
  notify(FieldProperty::Text);
  raiseChange();
}

void PageField::type(const std::string& keys) {
  for (char ch : keys) {
    // Each character goes first through KeyPress, whose handlers may drop it (0) or replace it
    // with another code.
    int key = keyPress(static_cast<unsigned char>(ch));
    if (key == 0) continue;
    std::string insert;
    if (key == 13) {
      if (!multiLine_) continue;
      insert = "\r\n";
    } else if (key == 8) {  // Backspace
      // Backspace removes the last character through setText, so it raises Change as well; on an
      // empty text it does nothing.
      if (!text_.empty()) setText(text_.substr(0, text_.size() - 1));
      continue;
    } else {
      insert = std::string(1, static_cast<char>(key));
    }
    // With max length 5 and text "abcd", one more character fits and the next is dropped; CR LF
    // needs two free places. A max length of 0 means no limit.
    if (maxLength_ > 0 && text_.size() + insert.size() > static_cast<std::size_t>(maxLength_)) {
      continue;
    }
    setText(text_ + insert);
  }
}

void PageField::edit(const std::string& newText) {
  // For example, max length 3 and "abcdef" set "abc".
  if (maxLength_ > 0 && newText.size() > static_cast<std::size_t>(maxLength_)) {
    setText(newText.substr(0, static_cast<std::size_t>(maxLength_)));
  } else {
    setText(newText);
  }
}

bool PageField::setCheck(int value) {
  if (value < 0 || value > 2) return false;
  // Setting the current state is accepted but tells no view; setCheck never raises Change.
  if (value == check_) return true;
  check_ = value;
  notify(FieldProperty::Check);
  return true;
}

void PageField::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  notify(FieldProperty::Enabled);
}

void PageField::setVisible(bool on) {
  if (on == visible_) return;
  visible_ = on;
  notify(FieldProperty::Visible);
}

void PageField::setTooltip(const std::string& t) {
  if (t == tooltip_) return;
  tooltip_ = t;
  notify(FieldProperty::Tooltip);
}

// Unlike the other setters, this tells the views even when the selection is unchanged.
void PageField::select(int start, int length) {
  selStart_ = start;
  selLength_ = length;
  notify(FieldProperty::Selection);
}

PageField::Values PageField::values() const {
  return {text_, tooltip_, check_, enabled_, visible_, selStart_, selLength_};
}

void PageField::restore(const Values& v) {
  // Each property put back that differs, and its change told as a setter would.
  auto put = [this](auto& member, const auto& value, FieldProperty p) {
    if (member == value) return;
    member = value;
    notify(p);
  };
  put(text_, v.text, FieldProperty::Text);
  put(tooltip_, v.tooltip, FieldProperty::Tooltip);
  put(check_, v.check, FieldProperty::Check);
  put(enabled_, v.enabled, FieldProperty::Enabled);
  put(visible_, v.visible, FieldProperty::Visible);
  if (v.selStart != selStart_ || v.selLength != selLength_) {
    selStart_ = v.selStart;
    selLength_ = v.selLength;
    notify(FieldProperty::Selection);
  }
}

void PageField::setFocus() {
  notify(FieldProperty::Focus);
}

void PageField::bringToFront() {
  notify(FieldProperty::Front);
}

void PageField::click() {
  if (!enabled_ || !visible_) return;
  for (std::size_t i = 0; i < click_.size(); ++i) click_[i]();
}

void PageField::toggleByUser() {
  if (!enabled_ || !visible_) return;
  // The check changes before the Click handlers run, so they read the new state; 2 (grayed)
  // becomes 1.
  setCheck(check_ == 1 ? 0 : 1);
  for (std::size_t i = 0; i < click_.size(); ++i) click_[i]();
}

void PageField::loseFocus() {
  for (std::size_t i = 0; i < lostFocus_.size(); ++i) lostFocus_[i]();
}

void PageField::mouseDown(int button, int x, int y) {
  for (std::size_t i = 0; i < mouseDown_.size(); ++i) mouseDown_[i](button, x, y);
}

int PageField::keyPress(int keyCode) {
  // The loop stops once a handler sets the key to 0, so later handlers never see a dropped key.
  for (std::size_t i = 0; i < keyPress_.size() && keyCode != 0; ++i) keyPress_[i](keyCode);
  return keyCode;
}

}  // namespace tabrix
