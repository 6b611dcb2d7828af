/*
 * Runs one scan at a time, with source_ as both the camera and the mark that the sheet is open.
 * Camera detections and typed text both go through onDetect(), and a code or a close both end in
 * end(), which answers with finished.
 */
#include "features/checkout/presentation/customer_qr_scanner.h"

#include "core/i18n/app_i18n.h"

namespace vel {

CustomerQrScanner::CustomerQrScanner(PayCustomerPorts& ports, QObject* parent) : QObject(parent), ports_(ports) {}

QString CustomerQrScanner::title() const { return translate(QStringLiteral("Scan customer's QR")); }
QString CustomerQrScanner::hint() const
{
  return translate(QStringLiteral("Point the camera at the customer's points/wallet QR."));
}

void CustomerQrScanner::open()
{
  if (source_) return;
  taken_ = false;
  source_ = ports_.newDetectionSource(this);
  connect(source_, &CodeDetectionSource::detected, this, &CustomerQrScanner::onDetect);
  emit openChanged();
}

void CustomerQrScanner::onDetect(const QStringList& codes)
{
  if (taken_ || !source_ || codes.isEmpty()) return;
  const QString code = codes.first().trimmed();
  if (code.isEmpty()) return;
  taken_ = true;
  end(code);
}

void CustomerQrScanner::submitTyped(const QString& text) { onDetect({text}); }

void CustomerQrScanner::close()
{
  if (!source_) return;
  end(std::nullopt);
}

void CustomerQrScanner::end(std::optional<QString> code)
{
  // The camera goes with the sheet.
  if (source_) source_->deleteLater();
  // Cleared before the signals, so a handler of finished already sees the sheet closed and may
  // open it again.
  source_ = nullptr;
  emit openChanged();
  emit finished(std::move(code));
}

}  // namespace vel
