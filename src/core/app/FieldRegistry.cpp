// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FieldRegistry.h"

#include <stdexcept>

namespace tabrix {

// Rejects a duplicate before storing anything. The deque's emplace_back leaves earlier elements in
// place, so the pointers kept in byName_ stay valid.
PageField& FieldRegistry::add(const std::string& name, FieldKind kind) {
  if (byName_.count(name)) throw std::logic_error("duplicate field " + name);
  PageField& f = fields_.emplace_back(name, kind);
  byName_.emplace(name, &f);
  return f;
}

PageField& FieldRegistry::operator[](std::string_view name) {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) {
    throw std::out_of_range("no field " + std::string(name) + " in " + window_);
  }
  return *it->second;
}

const PageField& FieldRegistry::operator[](std::string_view name) const {
  // Shares the non-const lookup, which only reads the map, so both versions throw the same error.
  return const_cast<FieldRegistry&>(*this)[name];
}

std::vector<PageField::Values> FieldRegistry::values() const {
  std::vector<PageField::Values> out;
  out.reserve(fields_.size());
  for (const PageField& f : fields_) out.push_back(f.values());
  return out;
}

// Pairs values with fields by position and skips any surplus: 3 values for 5 fields restore the
// first 3 and leave the other 2 untouched.
void FieldRegistry::restore(const std::vector<PageField::Values>& values) {
  for (std::size_t i = 0; i < values.size() && i < fields_.size(); ++i) {
    fields_[i].restore(values[i]);
  }
}

bool FieldRegistry::has(std::string_view name) const {
  return byName_.count(std::string(name)) != 0;
}

}  // namespace tabrix
