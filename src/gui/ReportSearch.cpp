// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ReportSearch.h"

#include <algorithm>
#include <string_view>

#include "gui/ReportFile.h"

namespace tabrix {

namespace {

// Lowers ASCII A to Z only, byte by byte, so the bytes of a multibyte UTF-8 character (all 0x80 or
// above) pass through unchanged; the needle and every piece both go through it, which is what lets
// letters match in either case.
void lowerAscii(QByteArray& bytes) {
  for (char& c : bytes) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace

ReportSearch::~ReportSearch() {
  stop();
}

// stop_ is set before the join so the worker's loops, which test it between pieces, end soon;
// running_ is cleared here as well because the worker may not have reached its own reset.
void ReportSearch::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

// total_ is never below 1, since start and startCount set it to at least 1, so the division cannot
// be by zero.
double ReportSearch::progress() const {
  return std::clamp(static_cast<double>(done_.load()) / static_cast<double>(total_.load()), 0.0,
                    1.0);
}

// stop() must come first: assigning a new std::thread to thread_ while the old one is still
// joinable would end the program. The file is captured by reference, so it must outlive the search
// or stop() must be called before it goes. An empty needle or file returns with found_ at -1 and
// running_ false.
void ReportSearch::start(ReportFile& file, const QString& text, qint64 from, bool backward) {
  stop();
  needle_ = text.toUtf8();
  lowerAscii(needle_);
  stop_ = false;
  found_ = -1;
  done_ = 0;
  total_ = std::max<qint64>(1, file.size());
  if (needle_.isEmpty() || file.size() == 0) return;
  running_ = true;
  thread_ = std::thread([this, &file, from, backward] {
    run(&file, std::clamp<qint64>(from, 0, file.size()), backward);
    running_ = false;
  });
}

// counted_ is cleared before anything else can fail, so an empty needle, a short read or a stop
// all leave counted() false.
void ReportSearch::startCount(ReportFile& file, const QString& text, qint64 match) {
  stop();
  needle_ = text.toUtf8();
  lowerAscii(needle_);
  stop_ = false;
  found_ = -1;
  counted_ = false;
  matches_ = 0;
  ordinal_ = 0;
  done_ = 0;
  total_ = std::max<qint64>(1, file.size());
  if (needle_.isEmpty()) return;
  running_ = true;
  thread_ = std::thread([this, &file, match] {
    count(&file, match);
    running_ = false;
  });
}

void ReportSearch::count(ReportFile* file, qint64 match) {
  const qint64 size = file->size(), n = needle_.size();
  const std::string_view needle(needle_.constData(), static_cast<std::size_t>(n));
  qint64 all = 0, before = 0;
  bool at = false;
  // Pieces overlap by one byte less than the text, so a match is counted in one piece only.
  for (qint64 a = 0; a + n <= size && !stop_;) {
    const qint64 b = std::min(size, a + kPiece);
    QByteArray piece = file->read(a, b - a);
    if (piece.size() < b - a) return;  // the file cannot be read (or shrank): no count
    lowerAscii(piece);
    const std::string_view hay(piece.constData(), static_cast<std::size_t>(piece.size()));
    // Searching on from i + 1 counts overlapping matches: "aa" in "aaaa" is counted 3 times.
    for (std::size_t i = hay.find(needle); i != std::string_view::npos;
         i = hay.find(needle, i + 1)) {
      const qint64 offset = a + static_cast<qint64>(i);
      ++all;
      if (offset < match) ++before;
      // Example: matches at 10, 50 and 90 with match = 50 give before = 1, at = true and so
      // ordinal 2.
      at = at || offset == match;
    }
    done_ = b;
    // Without this break the next start, b - n + 1, would fall back inside the last piece and read
    // it again forever.
    if (b == size) break;
    a = b - n + 1;
  }
  // A stopped count publishes nothing, so matches() and ordinal() keep their reset values.
  if (stop_) return;
  matches_ = all;
  ordinal_ = at ? before + 1 : 0;
  counted_ = true;
}

// Forward, [from, size) is searched, then [0, from + overlap) to wrap round. Going back, [0, from
// + overlap) is searched with rfind first, then [from, size). Extending the first range by overlap
// bytes lets a match that starts before from but ends after it be found whole. Example: n = 4 and
// from = 100 give [0, 103), so the latest match start possible is 99.
void ReportSearch::run(ReportFile* file, qint64 from, bool backward) {
  const qint64 size = file->size(), overlap = needle_.size() - 1;
  qint64 at;
  if (!backward) {
    at = findIn(*file, from, size, false);
    if (at < 0 && !stop_) at = findIn(*file, 0, std::min(size, from + overlap), false);
  } else {
    at = findIn(*file, 0, std::min(size, from + overlap), true);
    if (at < 0 && !stop_) at = findIn(*file, from, size, true);
  }
  found_ = stop_ ? -1 : at;
  // Setting done_ to total_ makes progress() reach 1 however many bytes were actually read.
  if (!stop_) done_ = total_.load();
}

// Reads kPiece bytes at a time, from lo upward or from hi downward. Neighbouring pieces share n -
// 1 bytes, so a match across a piece boundary is seen whole. Going back, rfind gives the last
// match in a piece and pieces are taken from the top down, so the first hit is the last match in
// [lo, hi).
qint64 ReportSearch::findIn(ReportFile& file, qint64 lo, qint64 hi, bool backward) {
  const qint64 n = needle_.size();
  if (hi - lo < n) return -1;
  const std::string_view needle(needle_.constData(), static_cast<std::size_t>(n));
  qint64 a = backward ? std::max(lo, hi - kPiece) : lo;
  qint64 b = backward ? hi : std::min(hi, lo + kPiece);
  while (!stop_) {
    QByteArray piece = file.read(a, b - a);
    if (piece.size() < b - a) return -1;  // the file cannot be read (or shrank)
    lowerAscii(piece);
    const std::string_view hay(piece.constData(), static_cast<std::size_t>(piece.size()));
    const std::size_t i = backward ? hay.rfind(needle) : hay.find(needle);
    // (b - a) - n + 1 is the number of start positions tested in this piece.
    done_ += (b - a) - n + 1;
    if (i != std::string_view::npos) return a + static_cast<qint64>(i);
    if (backward) {
      if (a == lo) break;
      // The next lower piece ends n - 1 bytes inside this one, which is the overlap.
      b = a + n - 1;
      a = std::max(lo, b - kPiece);
    } else {
      if (b == hi) break;
      a = b - n + 1;
      b = std::min(hi, a + kPiece);
    }
  }
  return -1;
}

}  // namespace tabrix
