#pragma once
// The keyboard-wedge scanner: a USB or Bluetooth scanner that "types" its
// code as a fast burst of keys ended by Enter or Tab. One application-wide
// key filter sees every key press before the focused control does, hands
// it to the burst detector (key timing on vel::Clock), swallows the keys of
// a scan and reports each finished scan once. A burst that ends as no scan
// (a cashier typing an amount fast) gets its swallowed keys back in its
// window, in order, before the key that ended it. The root makes one for
// the till's life; whoever shows a screen that takes scans starts it.
//
// With the Arabic layout active the system turns the scanner's US key
// positions into Arabic letters and digits: each key is read back by its
// physical key.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include "core/scanner/scan_burst_detector.h"

class QKeyEvent;
class QTimer;
class QWindow;

namespace vel {

// How the platform numbers its physical keys in QKeyEvent::nativeScanCode.
enum class ScanCodeSet { windowsSet1, x11Evdev };

class HidBarcodeScanner : public QObject {
  Q_OBJECT

 public:
  using Capture = std::function<void(const QString&)>;

  explicit HidBarcodeScanner(QObject* parent = nullptr);

  // The first call installs the key filter on the application; later calls
  // do nothing. It stays for the scanner's life.
  void start();
  bool started() const { return started_; }

  // While off, every key passes and nothing is detected: a dialog that needs
  // the keyboard to itself turns it off and puts back what it found.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // While a capture is set, finished scans go to it, at once, instead of to
  // `scans`. setCapture answers a handle; clearCapture clears only the
  // capture of that handle (a sheet opened on top may have replaced it).
  quint64 setCapture(Capture capture);
  void clearCapture(quint64 handle);
  bool hasCapture() const { return bool(capture_); }

  // One key event: true when it is swallowed. A key swallowed in `window`
  // is given back to that window when its burst proves to be no scan (an
  // Enter after too few keys, or a pause), so that a person typing fast
  // loses none of the keys; without a window it is only swallowed.
  bool handleKeyEvent(QKeyEvent* event, QWindow* window = nullptr);

  // The character a key event stands for, in Latin form: Arabic-Indic
  // digits as ASCII digits, any other character beyond ASCII by its
  // physical key on the US layout. Empty for a key without text.
  static QString latinCharFor(const QKeyEvent& event);
  // The HID keyboard usage (page 7, "0x00070004" for A) of a native scan
  // code; none for a key outside the scanner's set.
  static std::optional<quint32> hidUsageOf(quint32 nativeScanCode, ScanCodeSet set);
  static ScanCodeSet nativeScanCodes();

  const ScanBurstDetector& detector() const { return detector_; }

 signals:
  // Each finished scan, delivered after the key handler returned.
  void scans(const QString& text);
  // One per over-long burst.
  void rejects();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A swallowed key, as it came, to give back.
  struct HeldKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode = 0;
    quint32 nativeVirtualKey = 0;
    quint32 nativeModifiers = 0;
    QString text;
  };
  void hold(const QKeyEvent& event, QWindow* window);
  void dropHeld();
  // Sends the held keys to their window, past this filter, in order.
  void giveBackHeld();
  void onHeldPause();

  ScanBurstDetector detector_;
  QList<HeldKey> held_;
  QPointer<QWindow> heldIn_;
  QTimer* heldPause_ = nullptr;
  bool givingBack_ = false;
  bool started_ = false;
  bool enabled_ = true;
  Capture capture_;
  quint64 captureHandle_ = 0;
  quint64 nextHandle_ = 0;
};

// Keeps the scanner off for its life, then puts back what it found, or
// `after` when given.
class ScannerOff {
 public:
  explicit ScannerOff(HidBarcodeScanner* scanner, std::optional<bool> after = std::nullopt);
  ~ScannerOff();
  ScannerOff(const ScannerOff&) = delete;
  ScannerOff& operator=(const ScannerOff&) = delete;

 private:
  QPointer<HidBarcodeScanner> scanner_;
  bool after_ = true;
};

// While it lives (its screen is shown), hands the scanner's scans and
// rejections to its actions; made, it starts the scanner.
class HidScanListener : public QObject {
  Q_OBJECT

 public:
  HidScanListener(HidBarcodeScanner& scanner, std::function<void(const QString&)> onScan,
                  std::function<void()> onReject, QObject* parent = nullptr);
  HidBarcodeScanner* scanner() const { return scanner_; }

 private:
  QPointer<HidBarcodeScanner> scanner_;
};

// A capture held for as long as a sheet is open: started scanner, hook set,
// hook cleared at the end of its scope. A coroutine may end after the till
// has closed with its sheet still open; the scanner is then gone and there
// is nothing to clear.
class HeldScanCapture {
 public:
  HeldScanCapture(HidBarcodeScanner& scanner, HidBarcodeScanner::Capture capture) : scanner_(&scanner)
  {
    scanner.start();
    hook_ = scanner.setCapture(std::move(capture));
  }
  ~HeldScanCapture()
  {
    if (scanner_) scanner_->clearCapture(hook_);
  }
  HeldScanCapture(const HeldScanCapture&) = delete;
  HeldScanCapture& operator=(const HeldScanCapture&) = delete;

 private:
  QPointer<HidBarcodeScanner> scanner_;
  quint64 hook_ = 0;
};

}  // namespace vel
