/*
 * Finds queues by name and sends raw bytes either to a device or to the spooler, with the form of
 * the name deciding which. Lookups swallow spooler failures, while write lets them through to the
 * caller.
 */
#include "features/printing/services/spooler/windows_raw_printer.h"

#include <QtCore/QRegularExpression>

#include <exception>
#include <utility>

namespace vel {

WindowsRawPrinter::WindowsRawPrinter(std::shared_ptr<PrintSpooler> spooler) : spooler_(std::move(spooler)) {}

bool WindowsRawPrinter::isDevicePath(const QString& name) {
  // The anchors make this exact: "com3" is a device, "COM3:" and "COM1234" are not.
  static const QRegularExpression comPort(QStringLiteral("^COM\\d{1,3}$"), QRegularExpression::CaseInsensitiveOption);
  return name.startsWith(QLatin1String("\\\\?\\")) || comPort.match(name).hasMatch();
}

bool WindowsRawPrinter::isCups(const QString& name) { return name.startsWith(QLatin1String("cups:")); }

WindowsPrinterInfo WindowsRawPrinter::pseudoEntry(const QString& name) {
  WindowsPrinterInfo info;
  info.name = name;
  info.port = name;
  return info;
}

QList<WindowsPrinterInfo> WindowsRawPrinter::list() const {
  // Listing never fails: a spooler that cannot be asked has no queues.
  try {
    return spooler_->list();
  } catch (...) {
    return {};
  }
}

std::optional<WindowsPrinterInfo> WindowsRawPrinter::find(const QString& name) const {
  // Answered without asking the spooler, so a result here does not prove that the device exists.
  if (isDevicePath(name) || isCups(name))
    return pseudoEntry(name);
  const QString wanted = name.toLower();
  for (const WindowsPrinterInfo& info : list()) {
    if (info.name.toLower() == wanted)
      return info;
  }
  // A shared queue need not be among the installed ones, so it is tried by opening it.
  if (name.startsWith(QLatin1String("\\\\"))) {
    bool opens = false;
    try {
      opens = spooler_->canOpen(name);
    } catch (...) {
      opens = false;
    }
    if (opens)
      return pseudoEntry(name);
  }
  return std::nullopt;
}

void WindowsRawPrinter::write(const QString& name, const QByteArray& bytes, const QString& job) const {
  if (isDevicePath(name))
    spooler_->writeDevice(name, bytes);
  else
    spooler_->writeRaw(name, bytes, job);
}

}  // namespace vel
