#include "core/scanner/hid_barcode_scanner.h"

#include "core/time/clock.h"

namespace vel {

void HidBarcodeScanner::setCapture(bool on)
{
  if (on == capture_) return;
  capture_ = on;
  reset();
}

void HidBarcodeScanner::reset()
{
  buffer_.clear();
  length_ = 0;
}

bool HidBarcodeScanner::feedKey(int key, const QString& text)
{
  if (!capture_) return false;
  const qint64 now = Clock::nowMs();
  const bool inBurst = length_ > 0 && now - lastKeyMs_ <= kBurstGapMs;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const bool ends = inBurst && length_ >= kMinLength;
    const QString code = buffer_;
    const bool tooLong = length_ > kMaxLength;
    reset();
    if (!ends) return false;
    if (tooLong) emit rejected(code);
    else emit scanned(code);
    return true;
  }
  if (text.isEmpty() || !text[0].isPrint()) {
    // Shift and the like carry no text and do not break a burst.
    if (text.isEmpty()) return false;
    if (text[0] != QChar(0x1D)) {
      reset();
      return false;
    }
  }
  if (!inBurst) reset();
  if (length_ < kMaxLength + 1) buffer_ += text;
  length_ += int(text.size());
  lastKeyMs_ = now;
  return false;
}

ScanCaptureOff::ScanCaptureOff(HidBarcodeScanner* scanner) : scanner_(scanner)
{
  if (!scanner_) return;
  was_ = scanner_->capture();
  scanner_->setCapture(false);
}

ScanCaptureOff::~ScanCaptureOff()
{
  if (scanner_) scanner_->setCapture(was_);
}

HidScanListener::HidScanListener(HidBarcodeScanner* scanner, std::function<void(const QString&)> onScan,
                                 std::function<void(const QString&)> onReject, QObject* parent)
    : QObject(parent), scanner_(scanner)
{
  if (!scanner_) return;
  connect(scanner_, &HidBarcodeScanner::scanned, this, [onScan](const QString& code) { onScan(code); });
  connect(scanner_, &HidBarcodeScanner::rejected, this, [onReject](const QString& start) { onReject(start); });
}

}  // namespace vel
