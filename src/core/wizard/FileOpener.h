// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files named from outside the Open dialogs: on the command line, dropped on the window or
// chosen under File > Recent Files. A data file opens as the Open button opens the file
// chosen in its dialog; a parameter file (.tbx) is read as File > Open reads it, once a data
// file is open and the wizard has left the Data page.
#include <memory>
#include <optional>
#include <string>

namespace tabrix {

class AppContext;

class FileOpener {
 public:
  explicit FileOpener(AppContext& app);

  // Opens path; true when it is open. missingValue, when given, is typed into the Data
  // page's missing-value box first (the command line's --missing). Without it the value
  // typed there is used, and while none is, the Missing Value dialog asks for it.
  //
  // A parameter file given while no data file is open brings the data file of the same name
  // beside it (.csv, then .txt); with none there a box says what to open first. From the
  // Data page with a data file open, Forward is taken first, as the user would.
  bool open(const std::string& path, const std::optional<std::string>& missingValue = {});

  // The missing-value text typed into the Data page's box as the user types it (while the box
  // is shown); false, with a box saying why, when it is longer than the box holds.
  bool useMissingValue(const std::string& text);

  // Whether a path names a parameter file (by its extension, in any case).
  static bool isParamFile(const std::string& path);
  // The data file a parameter file belongs to: the same name beside it with .csv, .txt,
  // .xlsx or .ods (in either case), or nothing when there is none.
  static std::optional<std::string> companionDataFile(const std::string& paramPath);

 private:
  bool openData(const std::string& path, const std::optional<std::string>& missingValue);
  bool openParams(const std::string& path, const std::optional<std::string>& missingValue);
  bool haveMissingValue(const std::string& path, const std::optional<std::string>& missingValue);

  AppContext& app_;
  // Set when the Missing Value dialog's OK was clicked (shared with its click handler).
  std::shared_ptr<bool> missingValueAccepted_;
};

}  // namespace tabrix
