// SPDX-License-Identifier: GPL-3.0-or-later
// The gate before the summary and before a save: the first missing or malformed entry of
// the Input Parameters page, in a fixed order.
#include "app/AppContext.h"
#include "app/NumericText.h"
#include "app/Translate.h"
#include "params/ParamRules.h"

namespace tabrix {

// The checks stop at the first failure, so the message always names the earliest problem in this
// order.
std::optional<std::string> firstValidationFailure(const MainForm& form) {
  auto numeric = [](const PageField* field) { return isNumeric(field->text()); };

  // Only the first five values of each scale are required, matching the smallest count allowed.
  for (int i = 0; i < 5; ++i) {
    if (!numeric(form.in.values[i]))
      return translate("Params", "Input scale values must be delimited");
  }
  for (int i = 0; i < 5; ++i) {
    if (!numeric(form.out.values[i]))
      return translate("Params", "Output scale values must be delimited");
  }
  if (form.in.mis.text().empty())
    return translate("Params", "Missing Value for the input scale must be specified");
  if (form.out.mis.text().empty())
    return translate("Params", "Missing Value for the output scale must be specified");

  // The count is read from the output scale's box, which the editing rules keep equal to the
  // input's. It is checked only for range, so 7.5 passes.
  auto count = numericValue(form.out.res.text());
  if (!count) return translate("Params", "# of responses must contain an integer value");
  if (*count < 5 || *count > 10)
    return translate("Params", "# of responses must be within the range of 5 - 10");

  auto conditions = numericValue(form.conditions.text());
  if (!conditions) return translate("Params", "# of Conditions must be specified");
  // With 3 conditions, c = 1, 2 and 3 are checked and c = 4 stops because 3 > 3 is false. With 0
  // or less, condition 1 is still checked.
  for (int c = 1; c <= 5; ++c) {
    // Condition 1 is always required; condition c > 1 only when the count, as a double,
    // is strictly above c - 1 (so 2.5 requires three).
    if (c > 1 && !(*conditions > c - 1)) break;
    const std::string n = std::to_string(c);
    const ConditionFields& row = form.con[c - 1];
    if (row.name.text().empty())
      return fillIn(translate("Params", "Condition %1 name must be specified"), {n});
    if (!numeric(&row.from))
      return fillIn(translate("Params", "Condition %1 From must be specified"), {n});
    if (!numeric(&row.to))
      return fillIn(translate("Params", "Condition %1 To must be specified"), {n});
  }

  // The removal fields are only checked for being non-empty; their number form is left to the
  // editing rules.
  if (form.rem1.text().empty())
    return translate("Params", "# missing to remove observer must be specified");
  if (form.rem2.text().empty())
    return translate("Params", "# missing to remove stimulus must be specified");
  if (form.rem3.text().empty())
    return translate("Params", "Poor correlation with group must be specified");
  if (form.rem4.text().empty())
    return translate("Params", "Poor range of ratings must be specified");
  return std::nullopt;
}

// The same text is shown in the error box and carried in the Refused outcome.
Outcome validateParameters(AppContext& app) {
  auto failure = firstValidationFailure(app.frmMain);
  if (!failure) return Outcome::done();
  app.paramError(*failure);
  return Outcome::refused(*failure);
}

}  // namespace tabrix
