#pragma once
// At sign-out the queued availability changes go with the account: the
// cashier is shown which were never sent, then the queue is emptied.
#include <QtCore/QString>

#include <vector>

#include "features/stop_list/data/stock_records.h"

namespace vel {

class CacheHelper;

// "Product 7: Stopped, Option 3: Available", in the UI language.
QString unsentChangesList(const std::vector<PendingOp>& ops);
// Shows the unsent changes (when there are any) as a global notice, then
// clears the queue in `prefs`. Returns the notice's text, empty when nothing
// was queued.
QString dropUnsentChangesAtSignOut(CacheHelper& prefs);

}  // namespace vel
