#pragma once
// The card terminal settings panel (QML: CardTerminalPanel, drawn by
// CardTerminalSettingsPanel in a bottom sheet over every page): the store's
// terminal mode, and while it is the simulator how the demo terminal
// answers and after how long, with its terminal id. Every change asks a
// manager's PIN first (a recent approval is taken without asking again);
// one change is saved at a time, and a refused PIN or a panel closed
// meanwhile changes nothing.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <QtCore/QList>

#include <memory>

#include "core/state/list_model.h"
#include "features/card_terminal/terminal_settings.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class AsyncNotifier;

// What the panel asks of the till.
class CardTerminalPanelPorts {
 public:
  virtual ~CardTerminalPanelPorts() = default;
  // A manager's PIN through the settings' gate; false when refused or
  // dismissed.
  virtual QCoro::Task<bool> managerGate(QString titleAr, QString titleEn, QString detailAr, QString detailEn) = 0;
  virtual void notice(QString text) = 0;
};

struct CardOutcomeRow {
  int index = 0;
  QString key;
  QString labelKey;
  bool selected = false;
  bool operator==(const CardOutcomeRow&) const = default;
};

struct CardDelayRow {
  int seconds = 0;
  bool current = false;
  bool operator==(const CardDelayRow&) const = default;
};

class CardTerminalPanel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool simulator READ simulator NOTIFY changed)
  Q_PROPERTY(int delay READ delay NOTIFY changed)
  // The configured id, or "—".
  Q_PROPERTY(QString terminalId READ terminalId NOTIFY changed)
  Q_PROPERTY(QObject* outcomes READ outcomes CONSTANT)
  Q_PROPERTY(QObject* delays READ delays CONSTANT)

 public:
  // Both outlive the panel.
  CardTerminalPanel(TerminalSettings& settings, CardTerminalPanelPorts& ports, QObject* parent = nullptr);
  ~CardTerminalPanel() override;

  // Opens the panel's sheet; completes when it is closed.
  QCoro::Task<void> showCardTerminalSheet();
  // The sheet closed.
  Q_INVOKABLE void closed();
  Q_INVOKABLE void chooseMode(bool simulator);
  // The outcome of the chip at `index` (the selected one too).
  Q_INVOKABLE void chooseOutcome(int index);
  Q_INVOKABLE void chooseDelay(int seconds);

  bool shown() const { return shown_; }
  bool busy() const { return busy_; }
  bool simulator() const { return config_.mode == TerminalMode::simulator; }
  int delay() const { return config_.simDelaySeconds; }
  QString terminalId() const;
  QObject* outcomes() { return &outcomes_; }
  QObject* delays() { return &delays_; }

  // The one-line value of the card terminal row of the devices screen, in
  // the UI language.
  static QString valueLabel(const TerminalConfig& config);
  // The delays offered, in seconds.
  static const QList<int>& delayChoices();

 signals:
  void shownChanged();
  void changed();

 private:
  void refresh();
  QCoro::Task<void> update(TerminalConfig next);

  TerminalSettings& settings_;
  CardTerminalPanelPorts& ports_;
  TerminalConfig config_;
  bool shown_ = false;
  bool busy_ = false;
  std::shared_ptr<AsyncNotifier> closing_;
  ListModel<CardOutcomeRow> outcomes_;
  ListModel<CardDelayRow> delays_;
};

}  // namespace vel
