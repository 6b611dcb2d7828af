#pragma once
// The setup checklist card's view of the running till: the main state's
// menu, the printer service's configured printer, the system's alert
// permission, the hardware hub page and quick add.
#include <functional>
#include <memory>

namespace vel {

class AppProviders;
class AppRouter;
class BluetoothPosPrinterService;
class SetupChecklist;
class SetupChecklistCardTill;

// Made over the root's holders, router and checklist, which outlive it;
// `printers` gives the root's printer service of the moment.
std::unique_ptr<SetupChecklistCardTill> makeTillSetupChecklist(
    AppProviders& providers, AppRouter& router, std::function<std::shared_ptr<BluetoothPosPrinterService>()> printers,
    SetupChecklist& checklist);

}  // namespace vel
