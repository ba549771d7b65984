// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The zip container of a workbook: its parts by name (without regard to case, as the package
// formats say), whole or piece by piece. An encrypted or old binary workbook, which is not a
// zip, is refused with its own message.
#include <zip.h>

#include <memory>
#include <optional>
#include <string>

namespace tabrix::workbook {

class Zip {
 public:
  explicit Zip(const std::string& path);
  ~Zip();
  Zip(const Zip&) = delete;
  Zip& operator=(const Zip&) = delete;

  bool has(const std::string& name) const { return locate(name) >= 0; }

  // A part read piece by piece.
  class Stream {
   public:
    Stream(const Zip& zip, zip_int64_t index, std::string name);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // Appends up to n bytes to out; false at the end of the part.
    bool readSome(std::string& out, std::size_t n);

   private:
    std::string name_;
    zip_file_t* file_ = nullptr;
  };

  // The part as a stream, or nothing when the archive has no such part.
  std::unique_ptr<Stream> open(const std::string& name) const;

  // The whole of a part, or nothing when the archive has no such part.
  std::optional<std::string> read(const std::string& name) const;

  [[noreturn]] static void damaged(const std::string& part, const std::string& what);

 private:
  zip_int64_t locate(const std::string& name) const;
  zip_t* zip_ = nullptr;
};

}  // namespace tabrix::workbook
