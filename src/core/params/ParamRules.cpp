#include "params/ParamRules.h"

#include "app/MainLogic.h"

namespace tabrix {

void attachParamRules(MainLogic&) {}
std::optional<std::string> firstValidationFailure(const FieldRegistry&) { return std::nullopt; }
bool ValidateParameters(MainLogic&) { return true; }
void ResetParameters(MainLogic&) {}
void LoadExample(MainLogic&) {}
bool GetParameters(MainLogic&) { return true; }
bool PutParameters(MainLogic&) { return true; }
FieldRegistry& pcaDialog(MainLogic& app) {
  if (!app.frmPCA) {
    app.frmPCA = std::make_unique<FieldRegistry>("frmPCA", "PCA Options");
    buildPcaFields(*app.frmPCA);
  }
  return *app.frmPCA;
}
void showPcaDialog(MainLogic&) {}
void closePcaDialog(MainLogic&) {}

}  // namespace tabrix
