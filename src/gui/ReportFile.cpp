// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ReportFile.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/AtomicFile.h"
#include "platform/QtText.h"
#include "report/ReportLine.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace tabrix {

namespace {

// Loops because pread may return fewer bytes than asked. It retries when a signal interrupts it
// and stops early at the end of the file, so the count returned may be less than length; -1 means
// a read error.
qint64 readAt(int fd, char* into, qint64 length, qint64 offset) {
  qint64 done = 0;
  while (done < length) {
#ifndef _WIN32
    const ssize_t n = ::pread(fd, into + done, static_cast<size_t>(length - done), offset + done);
#else
    const long n = -1;
#endif
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Decodes the whole buffer once; any invalid sequence sets hasError, and the line is then counted
// one column per byte.
bool isUtf8(const QByteArray& raw) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)utf8.decode(raw);
  return !utf8.hasError();
}

// The text columns (as lineText counts them: UTF-16 units, tabs to the next multiple of 8)
// that the first `bytes` bytes of a line take.
int columnsOf(const QByteArray& raw, bool utf8, qsizetype bytes) {
  int column = 0;
  for (qsizetype i = 0; i < bytes && i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c == '\t') {
      // A tab moves to the next multiple of 8: from column 3 it goes to 8, and from column 8 to
      // 16.
      column += 8 - column % 8;
    } else if (!utf8 || (c & 0xC0) != 0x80) {
      column += utf8 && c >= 0xF0 ? 2 : 1;  // a code point beyond 16 bits takes two units
    }
  }
  return column;
}

}  // namespace

// stop_ is set first so the indexer thread stops at its next piece. It is joined before the
// descriptor is closed, because that thread reads through fd_.
ReportFile::~ReportFile() {
  stop_ = true;
  if (indexer_.joinable()) indexer_.join();
#ifndef _WIN32
  if (fd_ >= 0) ::close(fd_);
#endif
}

// Fails for anything that is not a regular file, such as a directory, with its own message; a
// failed open gives the system's error text.
bool ReportFile::open(const QString& path, QString* error) {
#ifndef _WIN32
  const std::string name = bytes(path);
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error)
      *error = fd_ >= 0 ? QCoreApplication::translate("ReportFile", "it is not a file")
                        : qs(std::strerror(errno));
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  }
  size_ = st.st_size;
#else
  if (error) *error = QCoreApplication::translate("ReportFile", "not supported here");
  return false;
#endif
  marks_.assign(1, 0);
  if (!headingPrefix_.isEmpty() && size_ > 0) {
    // The first line has no line before it, so it is never a heading.
    headingAt(0, nullptr, 0, 0);
  }
  // A 1 MiB read buffer; finishIndex frees it again.
  buffer_.resize(1 << 20);
  // The first piece at once, so the first screen has its lines; the rest in the background.
  if (!indexStep() || pos_ >= size_) {
    finishIndex();
    return true;
  }
  // From here on the indexer thread runs indexStep and finishIndex, while readers use lines_,
  // indexedBytes_ and the marks, the marks under marksMutex_.
  indexer_ = std::thread([this] {
    while (indexStep()) {
    }
    finishIndex();
  });
  return true;
}

// Reads the next piece at pos_ and treats each LF as the end of a line. The marks and headings
// found are gathered locally and appended under the lock in one go. Returns false at the end of
// the file, on stop, or when the read fails.
bool ReportFile::indexStep() {
  if (pos_ >= size_ || stop_) return false;
  const qint64 n = readAt(fd_, buffer_.data(), static_cast<qint64>(buffer_.size()), pos_);
  if (n <= 0) return false;  // the file shrank or cannot be read: show what was found
  const char* begin = buffer_.data();
  const char* end = begin + n;
  std::vector<qint64> found, headings;
  int longest = longest_;
  const bool watch = !headingPrefix_.isEmpty();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));) {
    const qint64 at = pos_ + (p - begin);
    // lineStart_ carries over between pieces, so a line split across two reads is measured whole.
    // A line that starts at 1048570 and ends in an LF at 1048600 counts 30 bytes, capped at
    // kMaxLineBytes.
    longest = static_cast<int>(
        std::min<qint64>(std::max<qint64>(longest, at - lineStart_), kMaxLineBytes));
    lineStart_ = at + 1;
    ++lineNo_;
    // After this LF, lineNo_ is the 0-based number of the line starting at lineStart_, so a mark
    // is kept each time that number is a multiple of kLinesPerMark.
    if (lineNo_ % kLinesPerMark == 0) found.push_back(lineStart_);
    // The check on lineStart_ skips the empty line after a final LF; headings_ keeps 0-based line
    // numbers.
    if (watch && lineStart_ < size_ && headingAt(lineStart_, begin, pos_, pos_ + n)) {
      headings.push_back(lineNo_);
    }
    ++p;
  }
  pos_ += n;
  {
    std::lock_guard<std::mutex> lock(marksMutex_);
    marks_.insert(marks_.end(), found.begin(), found.end());
    headings_.insert(headings_.end(), headings.begin(), headings.end());
  }
  // Published after the marks are appended, so any line below lineCount() already has its mark.
  longest_ = longest;
  lines_ = lineNo_;
  indexedBytes_ = lineStart_;
  return true;
}

// A line is a heading when it starts with headingPrefix_ and the line before it started with
// headingPrevious_. previousIsRule_ carries that across calls, so this must be called for each
// line start in order. Bytes come from the piece in hand when they fit in it; otherwise up to 64
// bytes are read from the file, and fewer near the end make a longer prefix fail.
bool ReportFile::headingAt(qint64 offset, const char* buf, qint64 bufStart, qint64 bufEnd) {
  const qsizetype want = std::max(headingPrefix_.size(), headingPrevious_.size());
  char head[64];
  qint64 have;
  if (buf && offset + want <= bufEnd) {
    std::memcpy(head, buf + (offset - bufStart), static_cast<std::size_t>(want));
    have = want;
  } else {  // at the end of the piece read: the few bytes from the file
    have = readAt(fd_, head, std::min<qint64>(want, sizeof head), offset);
  }
  auto startsWith = [&](const QByteArray& prefix) {
    return have >= prefix.size() &&
           std::memcmp(head, prefix.constData(), static_cast<std::size_t>(prefix.size())) == 0;
  };
  const bool heading = previousIsRule_ && startsWith(headingPrefix_);
  previousIsRule_ = startsWith(headingPrevious_);
  return heading;
}

void ReportFile::setHeadingRule(QByteArray prefix, QByteArray previous) {
  // Cut to 64 bytes so that headingAt's buffer always holds them. Indexing starts in open, so the
  // rule has to be set before it.
  headingPrefix_ = prefix.left(64);
  headingPrevious_ = previous.left(64);
}

std::vector<qint64> ReportFile::headings() const {
  // Returns a copy under the lock, since the indexer may still be appending.
  std::lock_guard<std::mutex> lock(marksMutex_);
  return headings_;
}

// A last line without an LF is still counted and measured, and indexedBytes_ then covers it too.
// Runs once, either in open or on the indexer thread.
void ReportFile::finishIndex() {
  if (lineStart_ < pos_) {  // a last line without its end
    longest_ = static_cast<int>(
        std::min<qint64>(std::max<qint64>(longest_, pos_ - lineStart_), kMaxLineBytes));
    lines_ = lineNo_ + 1;
  }
  buffer_ = std::vector<char>();
  indexedBytes_ = pos_;
  indexed_ = true;
}

// The count keeps growing while indexing runs in the background.
qint64 ReportFile::lineCount() const {
  return lines_.load();
}

// Blocks until the background indexing has ended.
void ReportFile::waitIndexed() {
  if (indexer_.joinable()) indexer_.join();
}

// A cache of kBlockSize pieces with the most recent use at the front. A hit moves its block to the
// front; a miss reads the block and, when kCachedBlocks are held, evicts the back one. The last
// block of the file may be short. The pointer returned stays valid until a later miss evicts its
// block.
const QByteArray* ReportFile::block(qint64 index) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->index == index) {
      cache_.splice(cache_.begin(), cache_, it);
      return &cache_.front().bytes;
    }
  }
  const qint64 offset = index * kBlockSize;
  if (offset >= size_) return nullptr;
  QByteArray bytes(static_cast<qsizetype>(std::min(kBlockSize, size_ - offset)), Qt::Uninitialized);
  const qint64 n = readAt(fd_, bytes.data(), bytes.size(), offset);
  if (n <= 0) return nullptr;
  bytes.truncate(static_cast<qsizetype>(n));
  if (static_cast<int>(cache_.size()) >= kCachedBlocks) cache_.pop_back();
  cache_.push_front(Block{index, std::move(bytes)});
  return &cache_.front().bytes;
}

// Starts at the nearest mark at or below the line, or at the last line answered when that lies
// between the mark and the line, then counts LFs forward through the blocks. Remembering the
// answer lets lines read in order cost one line of scanning each.
qint64 ReportFile::lineOffset(qint64 line) {
  if (line < 0 || line >= lineCount()) return -1;
  if (line == lastLine_) return lastOffset_;
  qint64 from = line / kLinesPerMark * kLinesPerMark;
  qint64 offset;
  if (lastLine_ >= 0 && lastLine_ < line && lastLine_ >= from) {
    from = lastLine_;
    offset = lastOffset_;
  } else {
    std::lock_guard<std::mutex> lock(marksMutex_);
    offset = marks_[static_cast<std::size_t>(line / kLinesPerMark)];
  }
  // Step over the lines between the mark and the one asked for.
  while (from < line) {
    const QByteArray* b = block(offset / kBlockSize);
    if (!b) return -1;
    const qint64 start = offset % kBlockSize;
    const char* data = b->constData();
    const void* nl = std::memchr(data + start, '\n', static_cast<std::size_t>(b->size() - start));
    if (nl) {
      offset += static_cast<const char*>(nl) - (data + start) + 1;
      ++from;
    } else {
      // No LF in the rest of the block: go on at the start of the next block.
      offset += b->size() - start;
    }
  }
  lastLine_ = line;
  lastOffset_ = offset;
  return offset;
}

// Gives -1 for an offset the running indexer has not reached yet.
qint64 ReportFile::lineAt(qint64 offset) {
  if (offset < 0 || offset >= size_) return -1;
  const qint64 count = lineCount();
  if (offset >= indexedBytes() && !indexed()) return -1;
  qint64 line;
  {
    std::lock_guard<std::mutex> lock(marksMutex_);
    // upper_bound finds the first mark past the offset, so the mark before it is the last line
    // start that lies at or before the offset.
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), offset);
    line = static_cast<qint64>(after - marks_.begin() - 1) * kLinesPerMark;
  }
  // Step on while the next line still starts at or before the offset.
  while (line + 1 < count) {
    const qint64 next = lineOffset(line + 1);
    if (next < 0 || next > offset) break;
    ++line;
  }
  return line;
}

// lineBytes trims a CR at the end of the line, which changes no column before the offset.
int ReportFile::columnAt(qint64 line, qint64 offset) {
  const qint64 start = lineOffset(line);
  if (start < 0 || offset <= start) return 0;
  // lineBytes drops a CR at the start of a line (LF CR line ends): so do the columns.
  const QByteArray lead = read(start, 1);
  const qint64 skip = lead == "\r" ? 1 : 0;
  const QByteArray raw = lineBytes(line);
  return columnsOf(raw, isUtf8(raw), static_cast<qsizetype>(offset - start - skip));
}

// A tab's width runs to the next tab stop, and every other character's width comes from columnsOf.
// The walk stops before a character that would cross the column, so a column inside a tab or a
// wide character maps to where it starts: in "\tab", column 5 gives the line's start. A column
// past the end gives the end of the text.
qint64 ReportFile::offsetAt(qint64 line, int column) {
  const qint64 start = lineOffset(line);
  if (start < 0) return -1;
  const QByteArray lead = read(start, 1);
  const qint64 skip = lead == "\r" ? 1 : 0;
  const QByteArray raw = lineBytes(line);
  const bool utf8 = isUtf8(raw);
  // Code point by code point until the next one would pass the column.
  qsizetype bytes = 0;
  int at = 0;
  while (bytes < raw.size()) {
    qsizetype next = bytes + 1;
    while (utf8 && next < raw.size() && (static_cast<unsigned char>(raw[next]) & 0xC0) == 0x80)
      ++next;
    const int after = at + columnsOf(raw.mid(bytes, next - bytes), utf8, next - bytes);
    const int width = raw[bytes] == '\t' ? 8 - at % 8 : after - at;
    if (at + width > column) break;
    at += width;
    bytes = next;
  }
  return start + skip + bytes;
}

// Reads through the blocks until an LF or maxBytes, leaving the LF out. CRs are trimmed at both
// ends, because lines ended by LF CR leave a CR at the start of the next line.
QByteArray ReportFile::lineBytes(qint64 line, int maxBytes) {
  const qint64 start = lineOffset(line);
  if (start < 0) return {};
  QByteArray out;
  qint64 offset = start;
  bool ended = false;
  while (!ended && out.size() < maxBytes) {
    const QByteArray* b = block(offset / kBlockSize);
    if (!b) break;
    const qint64 at = offset % kBlockSize;
    const qint64 avail = std::min<qint64>(b->size() - at, maxBytes - out.size());
    if (avail <= 0) break;  // the end of the file
    const char* data = b->constData() + at;
    const void* nl = std::memchr(data, '\n', static_cast<std::size_t>(avail));
    const qint64 take = nl ? static_cast<const char*>(nl) - data : avail;
    out.append(data, static_cast<qsizetype>(take));
    offset += take;
    if (nl) {
      ended = true;
      // The next line starts right after: the usual next question.
      if (line + 1 < lineCount()) {
        // Recorded only when the LF was found, so it is the exact start of the next line.
        lastLine_ = line + 1;
        lastOffset_ = offset + 1;
      }
    }
  }
  while (out.endsWith('\r')) out.chop(1);
  while (out.startsWith('\r')) out.remove(0, 1);
  return out;
}

QString ReportFile::lineText(qint64 line) {
  return reportLineText(lineBytes(line));
}

// The length is clamped to the end of the file, and a read error gives an empty array.
QByteArray ReportFile::read(qint64 offset, qint64 length) {
  if (offset < 0 || offset >= size_ || length <= 0) return {};
  length = std::min(length, size_ - offset);
  QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
  const qint64 n = readAt(fd_, out.data(), length, offset);
  if (n < 0) return {};
  out.truncate(static_cast<qsizetype>(n));
  return out;
}

// Copies the whole file in 1 MiB pieces through the atomic writer. A failed read sets badbit to
// end the loop and marks it as a read failure, so the message names the report rather than the
// destination file.
bool ReportFile::copyTo(const QString& path, QString* error) {
  bool readFailed = false;
  const WriteResult result = writeFileAtomically(bytes(path), [&](std::ostream& out) {
    std::vector<char> buffer(1 << 20);
    for (qint64 pos = 0; pos < size_ && out;) {
      const qint64 n = readAt(fd_, buffer.data(), static_cast<qint64>(buffer.size()), pos);
      if (n <= 0) {
        readFailed = true;
        out.setstate(std::ios::badbit);
        return;
      }
      out.write(buffer.data(), static_cast<std::streamsize>(n));
      pos += n;
    }
  });
  if (!result.ok && error) {
    *error = readFailed ? QCoreApplication::translate("ReportFile", "the report could not be read")
                        : qs(result.error);
  }
  return result.ok;
}

}  // namespace tabrix
