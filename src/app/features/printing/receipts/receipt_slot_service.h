#pragma once
// Puts a network receipt printer back into its saved profile after the
// shop's router gave it a new address: the devices hub finds the printer
// again and hands the finding and the saved profile here. A finding of the
// same model (by a loose match of the model names) moves the profile to the
// new host and port, in the saved list and, when it is the active printer,
// on the printer service.
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "features/printing/models/printer_profile.h"
#include "features/printing/tools/discovered_printer.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;

class ReceiptSlotService {
 public:
  static constexpr int kMinModelChars = 4;

  explicit ReceiptSlotService(std::shared_ptr<BluetoothPosPrinterService> printer) : printer_(std::move(printer)) {}

  // The updated profile, or none when nothing matched or nothing changed.
  QCoro::Task<std::optional<PrinterProfile>> refind(DiscoveredPrinter found, PrinterProfile saved);

  // Lower case, only a–z and 0–9.
  static QString normalisedModel(const QString& model);
  // Both at least kMinModelChars long once normalised, and one holds the other.
  static bool sameModel(const QString& discovered, const QString& saved);

 private:
  std::shared_ptr<BluetoothPosPrinterService> printer_;
};

}  // namespace vel
