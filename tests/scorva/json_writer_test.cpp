// SPDX-License-Identifier: GPL-3.0-or-later
// The results file's writer against a general JSON library's text of the same values: the
// same layout, strings and numbers, a number's digits being the shortest that read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>

#include "displays/json.hpp"

namespace scorva::displays {
namespace {

using Json = nlohmann::ordered_json;

std::string ours(double v) {
  std::string s;
  appendNumber(s, v);
  return s;
}

std::string library(double v) {
  return Json(v).dump();
}

int significantDigits(const std::string& s) {
  int n = 0;
  bool leading = true;
  for (char c : s) {
    if (c == 'e') break;
    if (c < '0' || c > '9') continue;
    if (c != '0') leading = false;
    if (!leading) ++n;
  }
  return n;
}

// Every double the file can hold is written as the library writes it, but for a few with
// sixteen or seventeen digits, where the library's digits are not the shortest (or not the
// closest) that read back: there ours are, and read back as the same double.
TEST(JsonWriter, NumbersAsTheLibraryWritesThemWithTheShortestDigits) {
  const double exact[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.5,
                          2.5,
                          10.0,
                          1e-4,
                          1.5e-4,
                          0.00012,
                          1e-5,
                          -2.5e-05,
                          1e15,
                          1e16,
                          1e17,
                          123456789012345.0,
                          1234567890123456.0,
                          999999999999999.0,
                          1e21,
                          1e22,
                          1e100,
                          1e-100,
                          5e-324,
                          0.1,
                          0.2,
                          0.3,
                          1.0 / 3,
                          -2.0 / 3,
                          100.0,
                          12345.678,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::lowest()};
  for (double v : exact) EXPECT_EQ(ours(v), library(v)) << v;
  EXPECT_EQ(ours(NAN), "null");
  EXPECT_EQ(ours(INFINITY), "null");
  EXPECT_EQ(ours(-INFINITY), "null");

  std::mt19937_64 random(20261217);
  long compared = 0, other = 0;
  for (int i = 0; i < 3000000; ++i) {
    double v = 0;
    switch (i % 5) {
      case 0: {  // any bit pattern
        const std::uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        break;
      }
      case 1:  // as the figures are: a fraction with every bit used, of a few magnitudes
        v = std::ldexp(static_cast<double>(random() >> 11), -53 - static_cast<int>(random() % 12)) *
            (random() % 2 ? 1 : -1);
        break;
      case 2:  // whole numbers of every size
        v = static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64)));
        break;
      case 3:  // few digits, the decimal point anywhere
        v = static_cast<double>(random() % 1000000) / std::pow(10.0, int(random() % 30) - 8);
        break;
      default:  // ratings' means and correlations of small counts
        v = static_cast<double>(random() % 2001) / static_cast<double>(1 + random() % 997) - 1;
    }
    ++compared;
    const std::string a = ours(v), b = library(v);
    if (a == b) continue;
    ++other;
    ASSERT_GE(significantDigits(b), 16) << a << " against " << b;
    EXPECT_EQ(std::strtod(a.c_str(), nullptr), v) << a;
    EXPECT_EQ(std::strtod(b.c_str(), nullptr), v) << b;
    EXPECT_LE(a.size(), b.size()) << a << " against " << b;
  }
  // The form is the library's: only the rare digits differ.
  EXPECT_LT(other * 200, compared) << other << " of " << compared;
}

// The numbers of a results file the tests keep (the example's, every display on), each
// written again from the double it reads as: the same text.
TEST(JsonWriter, NumbersOfAKeptResultsFileWrittenAgainAlike) {
  std::ifstream in(SCORVA_REPORT_DATA "/PHOTOS.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(text.size(), 10000u);
  int numbers = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (inString) {
      i += c == '\\' ? 2 : 1;
      inString = c != '"';
      continue;
    }
    if (c == '"') inString = true;
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    const std::size_t from = i;
    while (i < text.size() && std::strchr("+-.eE0123456789", text[i])) ++i;
    const std::string number = text.substr(from, i - from);
    if (number.find_first_of(".e") == std::string::npos) continue;  // an integer
    EXPECT_EQ(ours(std::strtod(number.c_str(), nullptr)), number);
    ++numbers;
  }
  EXPECT_GT(numbers, 2000);
}

std::string ourString(std::string_view s) {
  std::string out;
  appendString(out, s);
  return out;
}

std::string libraryString(const std::string& s) {
  return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Texts come from the control file as bytes: escapes as the library writes them, UTF-8
// passed on, anything else replaced by U+FFFD the way the library replaces it.
TEST(JsonWriter, StringsAsTheLibraryWritesThem) {
  const std::string cases[] = {"",
                               "Landscape photos, spring survey",
                               "quote \" backslash \\ slash /",
                               std::string("\b\f\n\r\t\x01\x1f\x7f", 8),
                               std::string("nul \0 inside", 12),
                               "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                               "Latin-1 caf\xE9 na\xEFve",
                               "\xC0\x80 overlong, \xE0\x80\x80 overlong, \xED\xA0\x80 surrogate",
                               "\xF4\x90\x80\x80 past U+10FFFF, \xF5 \xFF \x80 \xBF",
                               "cut \xE2\x82",
                               "cut \xF0\x9F\x98",
                               "\xE2\x82\x41 broken by a letter",
                               "\xF0\x9F\x98\xC3\xA9 broken by a sequence",
                               "\xC3"};
  for (const std::string& s : cases) EXPECT_EQ(ourString(s), libraryString(s)) << s;

  std::mt19937 random(17);
  for (int i = 0; i < 200000; ++i) {
    std::string s(random() % 12, ' ');
    for (char& c : s) {  // mostly bytes of multi-byte sequences, some ASCII and controls
      const unsigned r = random() % 10;
      c = static_cast<char>(r < 2 ? random() % 0x80 : 0x80 + random() % 0x80);
    }
    ASSERT_EQ(ourString(s), libraryString(s)) << i;
  }
}

// A document written member by member has the library's layout of the same document.
TEST(JsonWriter, LayoutOfTheLibrarysDumpWithOneBlankALevel) {
  std::ostringstream text;
  {
    JsonOut out(text);
    out.object([&] {
      out.member("schema", "s/1");
      out.object("empty", [] {});
      out.array("none", [] {});
      out.list("ci95", {0.25, NAN});
      out.list("names", std::vector<std::string>{"a", "b"});
      out.member("count", std::size_t{3});
      out.member("signed", -4);
      out.member("seed", std::uint64_t{18446744073709551615u});
      out.member("flag", false);
      out.member("missing", std::optional<double>());
      out.member("null", nullptr);
      out.array("rows", [&] {
        out.object([&] { out.member("x", 1.0); });
        out.array([&] { out.value(2); });
        out.array([] {});
      });
      out.matrix("empty matrix", 0, 3, [](Eigen::Index, Eigen::Index) { return 0.0; });
      out.matrix("no columns", 2, 0, [](Eigen::Index, Eigen::Index) { return 0.0; });
      out.matrix("m", Eigen::MatrixXd{{1, NAN}, {-0.5, 1e-7}});
    });
  }
  const Json j = Json::parse(text.str());
  EXPECT_EQ(text.str(), j.dump(1));
  EXPECT_TRUE(j["ci95"][1].is_null());
  EXPECT_EQ(j["seed"].get<std::uint64_t>(), 18446744073709551615u);
  EXPECT_EQ(j["no columns"].dump(), "[[],[]]");
}

// Large matrices are formatted a block of rows at a time by helper threads; the text is
// that of the writer's own thread, in the rows' order, however the blocks fall, and
// whatever the helpers' memory of numbers already written holds: columns of distinct
// values, of a few values each (as z-scores are) and of texts too long to be kept.
TEST(JsonWriter, MatricesFormattedByHelpersInTheRowsOrder) {
  const Eigen::Index rows = 1303, cols = 257;  // over the size the helpers take on
  auto value = [](Eigen::Index i, Eigen::Index j) {
    if ((i * 7 + j) % 101 == 0) return double(NAN);
    switch (j % 3) {
      case 0:
        return std::sin(double(i * cols + j)) * 1000;
      case 1:
        return (double(i % 10) - 0.3 * double(j)) / (1.7 + double(j));
      default:
        return -1.2345678901234567e-300 * double(1 + i % 5);
    }
  };
  Eigen::MatrixXd m(rows, cols);
  for (Eigen::Index i = 0; i < rows; ++i)
    for (Eigen::Index j = 0; j < cols; ++j) m(i, j) = value(i, j);
  std::string expected;
  // Rows in blocks as the writer chooses, of one row, of 37 rows; the columns gathered.
  for (Eigen::Index blockRows :
       {Eigen::Index(0), Eigen::Index(1), Eigen::Index(37), Eigen::Index(-1)}) {
    std::ostringstream text;
    {
      JsonOut out(text);
      out.object([&] {
        out.member("before", 1);
        if (blockRows >= 0)
          out.matrixRows("m", rows, cols, blockRows,
                         [&m](Eigen::Index first, Eigen::Index count, double* to) {
                           for (Eigen::Index i = first; i < first + count; ++i)
                             for (Eigen::Index j = 0; j < m.cols(); ++j) *to++ = m(i, j);
                         });
        else
          out.matrixByColumns(
              "m", rows, cols,
              [&m](Eigen::Index j, Eigen::Index first, Eigen::Index count, double* to) {
                std::copy_n(m.col(j).data() + first, count, to);
              });
        out.member("after", 2);
      });
    }
    if (expected.empty()) {
      // Read back by a strict parser, and the text as one thread lays it out.
      const Json doc = Json::parse(text.str());
      ASSERT_EQ(doc["m"].size(), std::size_t(rows));
      for (Eigen::Index i = 0; i < rows; i += 100)
        for (Eigen::Index j = 0; j < cols; ++j) {
          const Json& x = doc["m"][std::size_t(i)][std::size_t(j)];
          if (std::isnan(m(i, j)))
            EXPECT_TRUE(x.is_null());
          else
            EXPECT_EQ(x.get<double>(), m(i, j));
        }
      expected = "{\n \"before\": 1,\n \"m\": [";
      for (Eigen::Index i = 0; i < rows; ++i) {
        expected += i ? ",\n  [" : "\n  [";
        for (Eigen::Index j = 0; j < cols; ++j) {
          expected += j ? ",\n   " : "\n   ";
          appendNumber(expected, m(i, j));
        }
        expected += "\n  ]";
      }
      expected += "\n ],\n \"after\": 2\n}";
    }
    EXPECT_EQ(text.str(), expected) << blockRows;
  }

  // One writer for several large matrices, as a results file has: what the helpers kept
  // from the first (their texts, their numbers' texts) changes nothing in the second.
  std::ostringstream text;
  {
    JsonOut out(text);
    out.object([&] {
      out.matrixRows("half", rows / 2, cols, 0,
                     [&m](Eigen::Index first, Eigen::Index count, double* to) {
                       for (Eigen::Index i = first; i < first + count; ++i)
                         for (Eigen::Index j = 0; j < m.cols(); ++j) *to++ = -m(i, j);
                     });
      out.member("before", 1);
      out.matrixRows("m", rows, cols, 37, [&m](Eigen::Index first, Eigen::Index count, double* to) {
        for (Eigen::Index i = first; i < first + count; ++i)
          for (Eigen::Index j = 0; j < m.cols(); ++j) *to++ = m(i, j);
      });
      out.member("after", 2);
    });
  }
  const std::string both = text.str();
  const std::size_t from = both.find("\n \"before\"");
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ("{" + both.substr(from), expected);
  const Json doc = Json::parse(both);
  ASSERT_EQ(doc["half"].size(), std::size_t(rows / 2));
  EXPECT_EQ(doc["half"][7][5].get<double>(), -m(7, 5));
}

// A block that cannot be made stops the writing with its fault; no helper is left waiting.
TEST(JsonWriter, FaultInABlockReachesTheWriter) {
  std::ostringstream text;
  JsonOut out(text);
  out.beginObject();
  EXPECT_THROW(out.matrixRows("m", 4000, 100, 10,
                              [](Eigen::Index first, Eigen::Index count, double* to) {
                                if (first >= 1500) throw std::runtime_error("no memory");
                                std::fill(to, to + count * 100, 1.0);
                              }),
               std::runtime_error);
}

}  // namespace
}  // namespace scorva::displays
