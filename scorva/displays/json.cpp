// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/json.hpp"

#include "control.hpp"
#include "displays/text.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace scorva::displays {

namespace {

void blanks(std::string& out, std::size_t n) {
  out.append(n, ' ');
}

// Room to leave for a number: its text ("-1.2345678901234567e-308" at most) and the bytes
// putNumber may write past it.
constexpr std::size_t kNumberBytes = 48;

// Writes v as appendNumber says at p (kNumberBytes of room); returns the end.
char* putNumber(char* p, double v) {
  if (!std::isfinite(v)) {
    std::memcpy(p, "null", 4);
    return p + 4;
  }
  if (v == 0) {
    if (std::signbit(v)) *p++ = '-';
    std::memcpy(p, "0.0", 3);
    return p + 3;
  }
  // A whole number below 10^15 (ratings, counts) is its integer's digits and ".0": its
  // shortest digits are the integer's own, laid out with the point after them.
  if (std::abs(v) < 1e15) {
    const auto whole = static_cast<std::int64_t>(v);
    if (static_cast<double>(whole) == v) {
      p = std::to_chars(p, p + 24, whole).ptr;
      std::memcpy(p, ".0", 2);
      return p + 2;
    }
  }
  // std::to_chars's shortest round-trip digits in the scientific form d[.ddd]e(+|-)XX[X]:
  // v = 0.DIGITS x 10^n. The copies below are of fixed sizes (within the buffers' room),
  // the places they end at counted apart.
  char text[64] = {};
  const char* const end = std::to_chars(text, text + 40, v, std::chars_format::scientific).ptr;
  const char* t = text;
  if (*t == '-') {
    *p++ = '-';
    ++t;
  }
  const char* const e = end[-4] == 'e' ? end - 4 : end - 5;
  int exponent = 0;
  for (const char* x = e + 2; x < end; ++x) exponent = exponent * 10 + (*x - '0');
  if (e[1] == '-') exponent = -exponent;
  char digits[40] = {};
  digits[0] = t[0];
  std::memcpy(digits + 1, t + 2, 16);
  const int k = t[1] == '.' ? static_cast<int>(e - t) - 1 : 1;
  const int n = exponent + 1;
  if (k <= n && n <= 15) {  // digits[000].0
    std::memcpy(p, digits, 16);
    p += k;
    for (int z = k; z < n; ++z) *p++ = '0';
    *p++ = '.';
    *p++ = '0';
  } else if (0 < n && n <= 15) {  // dig.its
    std::memcpy(p, digits, 16);
    p += n;
    *p++ = '.';
    std::memcpy(p, digits + n, 16);
    p += k - n;
  } else if (-4 < n && n <= 0) {  // 0.[000]digits
    *p++ = '0';
    *p++ = '.';
    for (int z = n; z < 0; ++z) *p++ = '0';
    std::memcpy(p, digits, 17);
    p += k;
  } else {  // d.igitse+XX
    *p++ = digits[0];
    if (k > 1) {
      *p++ = '.';
      std::memcpy(p, digits + 1, 16);
      p += k - 1;
    }
    *p++ = 'e';
    int x = n - 1;
    *p++ = x < 0 ? '-' : '+';
    x = std::abs(x);
    if (x >= 100) *p++ = static_cast<char>('0' + x / 100);
    *p++ = static_cast<char>('0' + x / 10 % 10);
    *p++ = static_cast<char>('0' + x % 10);
  }
  return p;
}

}  // namespace

void appendNumber(std::string& out, double v) {
  char text[kNumberBytes];
  out.append(text, putNumber(text, v));
}

void appendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = b[i];
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // A sequence of 2 to 4 bytes: the lead byte says how many follow and the range the
    // first of them must lie in (no overlong forms, no surrogates, nothing past U+10FFFF).
    int follow = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    }
    if (follow == 0) {  // a byte that starts no sequence
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool whole = true;
    for (int f = 0; f < follow; ++f, ++j) {
      if (j >= n || b[j] < low || b[j] > high) {
        whole = false;
        break;
      }
      low = 0x80;
      high = 0xBF;
    }
    if (!whole) {
      // The sequence broken off: one replacement for what was read of it; the byte that
      // broke it is read again as a start of its own.
      out += "\xEF\xBF\xBD";
      i = j;
      continue;
    }
    out.append(s.data() + i, j - i);
    i = j;
  }
  out += '"';
}

JsonOut::JsonOut(std::ostream& out) : out_(out) {
  buf_.reserve(kChunk + 4096);
}

JsonOut::~JsonOut() {
  flush();
}

void JsonOut::flush() {
  if (buf_.empty()) return;
  out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  buf_.clear();
}

void JsonOut::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (counts_.empty()) return;
  buf_ += counts_.back()++ == 0 ? "\n" : ",\n";
  blanks(buf_, counts_.size());
}

void JsonOut::key(std::string_view key) {
  beforeValue();
  appendString(buf_, key);
  buf_ += ": ";
  afterKey_ = true;
}

void JsonOut::beginObject() {
  beforeValue();
  buf_ += '{';
  counts_.push_back(0);
}

void JsonOut::beginArray() {
  beforeValue();
  buf_ += '[';
  counts_.push_back(0);
}

void JsonOut::endObject() {
  if (counts_.back() > 0) {
    buf_ += '\n';
    blanks(buf_, counts_.size() - 1);
  }
  buf_ += '}';
  counts_.pop_back();
  maybeFlush();
}

void JsonOut::endArray() {
  if (counts_.back() > 0) {
    buf_ += '\n';
    blanks(buf_, counts_.size() - 1);
  }
  buf_ += ']';
  counts_.pop_back();
  maybeFlush();
}

void JsonOut::value(double v) {
  beforeValue();
  appendNumber(buf_, v);
  maybeFlush();
}

void JsonOut::value(const std::optional<double>& v) {
  if (v)
    value(*v);
  else
    value(nullptr);
}

void JsonOut::value(std::string_view v) {
  beforeValue();
  appendString(buf_, v);
  maybeFlush();
}

void JsonOut::value(std::nullptr_t) {
  beforeValue();
  buf_ += "null";
}

void JsonOut::boolean(bool v) {
  beforeValue();
  buf_ += v ? "true" : "false";
}

void JsonOut::integer(std::int64_t v) {
  beforeValue();
  char text[24];
  buf_.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

void JsonOut::unsignedInteger(std::uint64_t v) {
  beforeValue();
  char text[24];
  buf_.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

void JsonOut::list(std::string_view key, std::initializer_list<double> values) {
  array(key, [&] {
    for (double v : values) value(v);
  });
}

void JsonOut::matrix(std::string_view key, const Eigen::MatrixXd& m) {
  matrix(key, m.rows(), m.cols(), [&m](Eigen::Index i, Eigen::Index j) { return m(i, j); });
}

namespace {

// A block's text: grown without being cleared first, written through a pointer.
class Text {
 public:
  // Room for `more` bytes after the text; where they start.
  char* room(std::size_t more) {
    if (size_ + more > capacity_) {
      const std::size_t capacity = std::max(size_ + more, 2 * capacity_);
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
      if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
      data_ = std::move(bigger);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }
  // The text now ends at `end` (within the room asked for).
  void end(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  void clear() { size_ = 0; }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

char* put(char* p, const char* text, std::size_t n) {
  std::memcpy(p, text, n);
  return p + n;
}

// The separators are short: copied 16 bytes at once (within the room asked for).
char* putShort(char* p, const char* text, std::size_t n) {
  std::memcpy(p, text, 16);
  return p + n;
}

// The texts of the numbers a matrix writer made last, by the numbers' bits: a matrix of
// values derived from ratings (z-scores, least squares ratings) holds few distinct numbers
// per observer, and the shortest round-trip digits cost many times a lookup. Sets of two
// entries, a cache line each; a miss puts the number first in its set. The texts are
// putNumber's own, so the bytes written do not depend on what the cache holds.
class NumberTexts {
 public:
  // For a matrix of `values` numbers: a set for every two numbers, at least 64 sets and at
  // most 65,536 (4 MB, room for the few values a column of each observer holds at several
  // thousand observers).
  explicit NumberTexts(Eigen::Index values)
      : setBits_(
            std::bit_width(std::clamp<std::uint64_t>(
                static_cast<std::uint64_t>(std::max<Eigen::Index>(values, 0)) / 2, 64, kMostSets)) -
            1),
        sets_(std::make_unique<Set[]>(std::size_t{1} << setBits_)) {}

  // Writes v as putNumber does at p (kNumberBytes of room); returns the end.
  char* put(char* p, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Zero (bits 0, the sign apart), whole numbers and what is not finite are quick
    // already; 0 marks an empty entry.
    if (!std::isfinite(v) || v == std::trunc(v)) return putNumber(p, v);
    Set& set = setOf(bits);
    for (const Entry& e : set.entries)
      if (e.bits == bits) {
        std::memcpy(p, e.text, sizeof e.text);
        return p + e.size;
      }
    char* const end = putNumber(p, v);
    const auto size = static_cast<std::size_t>(end - p);
    if (size <= sizeof(Entry::text)) {
      set.entries[1] = set.entries[0];
      Entry& e = set.entries[0];
      e.bits = bits;
      e.size = static_cast<std::uint8_t>(size);
      std::memcpy(e.text, p, size);
    }
    return end;
  }

  // Asks for v's set ahead of its lookup: the sets are too many to stay in the nearest
  // cache, and the lookup would otherwise wait for its set.
  void prefetch(double v) const {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    __builtin_prefetch(&setOf(bits));
  }

 private:
  struct Entry {
    std::uint64_t bits = 0;
    char text[23] = {};
    std::uint8_t size = 0;
  };
  struct alignas(64) Set {
    Entry entries[2];
  };
  static constexpr std::uint64_t kMostSets = 1 << 16;
  Set& setOf(std::uint64_t bits) const {
    return sets_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - setBits_)];
  }
  int setBits_;
  std::unique_ptr<Set[]> sets_;
};

// How many numbers ahead formatRows asks for the cache's sets.
constexpr Eigen::Index kAhead = 8;

// Rows first .. first + count - 1 (values row after row) as the elements of a matrix whose
// rows stand `indent` blanks in: each row after a separator, a row's numbers one a line.
void formatRows(Text& out, NumberTexts& numbers, const double* values, Eigen::Index first,
                Eigen::Index count, Eigen::Index cols, std::size_t indent) {
  // ",\n" and the blanks before a row and before a value; "\n" and the blanks before a
  // row's closing bracket.
  std::string rowLead = ",\n" + std::string(indent, ' ');
  std::string valueLead = ",\n" + std::string(indent + 1, ' ');
  const std::size_t valueLeadSize = valueLead.size();
  valueLead.resize(std::max<std::size_t>(valueLeadSize, 17), ' ');
  const std::string rowEnd = "\n" + std::string(indent, ' ') + "]";
  const std::size_t rowBytes = rowLead.size() + rowEnd.size() + 2 +
                               static_cast<std::size_t>(cols) * (valueLead.size() + kNumberBytes);
  const bool shortLead = valueLeadSize <= 16;
  out.room(static_cast<std::size_t>(count) * rowBytes);  // the block's room at once
  for (Eigen::Index i = 0; i < count; ++i) {
    char* p = out.room(rowBytes);
    // The first row and a row's first value follow their bracket without the comma.
    p = first + i == 0 ? put(p, rowLead.data() + 1, rowLead.size() - 1)
                       : put(p, rowLead.data(), rowLead.size());
    if (cols == 0) {
      p = put(p, "[]", 2);
    } else {
      *p++ = '[';
      p = put(p, valueLead.data() + 1, valueLeadSize - 1);
      p = numbers.put(p, *values++);
      if (shortLead)
        for (Eigen::Index j = 1; j < cols; ++j) {
          if (j + kAhead < cols) numbers.prefetch(values[kAhead]);
          p = putShort(p, valueLead.data(), valueLeadSize);
          p = numbers.put(p, *values++);
        }
      else
        for (Eigen::Index j = 1; j < cols; ++j) {
          p = put(p, valueLead.data(), valueLeadSize);
          p = numbers.put(p, *values++);
        }
      p = put(p, rowEnd.data(), rowEnd.size());
    }
    out.end(p);
  }
}

// About this many values to a block of rows: a few megabytes of text.
constexpr Eigen::Index kBlockValues = 1 << 17;
// Smaller matrices are written by the writer's own thread.
constexpr Eigen::Index kHelpedValues = 1 << 18;
// A value's bytes while its block is in flight: the double, and its line of text in a
// buffer grown by doubling.
constexpr double kValueBytes = 8 + 64;

unsigned helperThreads() {
  return std::min(std::max(1u, std::thread::hardware_concurrency()), 8u);
}

}  // namespace

double matrixWriterBytes(double cols, double blockRows) {
  const double values =
      blockRows > 0 ? blockRows * cols : std::max(double(kBlockValues), std::max(cols, 1.0));
  return 2 * helperThreads() * values * kValueBytes;
}

// What the helpers of large matrices work in, kept from one matrix to the next: the ring's
// texts, and each helper's number texts and values. Made afresh for every matrix, their
// memory would be taken from the system and cleared each time (a tenth of the writer's
// time); the number texts stay true, since a number's text depends on its bits alone.
struct JsonOut::Workspace {
  std::vector<Text> texts;
  std::vector<std::unique_ptr<NumberTexts>> numbers;
  std::vector<std::vector<double>> values;
};

JsonOut::Workspace& JsonOut::workspace(unsigned helpers) {
  if (!work_) work_ = std::make_unique<Workspace>();
  Workspace& w = *work_;
  w.texts.resize(std::max<std::size_t>(w.texts.size(), 2 * helpers));
  while (w.numbers.size() < helpers)
    w.numbers.push_back(std::make_unique<NumberTexts>(kHelpedValues));
  w.values.resize(std::max<std::size_t>(w.values.size(), helpers));
  return w;
}

void JsonOut::matrixRows(std::string_view key, Eigen::Index rows, Eigen::Index cols,
                         Eigen::Index blockRows, const RowBlock& block) {
  this->key(key);
  beforeValue();
  if (rows == 0) {
    buf_ += "[]";
    return;
  }
  buf_ += '[';
  flush();
  const std::size_t indent = counts_.size() + 1;
  if (blockRows <= 0)
    blockRows = std::max<Eigen::Index>(1, kBlockValues / std::max<Eigen::Index>(1, cols));
  const Eigen::Index blocks = (rows + blockRows - 1) / blockRows;
  auto make = [&](Eigen::Index b, Text& text, NumberTexts& numbers, std::vector<double>& values) {
    const Eigen::Index first = b * blockRows, count = std::min(blockRows, rows - first);
    values.resize(static_cast<std::size_t>(count * cols));
    block(first, count, values.data());
    text.clear();
    formatRows(text, numbers, values.data(), first, count, cols, indent);
  };
  const unsigned helpers = static_cast<unsigned>(std::min<Eigen::Index>(helperThreads(), blocks));
  if (helpers < 2 || rows * cols < kHelpedValues) {
    Text text;
    NumberTexts numbers(rows * cols);
    std::vector<double> values;
    for (Eigen::Index b = 0; b < blocks; ++b) {
      make(b, text, numbers, values);
      out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
  } else {
    // The helpers format blocks in turn, each into a slot of a ring twice their number; the
    // writer takes the slots in the blocks' order and hands their text to the stream.
    struct Slot {
      Text* text;
      bool ready = false;
      std::exception_ptr fault;
    };
    const Eigen::Index ring = 2 * static_cast<Eigen::Index>(helpers);
    Workspace& work = workspace(helpers);
    std::vector<Slot> slots;
    for (Eigen::Index r = 0; r < ring; ++r)
      slots.push_back({&work.texts[static_cast<std::size_t>(r)]});
    std::mutex m;
    std::condition_variable changed;
    Eigen::Index next = 0, written = 0;
    bool stop = false;
    auto help = [&](unsigned h) {
      NumberTexts& numbers = *work.numbers[h];
      std::vector<double>& values = work.values[h];
      for (;;) {
        Eigen::Index b;
        {
          std::unique_lock lock(m);
          changed.wait(lock, [&] { return stop || next >= blocks || next < written + ring; });
          if (stop || next >= blocks) return;
          b = next++;
        }
        Slot& slot = slots[static_cast<std::size_t>(b % ring)];
        std::exception_ptr fault;
        try {
          make(b, *slot.text, numbers, values);
        } catch (...) {
          fault = std::current_exception();
        }
        {
          std::lock_guard lock(m);
          slot.fault = fault;
          slot.ready = true;
        }
        changed.notify_all();
      }
    };
    std::vector<std::thread> threads;
    std::exception_ptr fault;
    try {
      for (unsigned h = 0; h < helpers; ++h) threads.emplace_back(help, h);
      for (Eigen::Index b = 0; b < blocks && !fault; ++b) {
        Slot& slot = slots[static_cast<std::size_t>(b % ring)];
        {
          std::unique_lock lock(m);
          changed.wait(lock, [&] { return slot.ready; });
          fault = slot.fault;
        }
        if (!fault) out_.write(slot.text->data(), static_cast<std::streamsize>(slot.text->size()));
        {
          std::lock_guard lock(m);
          slot.ready = false;
          written = b + 1;
        }
        changed.notify_all();
      }
    } catch (...) {
      fault = std::current_exception();
    }
    {
      std::lock_guard lock(m);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    if (fault) std::rethrow_exception(fault);
  }
  buf_ += '\n';
  blanks(buf_, indent - 1);
  buf_ += ']';
  maybeFlush();
}

void stimuliOf(JsonOut& out, std::string_view key, const Control& c, const std::vector<int>& stim) {
  out.array(key, [&] {
    for (int i : stim)
      out.object([&] {
        out.member("stimulus", i + 1);
        out.member("name", stimulusName(c, i));
      });
  });
}

void numbers(JsonOut& out, std::string_view key, const std::vector<int>& indices) {
  out.array(key, [&] {
    for (int i : indices) out.value(i + 1);
  });
}

void measureNames(JsonOut& out, std::string_view key) {
  out.array(key, [&] {
    for (int m = 0; m < MeasureCount; ++m) out.value(kMeasureNames[m]);
  });
}

}  // namespace scorva::displays
