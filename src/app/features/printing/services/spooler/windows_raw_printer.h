#pragma once
// The lowest layer of printing to the system's queues: lists them, finds one
// by name and writes one complete raw stream (ESC/POS or TSPL, already built
// by the caller) as one document, or straight to a COM port or device path.
// It keeps no state; every call blocks, so the till reaches write() only
// through the router's worker (WindowsPrintRouter::writeRawAsync).
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "features/printing/services/spooler/print_spooler.h"
#include "features/printing/services/spooler/windows_printer_info.h"

namespace vel {

class WindowsRawPrinter {
 public:
  explicit WindowsRawPrinter(std::shared_ptr<PrintSpooler> spooler);

  // Every queue in the system's order; never fails (empty on any failure).
  QList<WindowsPrinterInfo> list() const;
  // The queue of that name (letter case aside, blanks kept), an entry made
  // up for a device path, a "cups:" name or a shared queue that opens, or none.
  std::optional<WindowsPrinterInfo> find(const QString& name) const;
  // Sends all bytes as one document named `job`; throws PrintSpoolerError.
  void write(const QString& name, const QByteArray& bytes, const QString& job) const;

  // "\\?\..." or COM1..COM999 (any case): written to the device, never spooled.
  static bool isDevicePath(const QString& name);
  static bool isCups(const QString& name);
  // What find() makes up for a name that is not an installed queue.
  static WindowsPrinterInfo pseudoEntry(const QString& name);

  const std::shared_ptr<PrintSpooler>& spooler() const { return spooler_; }

 private:
  std::shared_ptr<PrintSpooler> spooler_;
};

}  // namespace vel
