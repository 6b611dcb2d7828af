#pragma once
// USB receipt printers plugged into a tablet: the key that names one, and
// opening, writing in slices and releasing it after a quiet spell, all one
// at a time. The port itself is the platform's (UsbPrinterPort); the desktop
// build lists no USB printer and cannot open one, as a USB printer on a PC
// is reached through its system print queue.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace vel {

class ClockTimer;
namespace detail {
template <typename T>
struct SharedOutcome;
}

struct UsbPrinterKey {
  int vendorId = 0;
  int productId = 0;
  QString serial;  // may be empty; may hold colons
  bool operator==(const UsbPrinterKey&) const = default;
};

struct UsbPrinterInfo {
  int vendorId = 0;
  int productId = 0;
  QString serial;
  bool operator==(const UsbPrinterInfo&) const = default;
};

// The platform's USB printers. Every call may throw PrinterException.
class UsbPrinterPort {
 public:
  virtual ~UsbPrinterPort() = default;
  virtual QList<UsbPrinterInfo> list() = 0;
  virtual QCoro::Task<void> open() = 0;
  // One slice; throws on failure or when `timeoutMs` ran out.
  virtual QCoro::Task<void> write(QByteArray slice, qint64 timeoutMs) = 0;
  virtual void close() = 0;
};

// The desktop build: nothing listed, nothing opens.
class DesktopUsbPrinterPort final : public UsbPrinterPort {
 public:
  QList<UsbPrinterInfo> list() override { return {}; }
  QCoro::Task<void> open() override;
  QCoro::Task<void> write(QByteArray slice, qint64 timeoutMs) override;
  void close() override {}
};

class AndroidUsbPrinter {
 public:
  static constexpr qint64 kIdleReleaseMs = 90'000;
  static constexpr int kDefaultChunk = 4096;

  explicit AndroidUsbPrinter(std::shared_ptr<UsbPrinterPort> port);
  ~AndroidUsbPrinter();
  AndroidUsbPrinter(const AndroidUsbPrinter&) = delete;
  AndroidUsbPrinter& operator=(const AndroidUsbPrinter&) = delete;

  // "usb:" vendor hex ":" product hex, then optionally ":" and the serial.
  static std::optional<UsbPrinterKey> parseKey(const std::optional<QString>& text);

  QList<UsbPrinterInfo> list();
  std::optional<UsbPrinterInfo> resolve(const QString& key);
  bool isAttached(const QString& key) { return resolve(key).has_value(); }

  QCoro::Task<void> connect();
  // Fails with printFailed when no slice got through, partialWrite after one.
  QCoro::Task<void> write(QByteArray bytes, int chunkSize = kDefaultChunk, qint64 timeoutMs = 20'000);
  QCoro::Task<void> release();

  bool isOpen() const { return open_; }

 private:
  // Waits for every operation asked before this one; the caller finishes the
  // outcome it is handed, success or failure.
  QCoro::Task<std::shared_ptr<detail::SharedOutcome<bool>>> enterChain();
  QCoro::Task<void> openLocked();
  void closeLocked();
  void touch();

  std::shared_ptr<UsbPrinterPort> port_;
  std::shared_ptr<detail::SharedOutcome<bool>> tail_;
  std::unique_ptr<ClockTimer> idle_;
  bool open_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
