#include "features/printing/services/usb/android_usb_printer.h"

#include <QtCore/QStringList>

#include "core/async/async.h"
#include "core/time/clock.h"
#include "features/printing/models/printer_profile.h"

namespace vel {

namespace {

using UsbStep = std::shared_ptr<detail::SharedOutcome<bool>>;

// Ends an operation of the chain on every path out of it.
struct UsbChainExit {
  UsbStep step;
  ~UsbChainExit() {
    if (step && !step->done) {
      step->value = true;
      step->finish();
    }
  }
};

QCoro::Task<bool> usbSliceWritten(std::shared_ptr<UsbPrinterPort> port, QByteArray slice, qint64 timeoutMs) {
  co_await port->write(slice, timeoutMs);
  co_return true;
}

PrinterException usbDesktopRefusal() {
  return PrinterException(PrinterErrorCode::unsupportedPrinter, QStringLiteral("USB printers need an Android tablet."));
}

}  // namespace

QCoro::Task<void> DesktopUsbPrinterPort::open() {
  throw usbDesktopRefusal();
  co_return;
}

QCoro::Task<void> DesktopUsbPrinterPort::write(QByteArray, qint64) {
  throw usbDesktopRefusal();
  co_return;
}

AndroidUsbPrinter::AndroidUsbPrinter(std::shared_ptr<UsbPrinterPort> port)
    : port_(std::move(port)), idle_(std::make_unique<ClockTimer>()) {
  idle_->setSingleShot(true);
  QObject::connect(idle_.get(), &ClockTimer::timeout, idle_.get(), [this] { release(); });
}

AndroidUsbPrinter::~AndroidUsbPrinter() {
  *alive_ = false;
  idle_->stop();
  if (open_) port_->close();
}

std::optional<UsbPrinterKey> AndroidUsbPrinter::parseKey(const std::optional<QString>& text) {
  const QStringList parts = text.value_or(QString()).trimmed().split(QLatin1Char(':'));
  if (parts.size() < 3 || parts[0] != QStringLiteral("usb")) return std::nullopt;
  bool vendorOk = false;
  bool productOk = false;
  const int vendor = parts[1].toInt(&vendorOk, 16);
  const int product = parts[2].toInt(&productOk, 16);
  if (!vendorOk || !productOk) return std::nullopt;
  UsbPrinterKey key;
  key.vendorId = vendor;
  key.productId = product;
  key.serial = parts.mid(3).join(QLatin1Char(':'));
  return key;
}

QList<UsbPrinterInfo> AndroidUsbPrinter::list() {
  try {
    return port_->list();
  } catch (...) {
    return {};
  }
}

std::optional<UsbPrinterInfo> AndroidUsbPrinter::resolve(const QString& key) {
  const std::optional<UsbPrinterKey> parsed = parseKey(key);
  if (!parsed) return std::nullopt;
  QList<UsbPrinterInfo> kept;
  for (const UsbPrinterInfo& info : list()) {
    if (info.vendorId == parsed->vendorId && info.productId == parsed->productId) kept.append(info);
  }
  if (kept.isEmpty()) return std::nullopt;
  if (!parsed->serial.isEmpty()) {
    QList<UsbPrinterInfo> bySerial;
    for (const UsbPrinterInfo& info : kept)
      if (info.serial == parsed->serial) bySerial.append(info);
    if (bySerial.isEmpty()) return std::nullopt;
    return bySerial.first();
  }
  return kept.first();
}

QCoro::Task<UsbStep> AndroidUsbPrinter::enterChain() {
  UsbStep previous = tail_;
  UsbStep mine = std::make_shared<detail::SharedOutcome<bool>>();
  tail_ = mine;
  if (previous) co_await previous->wait();
  co_return mine;
}

QCoro::Task<void> AndroidUsbPrinter::openLocked() {
  if (open_) co_return;
  co_await port_->open();
  open_ = true;
}

void AndroidUsbPrinter::closeLocked() {
  idle_->stop();
  if (open_) {
    open_ = false;
    try {
      port_->close();
    } catch (...) {
    }
  }
}

void AndroidUsbPrinter::touch() {
  idle_->stop();
  idle_->start(kIdleReleaseMs);
}

QCoro::Task<void> AndroidUsbPrinter::connect() {
  UsbStep step = co_await enterChain();
  UsbChainExit exit{step};
  co_await openLocked();
}

QCoro::Task<void> AndroidUsbPrinter::write(QByteArray bytes, int chunkSize, qint64 timeoutMs) {
  UsbStep step = co_await enterChain();
  UsbChainExit exit{step};
  if (bytes.isEmpty()) co_return;
  co_await openLocked();
  const int slice = chunkSize > 0 ? chunkSize : kDefaultChunk;
  qsizetype written = 0;
  std::optional<QString> failure;
  for (qsizetype at = 0; at < bytes.size(); at += slice) {
    try {
      const QByteArray part = bytes.mid(at, slice);
      std::optional<bool> finished = co_await withTimeout(usbSliceWritten(port_, part, timeoutMs), timeoutMs);
      if (!finished) throw std::runtime_error("USB slice write timed out");
      written += part.size();
    } catch (const PrinterException& e) {
      failure = e.message();
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    } catch (...) {
      failure = QStringLiteral("USB slice write failed");
    }
    if (failure) break;
  }
  if (failure) {
    closeLocked();
    throw PrinterException(written > 0 ? PrinterErrorCode::partialWrite : PrinterErrorCode::printFailed,
                           QStringLiteral("USB printer write failed."), failure);
  }
  touch();
}

QCoro::Task<void> AndroidUsbPrinter::release() {
  UsbStep step = co_await enterChain();
  UsbChainExit exit{step};
  closeLocked();
}

}  // namespace vel
