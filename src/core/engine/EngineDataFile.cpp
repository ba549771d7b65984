// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineDataFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "app/AppContext.h"
#include "app/NumericText.h"
#include "app/RatingMatrix.h"

namespace tabrix {

namespace {

constexpr int kLowest = -9999;  // the lowest value that fits five columns
constexpr int kHighest = 32767;
constexpr int kWidth = 5;

// The five-character text of every value that fits the format, so that writing a cell is
// a copy rather than a conversion.
class FieldTable {
 public:
  FieldTable() : text_(std::size_t(kHighest - kLowest + 1) * kWidth, ' ') {
    char digits[8];
    for (int v = kLowest; v <= kHighest; ++v) {
      auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
      (void)ec;  // cannot fail: at most six characters
      const auto len = static_cast<std::size_t>(end - digits);
      std::memcpy(&text_[offset(v) + kWidth - len], digits, len);
    }
  }
  const char* at(int v) const {
    // Below -9999 a value needs six columns and would shift every later field of the
    // line; the import keeps such values out, and should one arrive it is written as a
    // missing rating so the columns stay intact.
    if (v < kLowest) v = kMissingRating;
    return text_.data() + offset(v);
  }

 private:
  static std::size_t offset(int v) { return std::size_t(v - kLowest) * kWidth; }
  std::string text_;
};

const FieldTable& table() {
  static const FieldTable t;
  return t;
}

// Bytes gathered before a write to the stream (rows of the matrix taken as lines): large
// writes without holding a second copy of a big file in memory.
constexpr std::size_t kChunkBytes = std::size_t(1) << 22;

}  // namespace

std::string_view engineField(int value) {
  return {table().at(value), kWidth};
}

void writeEngineData(const AnalysisState& st, std::ostream& out) {
  const RatingMatrix& m = st.Ratings;
  const FieldTable& t = table();
  const bool transposed = st.vTransposedSwitch;
  const int stimuli = transposed ? m.rows() : m.cols();
  const int observers = transposed ? m.cols() : m.rows();
  const std::size_t lineLen = std::size_t(observers) * kWidth + 2;
  if (stimuli <= 0) return;

  // Lines are built in blocks. Not transposed, a line is a column of the matrix: a block
  // of 64 lines is filled row by row, so the matrix is read along its rows (128 bytes of
  // a row at a time) rather than across them. That block holds 64 lines, at most 10 MB.
  const std::size_t blockLines =
      transposed ? std::max<std::size_t>(1, kChunkBytes / lineLen) : std::size_t(64);
  // Written whole before each write to the stream, so never cleared first (a fresh large
  // block is zero already, and in huge pages).
  LargeBuffer buf(std::min<std::size_t>(blockLines, std::size_t(stimuli)) * lineLen);

  for (int s0 = 1; s0 <= stimuli; s0 += static_cast<int>(blockLines)) {
    const int n = std::min<int>(static_cast<int>(blockLines), stimuli - s0 + 1);
    char* base = buf.data();
    if (transposed) {
      for (int j = 0; j < n; ++j) {
        const std::int16_t* cells = m.row(s0 + j);
        char* p = base + std::size_t(j) * lineLen;
        for (int o = 0; o < observers; ++o, p += kWidth) std::memcpy(p, t.at(cells[o]), kWidth);
      }
    } else {
      for (int o = 0; o < observers; ++o) {
        const std::int16_t* cells = m.row(o + 1) + (s0 - 1);
        char* p = base + std::size_t(o) * kWidth;
        for (int j = 0; j < n; ++j, p += lineLen) std::memcpy(p, t.at(cells[j]), kWidth);
      }
    }
    for (int j = 0; j < n; ++j) {
      char* eol = base + std::size_t(j + 1) * lineLen - 2;
      eol[0] = '\r';
      eol[1] = '\n';
    }
    out.write(base, static_cast<std::streamsize>(std::size_t(n) * lineLen));
    if (!out) return;
  }
}

WriteResult commitDataPage(AppContext& app) {
  AnalysisState& st = app.st;
  // The file first: when it cannot be written the page stays, and nothing of the next
  // page has changed.
  WriteResult written = writeFileAtomically(
      st.vDatFileName, [&](std::ostream& out) { writeEngineData(st, out); }, app.journal());
  if (!written.ok) return written;
  const int stimuli = st.vTransposedSwitch ? st.rowCount : st.colCount;
  app.frmMain.conditions.setText("1");
  app.frmMain.con[0].name.setText("baseline");
  app.frmMain.con[0].from.setText("1");
  app.frmMain.con[0].to.setText(decimalText(stimuli));
  app.frmMain.rem1.setText("5");
  app.frmMain.rem2.setText("5");
  app.frmMain.rem3.setText("-.7");
  app.frmMain.rem4.setText("2");
  app.frmMain.names.setText(st.vFileName);
  app.frmMain.path.setText(st.vLastPath);

  int first = -1;  // the scale's lowest value when the data's range is recognised
  if (st.maxval == 10 && st.minval == 1)
    first = 1;
  else if (st.maxval == 9 && st.minval == 0)
    first = 0;
  if (first >= 0) {
    // The count before its partner and before the values: the count's rules mirror it
    // and enable the presets that fit.
    app.frmMain.in.res.setText("10");
    app.frmMain.out.res.setText("10");
    for (int k = 1; k <= 10; ++k) app.frmMain.in.values[k - 1]->setText(decimalText(first + k - 1));
  }

  return written;
}

}  // namespace tabrix
