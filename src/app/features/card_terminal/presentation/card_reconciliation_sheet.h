#pragma once
// The card reconciliation sheet a shift close runs first (QML:
// CardReconciliationSheet, drawn by CardReconciliationSheetHost over every
// page, full screen, closed only by its own buttons): when the shift had
// card payments through a terminal, it fetches the terminal's batch and
// shows the reconciliation line by line. Everything matched closes on at
// once; anything red closes only with a written reason and then a manager
// PIN asked afresh. "Try again" fetches the batch again while the terminal
// did not answer. The close carries what the sheet ended with.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/card_terminal/card_reconciliation.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class AsyncNotifier;

// What the sheet asks of the till.
class CardReconciliationSheetPorts {
 public:
  virtual ~CardReconciliationSheetPorts() = default;
  virtual bool arabic() = 0;
  // An amount in the app's current currency.
  virtual QString amountText(const Decimal& amount) = 0;
  // The cashier's written reason (a note is required); none when backed out.
  virtual QCoro::Task<std::optional<QString>> askReason(QString title, QString message, QString confirmLabel) = 0;
  // A manager's PIN asked afresh, the approval remembered for nothing else:
  // the approver's id, none when refused.
  virtual QCoro::Task<std::optional<QString>> managerApproval(QString title, QString detail) = 0;
};

// How `run` ended: none when the cashier backed out (the shift stays open);
// skip when there was nothing to reconcile.
struct CardReconciliationAnswer {
  std::optional<CardReconciliation> result;
  bool skip = false;
};

struct ReconChipRow {
  QString key;
  QString text;
  QString tone;  // "red", "green" or "border"
  bool operator==(const ReconChipRow&) const = default;
};

struct ReconTableRow {
  int index = 0;
  QString status;
  QString type;
  QString amount;
  QString time;
  QString card;
  QString rrn;
  bool red = false;
  bool operator==(const ReconTableRow&) const = default;
};

class CardReconciliationSheet : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  // A reconciliation is shown (not loading).
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool red READ red NOTIFY changed)
  Q_PROPERTY(bool reachable READ reachable NOTIFY changed)
  // The words of the sheet in the UI language: title, back, window,
  // fetching, empty, retry, main, mainIcon and the column headings.
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* chips READ chips CONSTANT)
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)

 public:
  // All three outlive the sheet.
  CardReconciliationSheet(CardReconciliationStore& store, CardReconciliationSheetPorts& ports,
                          QObject* parent = nullptr);
  ~CardReconciliationSheet() override;

  // The reconciliation of the shift opened at `openedAt` (none: the last
  // 24 hours) up to now; see CardReconciliationAnswer.
  QCoro::Task<std::optional<CardReconciliationAnswer>> run(QString shiftId, std::optional<QDateTime> openedAt);

  Q_INVOKABLE void tryAgain();
  Q_INVOKABLE void back();
  Q_INVOKABLE void continueClose();
  QCoro::Task<void> continueNow();
  QCoro::Task<void> loadNow();

  bool shown() const { return shown_; }
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool ready() const { return rec_.has_value() && !loading_; }
  bool red() const { return rec_ && rec_->hasRed(); }
  bool reachable() const { return !rec_ || rec_->terminalReachable; }
  const std::optional<CardReconciliation>& reconciliation() const { return rec_; }
  QVariantMap texts();
  RowListModel* chips() { return &chips_; }
  RowListModel* rows() { return &rows_; }
  const std::vector<ReconChipRow>& shownChips() const { return chips_.rows(); }
  const std::vector<ReconTableRow>& shownRows() const { return rows_.rows(); }

  // The rows and chips again (the UI language changed).
  Q_INVOKABLE void refresh();

 signals:
  void shownChanged();
  void changed();

 private:
  void finish(std::optional<CardReconciliation> result);
  bool live(int session) const { return shown_ && session == session_; }

  CardReconciliationStore& store_;
  CardReconciliationSheetPorts& ports_;
  std::unique_ptr<AsyncNotifier> ended_;
  bool shown_ = false;
  int session_ = 0;
  bool loading_ = false;
  bool busy_ = false;
  QString shiftId_;
  QDateTime from_;
  QDateTime to_;
  std::shared_ptr<PaymentTerminal> terminal_;
  QString terminalId_;
  std::optional<CardReconciliation> rec_;
  std::optional<CardReconciliation> result_;
  ListModel<ReconChipRow> chips_;
  ListModel<ReconTableRow> rows_;
};

}  // namespace vel
