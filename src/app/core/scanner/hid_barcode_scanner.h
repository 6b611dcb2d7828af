#pragma once
// The keyboard-wedge scanner: a scanner that types its code as a fast burst
// of keys ended by Enter. Keys are fed in as the window receives them and
// still reach their target (a scanned code typed into a focused field is
// what the field would have got); the Enter that ends a burst is claimed,
// and the code is reported. A burst longer than the limit is rejected.
// With capture off (a dialog that takes a typed code or quantity) nothing
// is claimed or reported. Key timing is read on vel::Clock.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

namespace vel {

class HidBarcodeScanner : public QObject {
  Q_OBJECT

 public:
  // Keys of one burst follow each other within this many milliseconds.
  static constexpr qint64 kBurstGapMs = 50;
  static constexpr int kMinLength = 3;
  static constexpr int kMaxLength = 256;

  using QObject::QObject;

  bool capture() const { return capture_; }
  void setCapture(bool on);

  // One key press: its Qt key and text. True when the scanner claimed it
  // (only the Enter that ends a scan or a rejected burst).
  bool feedKey(int key, const QString& text);

 signals:
  void scanned(const QString& code);
  // A burst over kMaxLength characters: the start of it.
  void rejected(const QString& start);

 private:
  void reset();
  bool capture_ = true;
  QString buffer_;
  int length_ = 0;
  qint64 lastKeyMs_ = 0;
};

// Keeps capture off for its life and puts back what it was.
class ScanCaptureOff {
 public:
  explicit ScanCaptureOff(HidBarcodeScanner* scanner);
  ~ScanCaptureOff();
  ScanCaptureOff(const ScanCaptureOff&) = delete;
  ScanCaptureOff& operator=(const ScanCaptureOff&) = delete;

 private:
  QPointer<HidBarcodeScanner> scanner_;
  bool was_ = true;
};

// While alive, passes the scanner's scans and rejections to its actions.
class HidScanListener : public QObject {
  Q_OBJECT

 public:
  HidScanListener(HidBarcodeScanner* scanner, std::function<void(const QString&)> onScan,
                  std::function<void(const QString&)> onReject, QObject* parent = nullptr);
  HidBarcodeScanner* scanner() const { return scanner_; }

 private:
  QPointer<HidBarcodeScanner> scanner_;
};

}  // namespace vel
