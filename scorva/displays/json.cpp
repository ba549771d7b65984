// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/json.hpp"

#include "control.hpp"
#include "displays/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace scorva::displays {

namespace {

void blanks(std::string& out, std::size_t n) {
  out.append(n, ' ');
}

// The digits and the place of the decimal point of v (finite, not zero) as std::to_chars
// gives them in its shortest round-trip form: v = 0.DIGITS x 10^point.
struct Decimal {
  char digits[24];
  int length = 0;
  int point = 0;
  bool negative = false;
};

Decimal shortest(double v) {
  char text[40];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
  Decimal d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') d.digits[d.length++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
  d.point = exponent + 1;
  return d;
}

}  // namespace

void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (v == 0) {
    out += std::signbit(v) ? "-0.0" : "0.0";
    return;
  }
  const Decimal d = shortest(v);
  const int k = d.length, n = d.point;
  char buf[48];
  char* p = buf;
  if (d.negative) *p++ = '-';
  if (k <= n && n <= 15) {  // digits[000].0
    std::memcpy(p, d.digits, static_cast<std::size_t>(k));
    p += k;
    std::memset(p, '0', static_cast<std::size_t>(n - k));
    p += n - k;
    *p++ = '.';
    *p++ = '0';
  } else if (0 < n && n <= 15) {  // dig.its
    std::memcpy(p, d.digits, static_cast<std::size_t>(n));
    p += n;
    *p++ = '.';
    std::memcpy(p, d.digits + n, static_cast<std::size_t>(k - n));
    p += k - n;
  } else if (-4 < n && n <= 0) {  // 0.[000]digits
    *p++ = '0';
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(-n));
    p += -n;
    std::memcpy(p, d.digits, static_cast<std::size_t>(k));
    p += k;
  } else {  // d.igitse+XX
    *p++ = d.digits[0];
    if (k > 1) {
      *p++ = '.';
      std::memcpy(p, d.digits + 1, static_cast<std::size_t>(k - 1));
      p += k - 1;
    }
    *p++ = 'e';
    int e = n - 1;
    *p++ = e < 0 ? '-' : '+';
    e = std::abs(e);
    if (e < 10) *p++ = '0';
    p = std::to_chars(p, buf + sizeof buf, e).ptr;
  }
  out.append(buf, p);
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

// Rows first .. first + count - 1 (values row after row) as the elements of a matrix whose
// rows stand `indent` blanks in: each row after a separator, a row's numbers one a line.
void formatRows(std::string& out, const double* values, Eigen::Index first, Eigen::Index count,
                Eigen::Index cols, std::size_t indent) {
  for (Eigen::Index i = 0; i < count; ++i) {
    out += first + i == 0 ? "\n" : ",\n";
    blanks(out, indent);
    if (cols == 0) {
      out += "[]";
      continue;
    }
    out += '[';
    for (Eigen::Index j = 0; j < cols; ++j) {
      out += j == 0 ? "\n" : ",\n";
      blanks(out, indent + 1);
      appendNumber(out, *values++);
    }
    out += '\n';
    blanks(out, indent);
    out += ']';
  }
}

// About this many values to a block of rows: a few megabytes of text.
constexpr Eigen::Index kBlockValues = 1 << 17;
// Smaller matrices are written by the writer's own thread.
constexpr Eigen::Index kHelpedValues = 1 << 18;

}  // namespace

void JsonOut::matrixRows(std::string_view key, Eigen::Index rows, Eigen::Index cols,
                         Eigen::Index blockRows, const RowBlock& block) {
  this->key(key);
  beforeValue();
  if (rows == 0) {
    buf_ += "[]";
    return;
  }
  buf_ += '[';
  const std::size_t indent = counts_.size() + 1;
  if (blockRows <= 0)
    blockRows = std::max<Eigen::Index>(1, kBlockValues / std::max<Eigen::Index>(1, cols));
  const Eigen::Index blocks = (rows + blockRows - 1) / blockRows;
  auto make = [&](Eigen::Index b, std::string& text, std::vector<double>& values) {
    const Eigen::Index first = b * blockRows, count = std::min(blockRows, rows - first);
    values.resize(static_cast<std::size_t>(count * cols));
    block(first, count, values.data());
    formatRows(text, values.data(), first, count, cols, indent);
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned helpers =
      static_cast<unsigned>(std::min<Eigen::Index>(std::min(cores, 8u), blocks));
  if (helpers < 2 || rows * cols < kHelpedValues) {
    std::vector<double> values;
    for (Eigen::Index b = 0; b < blocks; ++b) {
      make(b, buf_, values);
      maybeFlush();
    }
  } else {
    // The helpers format blocks in turn, each into a slot of a ring twice their number; the
    // writer takes the slots in the blocks' order and hands their text to the stream.
    flush();
    struct Slot {
      std::string text;
      bool ready = false;
      std::exception_ptr fault;
    };
    const Eigen::Index ring = 2 * static_cast<Eigen::Index>(helpers);
    std::vector<Slot> slots(static_cast<std::size_t>(ring));
    std::mutex m;
    std::condition_variable changed;
    Eigen::Index next = 0, written = 0;
    bool stop = false;
    auto help = [&] {
      std::vector<double> values;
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
          slot.text.clear();
          make(b, slot.text, values);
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
      for (unsigned h = 0; h < helpers; ++h) threads.emplace_back(help);
      for (Eigen::Index b = 0; b < blocks && !fault; ++b) {
        Slot& slot = slots[static_cast<std::size_t>(b % ring)];
        {
          std::unique_lock lock(m);
          changed.wait(lock, [&] { return slot.ready; });
          fault = slot.fault;
        }
        if (!fault) out_.write(slot.text.data(), static_cast<std::streamsize>(slot.text.size()));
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
