#pragma once
// The devices hub in the running till (QML: DevicesHubPorts): the device
// approval client, and the till's side of what the hub asks: the printing
// module's registry, tests, diagnosis and wizard, the settings' manager PIN,
// the card terminal's setting and panel, the router and the till's dialogs
// and notices; and a printer drawer's:
// the diagnosis, the label driver, the saved profiles, the receipt copies,
// the ledger and the pending prints.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/printing/presentation/devices_hub_ports.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class CardTerminalModule;
class DeviceApprovalService;
class LabelsModule;
class PrinterDrawerPorts;
class PrintingModule;
class SettingsModule;

class DevicesHubModule final : public TillModule {
 public:
  DevicesHubModule(TillCore& core, PrintingModule& printing, LabelsModule& labels, SettingsModule& settings,
                   CardTerminalModule& cardTerminal);
  ~DevicesHubModule() override;

  DeviceApprovalService& approvals() { return *approvals_; }
  DevicesHubPorts& ports() { return *ports_; }

 private:
  std::unique_ptr<DeviceApprovalService> approvals_;
  std::unique_ptr<PrinterDrawerPorts> drawerPorts_;
  std::unique_ptr<DevicesHubPorts> ports_;
};

struct DevicesHubPortsForeign {
  Q_GADGET
  QML_FOREIGN(vel::DevicesHubPorts)
  QML_NAMED_ELEMENT(DevicesHubPorts)
  QML_SINGLETON
 public:
  static DevicesHubPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<DevicesHubPorts>(engine); }
};

}  // namespace vel
