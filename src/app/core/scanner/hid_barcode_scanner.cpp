#include "core/scanner/hid_barcode_scanner.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>

#include <array>
#include <utility>

#include "core/time/clock.h"

namespace vel {
namespace {

constexpr quint32 kHidKeyboardPage = 0x00070000;
constexpr quint32 kHidBracketRight = kHidKeyboardPage | 0x30;
// X11 key codes are the kernel's evdev codes plus 8.
constexpr quint32 kX11KeycodeOffset = 8;

// PC set-1 make codes, which the kernel's evdev codes equal for these keys,
// to their HID usage ids: the keys a scanner types with.
constexpr std::array<quint8, 58> kSet1ToHid = [] {
  std::array<quint8, 58> t{};
  const char* row1 = "1234567890";  // 0x02..0x0B
  for (int i = 0; i < 10; ++i) t[size_t(0x02 + i)] = quint8(row1[i] == '0' ? 0x27 : 0x1E + (row1[i] - '1'));
  t[0x0C] = 0x2D;  // minus
  t[0x0D] = 0x2E;  // equal
  const char* row2 = "qwertyuiop";  // 0x10..0x19
  for (int i = 0; i < 10; ++i) t[size_t(0x10 + i)] = quint8(0x04 + (row2[i] - 'a'));
  t[0x1A] = 0x2F;  // bracket left
  t[0x1B] = 0x30;  // bracket right
  const char* row3 = "asdfghjkl";  // 0x1E..0x26
  for (int i = 0; i < 9; ++i) t[size_t(0x1E + i)] = quint8(0x04 + (row3[i] - 'a'));
  t[0x27] = 0x33;  // semicolon
  t[0x28] = 0x34;  // quote
  t[0x29] = 0x35;  // backquote
  t[0x2B] = 0x31;  // backslash
  const char* row4 = "zxcvbnm";  // 0x2C..0x32
  for (int i = 0; i < 7; ++i) t[size_t(0x2C + i)] = quint8(0x04 + (row4[i] - 'a'));
  t[0x33] = 0x36;  // comma
  t[0x34] = 0x37;  // period
  t[0x35] = 0x38;  // slash
  t[0x39] = 0x2C;  // space
  return t;
}();

struct UsKey {
  char plain;
  char shifted;
};

// The US layout by HID usage id: what the scanner meant to type.
constexpr std::array<UsKey, 0x39> kUsLayout = [] {
  std::array<UsKey, 0x39> t{};
  for (int i = 0; i < 26; ++i) t[size_t(0x04 + i)] = {char('a' + i), char('A' + i)};
  const char* digits = "1234567890";
  const char* shiftedDigits = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) t[size_t(0x1E + i)] = {digits[i], shiftedDigits[i]};
  t[0x2C] = {' ', ' '};
  t[0x2D] = {'-', '_'};
  t[0x2E] = {'=', '+'};
  t[0x2F] = {'[', '{'};
  t[0x30] = {']', '}'};
  t[0x31] = {'\\', '|'};
  t[0x33] = {';', ':'};
  t[0x34] = {'\'', '"'};
  t[0x35] = {'`', '~'};
  t[0x36] = {',', '<'};
  t[0x37] = {'.', '>'};
  t[0x38] = {'/', '?'};
  return t;
}();

bool scannerTerminator(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab; }

}  // namespace

HidBarcodeScanner::HidBarcodeScanner(QObject* parent) : QObject(parent), heldPause_(new QTimer(this))
{
  // A little past the longest pause a burst allows: by then the held keys
  // are a person's, unless a key or a terminator came first.
  heldPause_->setSingleShot(true);
  heldPause_->setInterval(int(ScanBurstDetector::burstGap) + 20);
  connect(heldPause_, &QTimer::timeout, this, &HidBarcodeScanner::onHeldPause);
}

void HidBarcodeScanner::setEnabled(bool on)
{
  // Keys held from a burst cut short by the switch were a person's.
  if (!on && enabled_) {
    detector_.reset();
    giveBackHeld();
  }
  enabled_ = on;
}

void HidBarcodeScanner::hold(const QKeyEvent& event, QWindow* window)
{
  if (!window) return;
  if (heldIn_ != window) {
    // Keys are given back where they were typed; a burst moving to another
    // window keeps only its new window's.
    held_.clear();
    heldIn_ = window;
  }
  held_.append({event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                event.nativeModifiers(), event.text()});
  heldPause_->start();
}

void HidBarcodeScanner::dropHeld()
{
  held_.clear();
  heldIn_ = nullptr;
  heldPause_->stop();
}

void HidBarcodeScanner::giveBackHeld()
{
  const QList<HeldKey> keys = std::exchange(held_, {});
  const QPointer<QWindow> window = std::exchange(heldIn_, nullptr);
  heldPause_->stop();
  if (!window || keys.isEmpty()) return;
  givingBack_ = true;
  for (const HeldKey& k : keys) {
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.nativeScanCode, k.nativeVirtualKey, k.nativeModifiers,
                    k.text);
    QCoreApplication::sendEvent(window, &press);
    if (!window) break;
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.nativeScanCode, k.nativeVirtualKey,
                      k.nativeModifiers, k.text);
    QCoreApplication::sendEvent(window, &release);
    if (!window) break;
  }
  givingBack_ = false;
}

void HidBarcodeScanner::onHeldPause()
{
  if (held_.isEmpty() || !detector_.pausedTooLong(Clock::nowMs())) return;
  detector_.reset();
  giveBackHeld();
}

void HidBarcodeScanner::start()
{
  if (started_ || !QCoreApplication::instance()) return;
  started_ = true;
  QCoreApplication::instance()->installEventFilter(this);
}

quint64 HidBarcodeScanner::setCapture(Capture capture)
{
  capture_ = std::move(capture);
  captureHandle_ = ++nextHandle_;
  return captureHandle_;
}

void HidBarcodeScanner::clearCapture(quint64 handle)
{
  if (handle != captureHandle_) return;
  capture_ = nullptr;
  captureHandle_ = 0;
}

bool HidBarcodeScanner::eventFilter(QObject* watched, QEvent* event)
{
  // A key press reaches the window first and is then handed on to its
  // items: read once, at the window.
  if (event->type() == QEvent::KeyPress && watched->isWindowType())
    return handleKeyEvent(static_cast<QKeyEvent*>(event), static_cast<QWindow*>(watched));
  return false;
}

bool HidBarcodeScanner::handleKeyEvent(QKeyEvent* event, QWindow* window)
{
  if (givingBack_ || !enabled_ || event->type() != QEvent::KeyPress || event->isAutoRepeat()) return false;
  const qint64 now = Clock::nowMs();
  // Keys held from a burst that has lapsed go back before this one.
  if (!held_.isEmpty() && detector_.pausedTooLong(now)) giveBackHeld();
  if (scannerTerminator(event->key())) {
    const ScanKeyResult r = detector_.onTerminator(now);
    if (r.action == ScanKeyAction::complete) {
      dropHeld();
      if (capture_) {
        // A copy: the capture may clear itself.
        const Capture capture = capture_;
        capture(r.text);
      } else {
        QPointer<HidBarcodeScanner> self(this);
        const QString text = r.text;
        QMetaObject::invokeMethod(
            this, [self, text] { if (self) emit self->scans(text); }, Qt::QueuedConnection);
      }
      return true;
    }
    if (r.action == ScanKeyAction::rejected) {
      dropHeld();
      QPointer<HidBarcodeScanner> self(this);
      QMetaObject::invokeMethod(this, [self] { if (self) emit self->rejects(); }, Qt::QueuedConnection);
      return true;
    }
    // No scan: the keys held reach the field before the terminator does.
    giveBackHeld();
    return false;
  }
  const bool control = event->modifiers().testFlag(Qt::ControlModifier);
  const auto usage = hidUsageOf(event->nativeScanCode(), nativeScanCodes());
  const bool gsKey = event->text() == QString(QChar(0x1D)) ||
                     (control && ((usage && *usage == kHidBracketRight) || event->key() == Qt::Key_BracketRight ||
                                  event->key() == Qt::Key_BraceRight));
  QString c;
  if (gsKey) {
    if (!detector_.inBurst() && !detector_.overflowing()) return false;
    c = QString(QChar(0x1D));
  } else {
    c = latinCharFor(*event);
    if (c.isEmpty()) return false;
  }
  if (detector_.onCharacter(c, now).action != ScanKeyAction::consume) return false;
  // Past its longest a burst is a scanner's alone: its keys are not kept.
  if (detector_.overflowing()) dropHeld();
  else hold(*event, window);
  return true;
}

ScanCodeSet HidBarcodeScanner::nativeScanCodes()
{
#ifdef Q_OS_WIN
  return ScanCodeSet::windowsSet1;
#else
  return ScanCodeSet::x11Evdev;
#endif
}

std::optional<quint32> HidBarcodeScanner::hidUsageOf(quint32 nativeScanCode, ScanCodeSet set)
{
  quint32 code = nativeScanCode;
  if (set == ScanCodeSet::x11Evdev) {
    if (code < kX11KeycodeOffset) return std::nullopt;
    code -= kX11KeycodeOffset;
  }
  if (code >= kSet1ToHid.size() || kSet1ToHid[code] == 0) return std::nullopt;
  return kHidKeyboardPage | kSet1ToHid[code];
}

QString HidBarcodeScanner::latinCharFor(const QKeyEvent& event)
{
  const QString text = event.text();
  if (text.isEmpty()) return text;
  if (text.size() == 1) {
    const char16_t c = text[0].unicode();
    if (c <= 126) return text;
    if (c >= 0x0660 && c <= 0x0669) return QString(QChar(u'0' + (c - 0x0660)));
    if (c >= 0x06F0 && c <= 0x06F9) return QString(QChar(u'0' + (c - 0x06F0)));
  }
  const auto usage = hidUsageOf(event.nativeScanCode(), nativeScanCodes());
  if (!usage) return text;
  const UsKey key = kUsLayout[*usage & 0xFF];
  if (!key.plain) return text;
  const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
  return QString(QLatin1Char(shift ? key.shifted : key.plain));
}

ScannerOff::ScannerOff(HidBarcodeScanner* scanner, std::optional<bool> after) : scanner_(scanner)
{
  if (!scanner_) return;
  after_ = after.value_or(scanner_->enabled());
  scanner_->setEnabled(false);
}

ScannerOff::~ScannerOff()
{
  if (scanner_) scanner_->setEnabled(after_);
}

HidScanListener::HidScanListener(HidBarcodeScanner& scanner, std::function<void(const QString&)> onScan,
                                 std::function<void()> onReject, QObject* parent)
    : QObject(parent), scanner_(&scanner)
{
  scanner.start();
  connect(&scanner, &HidBarcodeScanner::scans, this, [onScan](const QString& text) { onScan(text); });
  connect(&scanner, &HidBarcodeScanner::rejects, this, [onReject] { onReject(); });
}

}  // namespace vel
