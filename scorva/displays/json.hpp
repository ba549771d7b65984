// SPDX-License-Identifier: GPL-3.0-or-later
// The results file's writer: JSON text laid out with one blank a level (every member and
// every element on a line of its own, an empty object or array as {} or []), numbers in
// their shortest round-trip form, written into a large buffer that goes to the stream a
// megabyte at a time. Matrices are formatted a block of rows at a time on helper threads.
// The display units write their entries through it member by member, so nothing but the
// figures themselves is held.
#pragma once

#include <Eigen/Core>
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace scorva {
struct Control;
}

namespace scorva::displays {

// Appends v as the results file writes a number: the shortest digits that read back as v
// (std::to_chars), then laid out with a decimal point and at least one digit after it
// ("1.0", "0.25", "-0.0001") while the point falls within the first fifteen digits and
// after the fourth place, otherwise as d.ddde+XX with at least two exponent digits
// ("1e+16", "2.5e-05"). A value that is not finite appends null.
void appendNumber(std::string& out, double v);

// Appends s as a JSON string: quotes, backslashes and control characters escaped, UTF-8
// passed through, and each byte sequence that is not UTF-8 replaced by U+FFFD.
void appendString(std::string& out, std::string_view s);

// Fills rows first .. first + count - 1 of a matrix of `cols` columns into `to`, row after
// row (count x cols values). Called from helper threads, several at once: it may only read.
using RowBlock = std::function<void(Eigen::Index first, Eigen::Index count, double* to)>;

// The most memory the writer holds for a matrix of `cols` columns made `blockRows` rows at
// a time (0: as matrixRows chooses): the blocks in flight, their values and their text.
double matrixWriterBytes(double cols, double blockRows);

class JsonOut {
 public:
  explicit JsonOut(std::ostream& out);
  ~JsonOut();
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  // ---- Members of the object being written: "key": value.
  // A double that is not finite is null; an optional without a value is null.
  void member(std::string_view key, double v) { value(key, v); }
  void member(std::string_view key, const std::optional<double>& v) { value(key, v); }
  template <std::integral T>
  void member(std::string_view key, T v) {
    value(key, v);
  }
  void member(std::string_view key, bool v) { value(key, v); }
  void member(std::string_view key, std::string_view v) { value(key, v); }
  void member(std::string_view key, const char* v) { value(key, std::string_view(v)); }
  void member(std::string_view key, const std::string& v) { value(key, std::string_view(v)); }
  void member(std::string_view key, std::nullptr_t) { value(key, nullptr); }
  // An array of numbers or texts: out.list("ci95", {lower, upper}), out.list("values", v).
  void list(std::string_view key, std::initializer_list<double> values);
  template <class Range>
  void list(std::string_view key, const Range& values) {
    array(key, [&] {
      for (const auto& v : values) value(v);
    });
  }
  // An object or array member whose members or elements `body` writes.
  template <class F>
  void object(std::string_view key, F&& body) {
    this->key(key);
    beginObject();
    body();
    endObject();
  }
  template <class F>
  void array(std::string_view key, F&& body) {
    this->key(key);
    beginArray();
    body();
    endArray();
  }

  // ---- Elements of the array being written.
  void value(double v);
  void value(const std::optional<double>& v);
  template <std::integral T>
  void value(T v) {
    if constexpr (std::same_as<T, bool>)
      boolean(v);
    else if constexpr (std::is_signed_v<T>)
      integer(static_cast<std::int64_t>(v));
    else
      unsignedInteger(static_cast<std::uint64_t>(v));
  }
  void value(std::string_view v);
  void value(const char* v) { value(std::string_view(v)); }
  void value(const std::string& v) { value(std::string_view(v)); }
  void value(std::nullptr_t);
  template <class F>
  void object(F&& body) {
    beginObject();
    body();
    endObject();
  }
  template <class F>
  void array(F&& body) {
    beginArray();
    body();
    endArray();
  }

  // ---- Matrices: an array of rows, each an array of numbers (null where not finite).
  // rows x cols of value(i, j); value is called from helper threads and may only read.
  template <class F>
  void matrix(std::string_view key, Eigen::Index rows, Eigen::Index cols, F value) {
    matrixRows(key, rows, cols, 0,
               [value, cols](Eigen::Index first, Eigen::Index count, double* to) {
                 // Sixteen columns at a time down the block's rows: the values come a row
                 // at a time, the matrices behind them mostly store a column at a time.
                 constexpr Eigen::Index kTile = 16;
                 for (Eigen::Index j0 = 0; j0 < cols; j0 += kTile) {
                   const Eigen::Index j1 = std::min(cols, j0 + kTile);
                   for (Eigen::Index j = j0; j < j1; ++j)
                     for (Eigen::Index i = first; i < first + count; ++i)
                       to[(i - first) * cols + j] = value(i, j);
                 }
               });
  }
  void matrix(std::string_view key, const Eigen::MatrixXd& m);
  // The same from a matrix read a column at a time: `column(j, first, count, to)` fills
  // rows first .. first + count - 1 of column j (it may only read, from several threads).
  template <class F>
  void matrixByColumns(std::string_view key, Eigen::Index rows, Eigen::Index cols, F column) {
    matrixRows(key, rows, cols, 0,
               [column, cols](Eigen::Index first, Eigen::Index count, double* to) {
                 // Sixteen columns into a tile, then across into the block's rows.
                 constexpr Eigen::Index kTile = 16;
                 std::vector<double> tile(static_cast<std::size_t>(kTile * count));
                 for (Eigen::Index j0 = 0; j0 < cols; j0 += kTile) {
                   const Eigen::Index j1 = std::min(cols, j0 + kTile);
                   for (Eigen::Index j = j0; j < j1; ++j)
                     column(j, first, count, tile.data() + (j - j0) * count);
                   for (Eigen::Index i = 0; i < count; ++i)
                     for (Eigen::Index j = j0; j < j1; ++j)
                       to[i * cols + j] = tile[static_cast<std::size_t>((j - j0) * count + i)];
                 }
               });
  }
  // The rows made blockRows at a time by `block` (0: as many as make a few megabytes of
  // text), on helper threads when the matrix is large; only a few blocks are held at once.
  void matrixRows(std::string_view key, Eigen::Index rows, Eigen::Index cols,
                  Eigen::Index blockRows, const RowBlock& block);

  // ---- The parts the helpers above are made of.
  void key(std::string_view key);
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // Hands what is buffered to the stream.
  void flush();

 private:
  template <class T>
  void value(std::string_view key, const T& v) {
    this->key(key);
    value(v);
  }
  void boolean(bool v);
  void integer(std::int64_t v);
  void unsignedInteger(std::uint64_t v);
  // The separator and indentation before a value; counts it in its container.
  void beforeValue();
  void maybeFlush() {
    if (buf_.size() >= kChunk) flush();
  }
  static constexpr std::size_t kChunk = 1 << 20;
  struct Workspace;
  // The large matrices' workspace for `helpers` helpers, made on first use.
  Workspace& workspace(unsigned helpers);
  std::ostream& out_;
  std::string buf_;
  std::vector<std::size_t> counts_;  // per open container, the values written in it
  bool afterKey_ = false;
  std::unique_ptr<Workspace> work_;
};

// [{"stimulus": n, "name": text}, ...] for the given stimuli (counted from 0).
void stimuliOf(JsonOut& out, std::string_view key, const Control& c, const std::vector<int>& stim);

// The indices as numbers counted from 1.
void numbers(JsonOut& out, std::string_view key, const std::vector<int>& indices);

// The six stimulus measures' names.
void measureNames(JsonOut& out, std::string_view key);

}  // namespace scorva::displays
