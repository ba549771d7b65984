// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The .ods workbook: its tables in content.xml, with repeated rows and cells; the
// attributes are named with the prefixes every writer of the format uses.
#include <memory>

#include "data/formats/Workbook.h"

namespace tabrix::workbook {

// The workbook in the open archive (which it keeps); an encrypted one is refused.
std::unique_ptr<Workbook> openOds(std::unique_ptr<Zip> zip);

}  // namespace tabrix::workbook
