// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The .xlsx workbook: its workbook part found through the package relationships, shared
// strings, cell styles (for dates and times) and each worksheet read in pieces of rows.
#include <memory>

#include "data/formats/Workbook.h"

namespace tabrix::workbook {

// The workbook in the open archive (which it keeps).
std::unique_ptr<Workbook> openXlsx(std::unique_ptr<Zip> zip);

}  // namespace tabrix::workbook
