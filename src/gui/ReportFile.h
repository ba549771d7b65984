// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text file read in pieces, for reports of any size: the file stays on disk, a few blocks
// of it are cached, and a sparse line index (the byte offset of every 128th line) is built
// by a background thread, so the first lines can be shown at once and the memory held does
// not grow with the file beyond the index (about 1 MiB for 1 GiB of report).
//
// Lines end at LF; a CR next to a line's end (CR LF, LF CR) is not part of the line.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace tabrix {

class ReportFile {
 public:
  ReportFile() = default;
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Headings: lines starting with PREFIX right after a line starting with PREVIOUS (a
  // report's "Display N. Name" under its rule of '=' signs), collected while the file is
  // indexed. Set before open().
  void setHeadingRule(QByteArray prefix, QByteArray previous);
  QByteArray headingPrefix() const { return headingPrefix_; }
  QByteArray headingPrevious() const { return headingPrevious_; }
  // The headings' line numbers found so far, in order.
  std::vector<qint64> headings() const;

  // Opens the file and starts indexing it; false and why when it cannot be read. The file
  // is read through the descriptor opened here, so a later file replacing it under the
  // same name does not change what is shown.
  bool open(const QString& path, QString* error);
  qint64 size() const { return size_; }

  // Lines found so far; grows while indexing runs.
  qint64 lineCount() const;
  bool indexed() const { return indexed_.load(); }
  // Waits until the whole file is indexed (for tests and Save As of a file being read).
  void waitIndexed();
  // The longest line seen so far, in bytes (at most kMaxLineBytes).
  int longestLine() const { return longest_.load(); }

  // The byte offset where a line starts (line < lineCount()), or -1.
  qint64 lineOffset(qint64 line);
  // The line holding the byte at offset, or -1 when the index has not come that far yet.
  qint64 lineAt(qint64 offset);
  // The column of lineText(line) where the byte at offset (in that line) stands, and back:
  // the byte offset in the file of a column.
  int columnAt(qint64 line, qint64 offset);
  qint64 offsetAt(qint64 line, int column);
  // Bytes of the file the index has passed.
  qint64 indexedBytes() const { return indexedBytes_.load(); }
  // A line's bytes without its end, at most maxBytes of them.
  QByteArray lineBytes(qint64 line, int maxBytes = kMaxLineBytes);
  // A line's text: UTF-8 when it is valid UTF-8, Latin-1 otherwise; tabs expanded to the
  // next multiple of 8 columns.
  QString lineText(qint64 line);

  // Reads length bytes at offset (fewer at the end); empty on a read error.
  QByteArray read(qint64 offset, qint64 length);
  // Copies the file's bytes unchanged to path (whole or not at all).
  bool copyTo(const QString& path, QString* error);

  static constexpr int kMaxLineBytes = 1 << 20;
  static constexpr qint64 kLinesPerMark = 128;
  static constexpr qint64 kBlockSize = 1 << 16;
  static constexpr int kCachedBlocks = 64;

 private:
  // Indexes the next piece of the file; false at its end (or when stopped).
  bool indexStep();
  // The indexer's check of the line starting at offset (its first bytes in buf when they
  // are in it); true when it is a heading.
  bool headingAt(qint64 offset, const char* buf, qint64 bufStart, qint64 bufEnd);
  void finishIndex();
  const QByteArray* block(qint64 index);

  int fd_ = -1;
  qint64 size_ = 0;

  mutable std::mutex marksMutex_;
  std::vector<qint64> marks_;  // marks_[k]: offset of line k * kLinesPerMark
  std::atomic<qint64> lines_{0};
  std::atomic<bool> indexed_{false};
  std::atomic<bool> stop_{false};
  std::atomic<int> longest_{0};
  std::atomic<qint64> indexedBytes_{0};
  QByteArray headingPrefix_, headingPrevious_;
  std::vector<qint64> headings_;  // under marksMutex_
  bool previousIsRule_ = false;   // the indexer's: the line before matched headingPrevious_
  std::thread indexer_;
  // The indexer's own state.
  std::vector<char> buffer_;
  qint64 pos_ = 0, lineStart_ = 0, lineNo_ = 0;

  // The user's side only (the indexer reads on its own).
  struct Block {
    qint64 index;
    QByteArray bytes;
  };
  std::list<Block> cache_;  // most recent first
  qint64 lastLine_ = -1, lastOffset_ = -1;
};

}  // namespace tabrix
