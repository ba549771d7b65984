#include "app/FieldRegistry.h"

#include <stdexcept>

namespace tabrix {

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
  return const_cast<FieldRegistry&>(*this)[name];
}

bool FieldRegistry::has(std::string_view name) const {
  return byName_.count(std::string(name)) != 0;
}

}  // namespace tabrix
