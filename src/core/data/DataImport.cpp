#include "data/DataImport.h"

#include "app/MainLogic.h"

namespace tabrix {

ImportResult parseDataFile(std::string_view, bool, const std::string&, const std::string&,
                           ParsedData&) {
  return {false, "not built yet"};
}
ImportResult LoadDataFile(MainLogic&, const std::string&) { return {false, "not built yet"}; }

}  // namespace tabrix
