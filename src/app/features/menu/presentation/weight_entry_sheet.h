#pragma once
// Opens the weight entry sheet (WeightEntrySheet.qml over a
// WeightEntryModel) from the bottom of the context's window; done gets the
// confirmed weight in kilograms, or none when the sheet was dismissed. The
// recent weights are those `prefs` keeps.
#include <functional>
#include <optional>

#include "core/money/decimal.h"
#include "features/menu/presentation/weight_entry_model.h"

class QQuickItem;

namespace vel {

struct WeightEntrySheet {
  // False when there is no window to show it in (done then gets none).
  static bool show(QQuickItem* context, CacheHelper& prefs, WeightSheetInput input, ScaleService* scale,
                   std::function<void(std::optional<Decimal>)> done);
};

}  // namespace vel
