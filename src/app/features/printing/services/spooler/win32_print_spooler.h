#pragma once
// The Windows print spooler as the till's spooler layer (Windows only): the
// Qt side of RawSpooler over the real Win32 calls.
#include <memory>

#include "features/printing/services/spooler/print_spooler.h"
#include "features/printing/services/spooler/win32_spooler_calls.h"

#ifdef _WIN32

namespace vel {

class Win32PrintSpooler final : public PrintSpooler {
 public:
  // The real calls by default; a test may pass its own table.
  explicit Win32PrintSpooler(std::shared_ptr<win32::SpoolerCalls> calls = {});

  QList<WindowsPrinterInfo> list() override;
  QString defaultName() override;
  bool canOpen(const QString& name) override;
  bool portExists(const QString& deviceName) override;
  void writeRaw(const QString& name, const QByteArray& bytes, const QString& job) override;
  void writeDevice(const QString& path, const QByteArray& bytes) override;
  // The sheets' pages rasterised at 300 dpi and drawn through the driver.
  bool printPdf(const QString& name, const QByteArray& pdf, const QString& job) override;

 private:
  std::shared_ptr<win32::SpoolerCalls> calls_;
};

}  // namespace vel

#endif
