#pragma once
// The scanner test card's state: while shown it takes the keys of the next
// scan for itself (its key filter is the application's newest, so it sees
// every key before the till's scanner does), ends a scan at Enter, Tab or
// 600 ms without a key, judges it and keeps which test codes were read.
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "core/state/list_model.h"
#include "core/time/clock.h"
#include "features/printing/presentation/scan_test_analyzer.h"

class QKeyEvent;

namespace vel {

struct ScanCheckRow {
  QString key;
  bool ok = false;
  QString message, fix;
  bool operator==(const ScanCheckRow&) const = default;
};

class ScannerTestCard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the connect wizard")
  Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
  Q_PROPERTY(bool passed READ passed NOTIFY changed)
  Q_PROPERTY(bool scannerOn READ scannerOn NOTIFY changed)
  Q_PROPERTY(bool eanRead READ eanRead NOTIFY changed)
  Q_PROPERTY(bool qrRead READ qrRead NOTIFY changed)
  Q_PROPERTY(bool eanOff READ eanOff NOTIFY changed)
  Q_PROPERTY(bool qrOff READ qrOff NOTIFY changed)
  Q_PROPERTY(QString qrText READ qrText CONSTANT)
  Q_PROPERTY(QString eanText READ eanText CONSTANT)
  Q_PROPERTY(QObject* checks READ checks CONSTANT)

 public:
  static constexpr qint64 kIdleMs = 600;

  // `settings` reads the store's scanner settings afresh; `onPassed` hears
  // each read that passes every check.
  ScannerTestCard(std::function<ScannerSettings()> settings, std::function<void()> onPassed, QObject* parent = nullptr);
  ~ScannerTestCard() override;

  // Shown: its key filter goes on the application. Hidden: it comes off.
  void show();
  void hide();
  bool shown() const { return shown_; }
  // One key event: true when the card takes it.
  bool handleKey(QKeyEvent* event);

  bool waiting() const { return !lastRead_.has_value(); }
  bool passed() const;
  bool scannerOn() const { return settings_().enabled; }
  bool eanRead() const { return passedTargets_.contains(QStringLiteral("ean13")); }
  bool qrRead() const { return passedTargets_.contains(QStringLiteral("qr")); }
  bool eanOff() const { return !settings_().allows(QStringLiteral("ean13")); }
  bool qrOff() const { return !settings_().allows(QStringLiteral("qr")); }
  QString qrText() const { return ScanTestAnalyzer::qrTarget(); }
  QString eanText() const { return QString::fromLatin1(ScanTestAnalyzer::kEan13); }
  QObject* checks() { return &rows_; }
  const std::optional<ScanTestRead>& lastRead() const { return lastRead_; }
  const QList<ScanCheck>& checkList() const { return checks_; }

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finish(ScanTestEnd end);
  qint64 keyTimeUs(const QKeyEvent& event) const;

  std::function<ScannerSettings()> settings_;
  std::function<void()> onPassed_;
  bool shown_ = false;
  QString raw_, latin_;
  QList<qint64> keyTimesUs_;
  qint64 startedMs_ = 0;
  ClockTimer idle_;
  std::optional<ScanTestRead> lastRead_;
  QList<ScanCheck> checks_;
  QSet<QString> passedTargets_;
  ListModel<ScanCheckRow> rows_;
};

// The scan texts for the card's view.
class ScanTextsQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ScanTexts)
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE QString t(const QString& key) const;
};

}  // namespace vel
