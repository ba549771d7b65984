// SPDX-License-Identifier: GPL-3.0-or-later
#include "root/MainLogic.h"

#include "data/DataPage.h"
#include "engine/EngineCommands.h"
#include "paramfile/FileCommands.h"
#include "params/ParamRules.h"
#include "wizard/Wizard.h"

namespace tabrix {

// The AppContext base is built first, so every field and host port exists before any page attaches
// its handlers to them.
MainLogic::MainLogic(Host& h) : AppContext(h) {
  attachDataPage(*this);
  attachParamRules(*this);
  attachFileCommands(*this);
  attachEngineCommands(*this);
  attachWizard(*this);
}

}  // namespace tabrix
