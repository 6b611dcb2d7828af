/*
 * Collects key presses into one scan and publishes the verdict. The application's event filter
 * passes window-level presses to handleKey, which gathers the characters and their times; an end
 * key or the idle timer then calls finish. That builds the read, has it analyzed, refills the rows
 * and signals the change. Keys are taken this way only between show and hide.
 */
#include "features/printing/presentation/scanner_test_card.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include "core/scanner/hid_barcode_scanner.h"
#include "core/scanner/scan_strings.h"

namespace vel {

ScannerTestCard::ScannerTestCard(std::function<ScannerSettings()> settings, std::function<void()> onPassed, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      onPassed_(std::move(onPassed)),
      startedMs_(Clock::nowMs()),
      rows_([](const ScanCheckRow& r) { return r.key; },
            {{"ok", [](const ScanCheckRow& r) { return QVariant(r.ok); }},
             {"message", [](const ScanCheckRow& r) { return QVariant(r.message); }},
             {"fix", [](const ScanCheckRow& r) { return QVariant(r.fix); }}})
{
  idle_.setSingleShot(true);
  idle_.setInterval(kIdleMs);
  // Silence ends a scan from a scanner that sends no end key.
  connect(&idle_, &ClockTimer::timeout, this, [this] { finish(ScanTestEnd::none); });
}

// The filter has to come off the application before the card is gone.
ScannerTestCard::~ScannerTestCard() { hide(); }

void ScannerTestCard::show()
{
  if (shown_) return;
  shown_ = true;
  if (qApp) qApp->installEventFilter(this);
}

void ScannerTestCard::hide()
{
  if (!shown_) return;
  shown_ = false;
  idle_.stop();
  if (qApp) qApp->removeEventFilter(this);
}

bool ScannerTestCard::passed() const
{
  // all_of is true for an empty list, so a card without a read must be ruled out first.
  return !checks_.isEmpty() && std::all_of(checks_.begin(), checks_.end(), [](const ScanCheck& c) { return c.ok; });
}

bool ScannerTestCard::eventFilter(QObject* watched, QEvent* event)
{
  // A key reaches the filter once for the window and again for the item
  // it is delivered to: take it at the window only.
  if (event->type() == QEvent::KeyPress && watched && watched->isWindowType())
    return handleKey(static_cast<QKeyEvent*>(event));
  return false;
}

qint64 ScannerTestCard::keyTimeUs(const QKeyEvent& event) const
{
  // Event timestamps are in milliseconds. Without one, the time since the card was made stands in,
  // which will do because only differences are used.
  if (event.timestamp() > 0) return qint64(event.timestamp()) * 1000;
  return (Clock::nowMs() - startedMs_) * 1000;
}

bool ScannerTestCard::handleKey(QKeyEvent* event)
{
  if (!event || event->type() != QEvent::KeyPress) return false;
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
    // With nothing collected, Enter and Tab go on to the application and keep their usual effect.
    if (raw_.isEmpty()) return false;
    finish(key == Qt::Key_Tab ? ScanTestEnd::tab : ScanTestEnd::enter);
    return true;
  }
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const char16_t first = text.at(0).unicode();
  // Other control characters are left to the application; 29 is kept as part of the scan.
  if (first < 32 && first != 29) return false;
  raw_ += text;
  const QString latin = HidBarcodeScanner::latinCharFor(*event);
  latin_ += latin.isEmpty() ? text : latin;
  keyTimesUs_ << keyTimeUs(*event);
  // Each key restarts the countdown, so it measures the pause since the last one.
  idle_.start();
  return true;
}

void ScannerTestCard::finish(ScanTestEnd end)
{
  idle_.stop();
  ScanTestRead read;
  read.raw = raw_;
  read.text = latin_;
  // Three keys give two gaps: times of 0, 30000 and 70000 µs become 30 and 40 ms. The clamp turns
  // a backward step into 0 and keeps the value within int.
  for (int i = 1; i < keyTimesUs_.size(); ++i)
    read.gaps << int(std::clamp<qint64>((keyTimesUs_[i] - keyTimesUs_[i - 1]) / 1000, 0, 1073741824));
  read.end = end;
  raw_.clear();
  latin_.clear();
  keyTimesUs_.clear();
  if (!shown_) return;
  // Three characters or fewer count as stray typing, and the previous result stays on show.
  if (read.raw.toUcs4().size() <= 3) return;
  checks_ = ScanTestAnalyzer::run(read, settings_());
  lastRead_ = read;
  // A test code counts as read even if another check, such as speed, failed.
  if (const std::optional<QString> hit = ScanTestAnalyzer::target(read.text)) passedTargets_.insert(*hit);
  std::vector<ScanCheckRow> rows;
  for (int i = 0; i < checks_.size(); ++i)
    rows.push_back({QString::number(i), checks_[i].ok, checks_[i].message, checks_[i].fix.value_or(QString())});
  rows_.replace(rows);
  emit changed();
  // Called last, when the rows and the read are already up to date.
  if (passed() && onPassed_) onPassed_();
}

QString ScanTextsQml::t(const QString& key) const { return ScanStrings::t(key); }

}  // namespace vel
