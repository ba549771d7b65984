// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translate.h"

#include <atomic>
#include <vector>

namespace tabrix {

namespace {
// Release and acquire ordering lets any thread that loads the pointer see the translator fully
// built.
std::atomic<const Translator*> current{nullptr};
}

void setTranslator(const Translator* translator) {
  current.store(translator, std::memory_order_release);
}

std::string translate(const char* context, const char* sourceText) {
  const Translator* t = current.load(std::memory_order_acquire);
  // With no translator the source text is returned unchanged.
  return t ? t->translate(context, sourceText) : std::string(sourceText);
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Only %1 to %9 are placeholders; %0 and %% are copied as they stand.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      // A placeholder past the arguments, such as %3 with two args, stays as text.
      if (n < values.size()) {
        out.append(values[n]);
        // Skips the digit. The inserted value is never rescanned, so a "%1" inside it is kept.
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace tabrix
