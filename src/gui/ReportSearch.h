// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find in a report of any size: the file is searched in pieces on a thread of its own, from
// a byte offset on (or back), once round the file, and can be stopped at any time. Letters
// A to Z match in either case; other characters as they are written (UTF-8).
#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>

namespace tabrix {

class ReportFile;

class ReportSearch {
 public:
  ReportSearch() = default;
  ~ReportSearch();
  ReportSearch(const ReportSearch&) = delete;
  ReportSearch& operator=(const ReportSearch&) = delete;

  // Starts a search (stopping one under way). A match starting at `from` counts going
  // forward; going back the match must start before it.
  void start(ReportFile& file, const QString& text, qint64 from, bool backward);
  void stop();
  bool running() const { return running_.load(); }
  // The share of the file searched so far, 0 to 1.
  double progress() const;
  // Once the search has ended: the byte offset of the match, or -1 (none, or stopped).
  qint64 found() const { return found_.load(); }
  // The length in bytes of what is searched for.
  qint64 length() const { return needle_.size(); }

  // Counts every match in the file (stopping one under way), and which of them starts at
  // `match`; once running() is false, counted() says whether the count went through.
  void startCount(ReportFile& file, const QString& text, qint64 match);
  bool counted() const { return counted_.load(); }
  qint64 matches() const { return matches_.load(); }
  // The number of the match at `match`, counting from 1 (0 when no match starts there).
  qint64 ordinal() const { return ordinal_.load(); }

  static constexpr qint64 kPiece = 4LL << 20;

 private:
  void run(ReportFile* file, qint64 from, bool backward);
  // The first (or last) match wholly inside [lo, hi), or -1.
  qint64 findIn(ReportFile& file, qint64 lo, qint64 hi, bool backward);
  void count(ReportFile* file, qint64 match);

  QByteArray needle_;  // ASCII letters in lower case
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::atomic<qint64> done_{0};
  std::atomic<qint64> total_{1};
  std::atomic<qint64> found_{-1};
  std::atomic<bool> counted_{false};
  std::atomic<qint64> matches_{0};
  std::atomic<qint64> ordinal_{0};
};

}  // namespace tabrix
