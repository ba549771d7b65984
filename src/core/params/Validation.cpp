// The gate before the summary and before a save: the first missing or malformed entry of
// the Input Parameters page, in a fixed order.
#include "app/AppContext.h"
#include "app/NumericText.h"
#include "params/ParamFields.h"
#include "params/ParamRules.h"

namespace tabrix {

std::optional<std::string> firstValidationFailure(const FieldRegistry& f) {
  auto text = [&f](const std::string& name) -> const std::string& { return f[name].text(); };
  auto numeric = [&](const std::string& name) { return isNumeric(text(name)); };

  for (int i = 1; i <= 5; ++i) {
    if (!numeric(params::numbered("in", i))) return "Input scale values must be delimited";
  }
  for (int i = 1; i <= 5; ++i) {
    if (!numeric(params::numbered("out", i))) return "Output scale values must be delimited";
  }
  if (text("inmis").empty()) return "Missing Value for the input scale must be specified";
  if (text("outmis").empty()) return "Missing Value for the output scale must be specified";

  auto count = numericValue(text("outres"));
  if (!count) return "# of responses must contain an integer value";
  if (*count < 5 || *count > 10) return "# of responses must be within the range of 5 - 10";

  auto conditions = numericValue(text("conditions"));
  if (!conditions) return "# of Conditions must be specified";
  for (int c = 1; c <= 5; ++c) {
    // Condition 1 is always required; condition c > 1 only when the count, as a double,
    // is strictly above c - 1 (so 2.5 requires three).
    if (c > 1 && !(*conditions > c - 1)) break;
    const std::string n = std::to_string(c);
    if (text(params::conField(c, "name")).empty()) {
      return "Condition " + n + " name must be specified";
    }
    if (!numeric(params::conField(c, "from"))) return "Condition " + n + " From must be specified";
    if (!numeric(params::conField(c, "to"))) return "Condition " + n + " To must be specified";
  }

  if (text("rem1").empty()) return "# missing to remove observer must be specified";
  if (text("rem2").empty()) return "# missing to remove stimulus must be specified";
  if (text("rem3").empty()) return "Poor correlation with group must be specified";
  if (text("rem4").empty()) return "Poor range of ratings must be specified";
  return std::nullopt;
}

bool ValidateParameters(AppContext& app) {
  auto failure = firstValidationFailure(app.frmMain);
  if (!failure) return true;
  app.paramError(*failure);
  return false;
}

}  // namespace tabrix
