// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The named controls of one window, in creation order.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/PageField.h"

namespace tabrix {

class FieldRegistry {
 public:
  explicit FieldRegistry(std::string windowName, std::string caption = {})
      : window_(std::move(windowName)), caption_(std::move(caption)) {}
  FieldRegistry(const FieldRegistry&) = delete;
  FieldRegistry& operator=(const FieldRegistry&) = delete;

  const std::string& windowName() const { return window_; }
  const std::string& caption() const { return caption_; }

  PageField& add(const std::string& name, FieldKind kind);
  // The field of that name; a name that does not exist is a programming error and throws
  // std::out_of_range.
  PageField& operator[](std::string_view name);
  const PageField& operator[](std::string_view name) const;
  bool has(std::string_view name) const;

  // Fields in creation order (the GUI builds its widgets from this).
  const std::deque<PageField>& all() const { return fields_; }
  std::deque<PageField>& all() { return fields_; }

  // Every field's values in creation order, and putting them back (see PageField::restore).
  std::vector<PageField::Values> values() const;
  void restore(const std::vector<PageField::Values>& values);

  // A dialog's logic asks its window to close (OK pressed); the window listens.
  void onCloseRequested(std::function<void()> l) { close_.push_back(std::move(l)); }
  void requestClose() {
    for (std::size_t i = 0; i < close_.size(); ++i) close_[i]();
  }

 private:
  std::string window_;
  std::string caption_;
  std::deque<PageField> fields_;
  std::unordered_map<std::string, PageField*> byName_;
  std::vector<std::function<void()>> close_;
};

}  // namespace tabrix
