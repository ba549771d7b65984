// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file as it is now, held open while another program may give its name to a new file, so
// that the earlier bytes can be put back under the name. It holds no second name: a keeper
// that dies leaves nothing behind.
#include <string>

namespace tabrix {

class KeptFile {
 public:
  explicit KeptFile(std::string target);
  ~KeptFile();
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // Holds the file the target names now; false when there is none or it cannot be held.
  bool keep();
  // True while a file is held and the target still names that same file.
  bool unchanged() const;
  // The held bytes take the target's name again (written whole, replacing what holds the
  // name now); false when nothing was held or the write failed.
  bool restore();
  // Lets the held file go.
  void drop();

 private:
  std::string target_;
  int fd_ = -1;
};

}  // namespace tabrix
