// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/json.hpp"

#include "displays/text.hpp"

namespace scorva::displays {

Json numbers(const std::vector<int>& indices) {
  Json a = Json::array();
  for (int i : indices) a.push_back(i + 1);
  return a;
}

Json matrix(const Eigen::MatrixXd& m) {
  return matrix(m.rows(), m.cols(), [&m](Eigen::Index i, Eigen::Index j) { return m(i, j); });
}

Json stimuliOf(const Control& c, const std::vector<int>& stim) {
  Json s = Json::array();
  for (int i : stim) s.push_back({{"stimulus", i + 1}, {"name", stimulusName(c, i)}});
  return s;
}

Json measureNames() {
  return Json(std::vector<std::string>(kMeasureNames, kMeasureNames + MeasureCount));
}

JsonOut::JsonOut(std::ostream& out)
    : out_(out),
      serializer_(nlohmann::detail::output_adapter<char>(out), ' ',
                  Json::error_handler_t::replace) {}

void JsonOut::put(const Json& value, unsigned indent) {
  serializer_.dump(value, true, false, 1, indent);
}

void JsonOut::blanks(unsigned n) {
  for (unsigned i = 0; i < n; ++i) out_.put(' ');
}

JsonOut& JsonEntry::openMember(const std::string& key) {
  out_.stream() << (any_ ? ",\n" : "{\n");
  any_ = true;
  out_.blanks(3);
  out_.put(Json(key), 3);
  out_.stream() << ": ";
  return out_;
}

void JsonEntry::member(const std::string& key, const Json& value) {
  openMember(key).put(value, 3);
}

void JsonEntry::close() {
  if (!any_) {
    out_.stream() << "{}";
    return;
  }
  out_.stream() << '\n';
  out_.blanks(2);
  out_.stream() << '}';
}

}  // namespace scorva::displays
