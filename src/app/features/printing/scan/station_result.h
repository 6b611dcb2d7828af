#pragma once
// The outcome of one print-station action: saving, removing, publishing,
// the sample print and a typed address.
#include <QtCore/QString>

namespace vel {

enum class StationResult {
  saved,
  savedLocalOnly,
  denied,
  tooMany,
  offline,
  failed,
  printed,
  printFailed,
  needPaper,
  removed,
  invalidManual,
};

QString stationResultName(StationResult r);

}  // namespace vel
