// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's logic object and the composition root of the core: it owns the
// analysis state, the field registries and the host ports (through AppContext) and attaches
// every page's rules to the fields. A test, the console and the Qt window drive it exactly
// as a user does: set or type a text, click a field.
#include "app/AppContext.h"

namespace tabrix {

class MainLogic : public AppContext {
 public:
  explicit MainLogic(Host& host);
};

}  // namespace tabrix
