#pragma once
// Device setup in the running till: the printer scan over the platform's
// scan scope, the peripheral status over the device tests and heartbeat,
// publishing printer profiles to the branch with the queue that retries
// them, the branch's paired displays, and the connect-device wizard (QML:
// ConnectDevices).
#include <memory>

namespace vel {

class ConnectDeviceHost;
class ConnectDevicePorts;
class DevicePublishQueue;
class LivePeripheralStatus;
class PrinterDiagnosisService;
class PrinterDiscoveryService;
class PrinterScanEngine;
class PrinterSettingsPublisher;
class PrintingModule;
class StoreDisplayService;
class TillCore;

class PrintingDevices {
 public:
  PrintingDevices(TillCore& core, PrintingModule& printing);
  ~PrintingDevices();

  std::shared_ptr<PrinterScanEngine> scanEngine() const { return scanEngine_; }
  LivePeripheralStatus& peripherals() { return *peripherals_; }
  PrinterSettingsPublisher& publisher() { return *publisher_; }
  DevicePublishQueue& publishQueue() { return *publishQueue_; }
  ConnectDeviceHost& connectDevices() { return *host_; }
  StoreDisplayService& displays() { return *displays_; }
  // The older printer finder and the diagnosis of a saved printer over it.
  PrinterDiscoveryService& discovery() { return *discovery_; }
  PrinterDiagnosisService& diagnosis() { return *diagnosis_; }

 private:
  std::shared_ptr<PrinterScanEngine> scanEngine_;
  std::unique_ptr<LivePeripheralStatus> peripherals_;
  std::unique_ptr<PrinterSettingsPublisher> publisher_;
  std::unique_ptr<DevicePublishQueue> publishQueue_;
  std::unique_ptr<StoreDisplayService> displays_;
  std::unique_ptr<PrinterDiscoveryService> discovery_;
  std::unique_ptr<PrinterDiagnosisService> diagnosis_;
  std::unique_ptr<ConnectDevicePorts> ports_;
  std::unique_ptr<ConnectDeviceHost> host_;
};

}  // namespace vel
