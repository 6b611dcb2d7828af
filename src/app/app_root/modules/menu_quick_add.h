#pragma once
// The empty menu's and quick add's view of the running till: the cached
// cashier's "product_create" permission, the main state's categories and
// catalog reloads, the web dashboard's address and the browser, and the
// first-run setup checklist.
#include <memory>

#include "features/menu/presentation/quick_add_ports.h"

namespace vel {

class AppProviders;
class SetupChecklist;

// `checklist` is the root's; a quick add that outlives it activates nothing.
std::unique_ptr<QuickAddPorts> makeTillQuickAdd(AppProviders& providers, SetupChecklist& checklist);

}  // namespace vel
