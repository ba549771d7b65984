// SPDX-License-Identifier: GPL-3.0-or-later
// The gate before the summary and before a save: the first missing or malformed entry of
// the Input Parameters page, in a fixed order.
#include "app/AppContext.h"
#include "app/NumericText.h"
#include "params/ParamRules.h"

namespace tabrix {

std::optional<std::string> firstValidationFailure(const MainForm& form) {
  auto numeric = [](const PageField* field) { return isNumeric(field->text()); };

  for (int i = 0; i < 5; ++i) {
    if (!numeric(form.in.values[i])) return "Input scale values must be delimited";
  }
  for (int i = 0; i < 5; ++i) {
    if (!numeric(form.out.values[i])) return "Output scale values must be delimited";
  }
  if (form.in.mis.text().empty()) return "Missing Value for the input scale must be specified";
  if (form.out.mis.text().empty()) return "Missing Value for the output scale must be specified";

  auto count = numericValue(form.out.res.text());
  if (!count) return "# of responses must contain an integer value";
  if (*count < 5 || *count > 10) return "# of responses must be within the range of 5 - 10";

  auto conditions = numericValue(form.conditions.text());
  if (!conditions) return "# of Conditions must be specified";
  for (int c = 1; c <= 5; ++c) {
    // Condition 1 is always required; condition c > 1 only when the count, as a double,
    // is strictly above c - 1 (so 2.5 requires three).
    if (c > 1 && !(*conditions > c - 1)) break;
    const std::string n = std::to_string(c);
    const ConditionFields& row = form.con[c - 1];
    if (row.name.text().empty()) return "Condition " + n + " name must be specified";
    if (!numeric(&row.from)) return "Condition " + n + " From must be specified";
    if (!numeric(&row.to)) return "Condition " + n + " To must be specified";
  }

  if (form.rem1.text().empty()) return "# missing to remove observer must be specified";
  if (form.rem2.text().empty()) return "# missing to remove stimulus must be specified";
  if (form.rem3.text().empty()) return "Poor correlation with group must be specified";
  if (form.rem4.text().empty()) return "Poor range of ratings must be specified";
  return std::nullopt;
}

Outcome validateParameters(AppContext& app) {
  auto failure = firstValidationFailure(app.frmMain);
  if (!failure) return Outcome::done();
  app.paramError(*failure);
  return Outcome::refused(*failure);
}

}  // namespace tabrix
