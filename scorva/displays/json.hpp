// SPDX-License-Identifier: GPL-3.0-or-later
// What the displays' results-file writers share: the JSON value type, numbers that are
// null when missing, matrices, and the writer of one display's entry member by member.
#pragma once

#include "analysis.hpp"
#include "control.hpp"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace scorva::displays {

using Json = nlohmann::ordered_json;

// A value that is not finite is missing: null, never a number that could be read as one.
inline Json number(double v) {
  return std::isfinite(v) ? Json(v) : Json(nullptr);
}

// The indices as numbers counted from 1.
Json numbers(const std::vector<int>& indices);

// rows x cols of value(i, j), row-major.
template <class F>
Json matrix(Eigen::Index rows, Eigen::Index cols, F&& value) {
  Json m = Json::array();
  for (Eigen::Index i = 0; i < rows; ++i) {
    Json row = Json::array();
    for (Eigen::Index j = 0; j < cols; ++j) row.push_back(number(value(i, j)));
    m.push_back(std::move(row));
  }
  return m;
}

Json matrix(const Eigen::MatrixXd& m);

// [{"stimulus": n, "name": text}, ...] for the given stimuli.
Json stimuliOf(const Control& c, const std::vector<int>& stim);

Json measureNames();

// The results file's text in the layout of a whole document's dump (one blank a level).
class JsonOut {
 public:
  explicit JsonOut(std::ostream& out);
  void put(const Json& value, unsigned indent);
  void blanks(unsigned n);
  std::ostream& stream() { return out_; }

 private:
  std::ostream& out_;
  nlohmann::detail::serializer<Json> serializer_;
};

// One display's entry, an object two levels in, written a member at a time as a dump of
// the whole object would write it, so that only one member is held at once.
class JsonEntry {
 public:
  explicit JsonEntry(JsonOut& out) : out_(out) {}
  void member(const std::string& key, const Json& value);
  // Starts a member whose value the caller writes itself, at indent 3.
  JsonOut& openMember(const std::string& key);
  void close();

 private:
  JsonOut& out_;
  bool any_ = false;
};

}  // namespace scorva::displays
