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
class PeripheralStatusService;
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
  PeripheralStatusService& peripherals() { return *peripherals_; }
  PrinterSettingsPublisher& publisher() { return *publisher_; }
  DevicePublishQueue& publishQueue() { return *publishQueue_; }
  ConnectDeviceHost& connectDevices() { return *host_; }
  StoreDisplayService& displays() { return *displays_; }

 private:
  std::shared_ptr<PrinterScanEngine> scanEngine_;
  std::unique_ptr<PeripheralStatusService> peripherals_;
  std::unique_ptr<PrinterSettingsPublisher> publisher_;
  std::unique_ptr<DevicePublishQueue> publishQueue_;
  std::unique_ptr<StoreDisplayService> displays_;
  std::unique_ptr<ConnectDevicePorts> ports_;
  std::unique_ptr<ConnectDeviceHost> host_;
};

}  // namespace vel
