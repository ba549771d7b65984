// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/formats/Zip.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>

#include "app/Translate.h"
#include "data/formats/WorkbookError.h"

namespace tabrix::workbook {

namespace {

// Compared with the first eight bytes of the file; a match means a compound file rather than a
// zip, and the file never reaches the zip library.
constexpr unsigned char kCompoundFileMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// An encrypted workbook is a compound file (not a zip) holding a stream named
// EncryptionInfo; any other compound file is an old binary workbook under a new name.
[[noreturn]] void failCompoundFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read for the search below; a stream that cannot be opened yields no bytes
  // and so the old-binary message.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string_view name = "EncryptionInfo";
  // The name as two-byte characters with a zero high byte: each letter followed by a zero byte, so
  // "En" becomes E, 0, n, 0. A match anywhere in the bytes counts.
  std::string wide;
  for (char c : name) {
    wide += c;
    wide += '\0';
  }
  if (bytes.find(wide) != std::string::npos) {
    fail(translate("Data",
                   "it is protected by a password (an encrypted workbook). Save a copy "
                   "without the password and open that."));
  }
  fail(translate("Data",
                 "it is an older binary workbook, not an .xlsx or .ods one. Save it as "
                 ".xlsx or .ods and open that."));
}

}  // namespace

Zip::Zip(const std::string& path) {
  {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) fail(fillIn(translate("Data", "it could not be read (%1)."), {std::strerror(errno)}));
    // A file shorter than eight bytes leaves n below eight and goes on to the zip library, which
    // judges it.
    unsigned char head[8] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n == sizeof head && std::memcmp(head, kCompoundFileMagic, sizeof head) == 0) {
      failCompoundFile(path);
    }
  }
  int code = 0;
  // Read-only, with the library's consistency checks turned on; on failure code holds the
  // library's error number.
  zip_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip_) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string what = zip_error_strerror(&error);
    zip_error_fini(&error);
    // Open and read failures are reported as unreadable, a memory failure stays an allocation
    // failure, and any other code means a damaged or foreign file.
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
      fail(fillIn(translate("Data", "it could not be read (%1)."), {what}));
    if (code == ZIP_ER_MEMORY) throw std::bad_alloc();
    fail(fillIn(translate("Data", "it is damaged or not an .xlsx or .ods workbook (%1)."), {what}));
  }
}

Zip::~Zip() {
  if (zip_) zip_discard(zip_);
}

Zip::Stream::Stream(const Zip& zip, zip_int64_t index, std::string name) : name_(std::move(name)) {
  file_ = zip_fopen_index(zip.zip_, static_cast<zip_uint64_t>(index), 0);
  // damaged never returns, so a constructed stream always has an open file_.
  if (!file_) damaged(name_, zip_error_strerror(zip_get_error(zip.zip_)));
}

Zip::Stream::~Stream() {
  zip_fclose(file_);
}

bool Zip::Stream::readSome(std::string& out, std::size_t n) {
  const std::size_t had = out.size();
  // out grows by n, then shrinks to what was read: had 10, n 65536 and 300 bytes got leave 310
  // bytes and true; at the end 0 bytes give false.
  out.resize(had + n);
  const zip_int64_t got = zip_fread(file_, out.data() + had, n);
  if (got < 0) {
    // Restored before damaged throws, so out keeps only bytes really read.
    out.resize(had);
    damaged(name_, zip_error_strerror(zip_file_get_error(file_)));
  }
  out.resize(had + static_cast<std::size_t>(got));
  return got > 0;
}

std::unique_ptr<Zip::Stream> Zip::open(const std::string& name) const {
  const zip_int64_t index = locate(name);
  if (index < 0) return nullptr;
  return std::make_unique<Stream>(*this, index, name);
}

std::optional<std::string> Zip::read(const std::string& name) const {
  const zip_int64_t index = locate(name);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  std::string bytes;
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
      (st.valid & ZIP_STAT_SIZE) && st.size < (zip_uint64_t(1) << 31)) {
    bytes.reserve(static_cast<std::size_t>(st.size));
  }
  Stream stream(*this, index, name);
  while (stream.readSome(bytes, 1 << 16)) {
  }
  return bytes;
}

void Zip::damaged(const std::string& part, const std::string& what) {
  fail(fillIn(translate("Data", "it is damaged (its part %1 cannot be read: %2)."), {part, what}));
}

zip_int64_t Zip::locate(const std::string& name) const {
  // ZIP_FL_NOCASE matches names regardless of case; a missing name gives a negative index.
  return zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
}

}  // namespace tabrix::workbook
