#pragma once
// The label printer driver as far as this build goes: a TSPL printer on the
// network, its status byte, which command language it answers in, and a
// test label. Bluetooth, Windows-queue and USB label printers, and label
// jobs from PDF pages, are not reached yet: a test label on them fails as
// "not connected".
#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

#include "features/printing/tools/hw_test_ports.h"

namespace vel {

struct TsplStatus {
  bool reachable = false;
  std::optional<TsplIssue> issue;
  bool operator==(const TsplStatus&) const = default;
};

class TsplLabelPrinter final : public TestLabelPrinter {
 public:
  static constexpr qint64 kConnectMs = 4'000;
  static constexpr qint64 kAskMs = 1'200;
  static constexpr qint64 kFlushMs = 3'000;
  static constexpr qint64 kWriteMs = 20'000;

  // The issue a status byte reports; none when the printer is ready.
  static std::optional<TsplIssue> issueOf(quint8 status);

  QCoro::Task<TsplStatus> status(PrinterProfile profile);
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) override;
  // Checks the status first (TsplStatusException for an issue), then prints
  // one label; a printer that cannot be reached throws PrinterException.
  QCoro::Task<void> testLabel(PrinterProfile profile, QString title) override;

  // The test label's page: the title, the printer's name and the test code.
  static QImage testLabelPage(const PrinterProfile& profile, const QString& title);
  // The whole stream of the test label.
  static QByteArray testLabelBytes(const PrinterProfile& profile, const QString& title);
};

}  // namespace vel
