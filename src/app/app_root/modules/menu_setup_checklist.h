#pragma once
// The setup checklist card's view of the running till: the main state's
// menu, the printer service's configured printer, the system's alert
// permission, the hardware hub page and quick add.
#include <memory>

namespace vel {

class AppProviders;
class AppRouter;
class NotificationsModule;
class PrintingModule;
class SetupChecklist;
class SetupChecklistCardPorts;

// Made over the till's holders, router, checklist and modules, which
// outlive it.
std::unique_ptr<SetupChecklistCardPorts> makeTillSetupChecklist(AppProviders& providers, AppRouter& router,
                                                               PrintingModule& printing,
                                                               NotificationsModule& notifications,
                                                               SetupChecklist& checklist);

}  // namespace vel
