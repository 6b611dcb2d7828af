#pragma once
// The two sheets a refund opens over the order details dialog: the choice
// of the whole order or some lines and of the tender the money goes back on
// (RefundChoiceSheetView), and the pick of lines and units with each one's
// share (PartialRefundSheetView). RefundSheets holds the one shown and lets
// the dialog await its answer.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QCoroTask>

#include <map>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/orders/presentation/refund/refund_plan.h"

namespace vel {

struct RefundTenderChip {
  QString key;  // "auto" for "As paid", else the method sent
  QString label;
  bool selected = false;
  bool operator==(const RefundTenderChip&) const = default;
};

class RefundChoiceSheet : public QObject {
  Q_OBJECT
  Q_PROPERTY(QAbstractItemModel* tenders READ tenders CONSTANT)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)

 public:
  explicit RefundChoiceSheet(QObject* parent = nullptr);
  QAbstractItemModel* tenders() { return &chips_; }
  QString hint() const;
  const QString& selected() const { return selected_; }
  const std::optional<RefundPlan>& result() const { return result_; }

  Q_INVOKABLE void select(const QString& key);
  Q_INVOKABLE void chooseFull() { finish(RefundChoice::full); }
  Q_INVOKABLE void chooseLines() { finish(RefundChoice::lines); }
  Q_INVOKABLE void dismiss();

 signals:
  void changed();
  void finished();

 private:
  void finish(RefundChoice choice);
  void refill();

  QString selected_ = QStringLiteral("auto");
  std::optional<RefundPlan> result_;
  bool done_ = false;
  ListModel<RefundTenderChip> chips_;
};

struct PartialRefundRow {
  QString lineId;
  QString name;
  QString detail;  // "Qty 3 · 50.00 SAR"
  qint64 picked = 0;
  qint64 units = 1;
  bool operator==(const PartialRefundRow&) const = default;
};

class PartialRefundSheet : public QObject {
  Q_OBJECT
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(bool empty READ empty CONSTANT)
  Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)

 public:
  PartialRefundSheet(const Orders& order, QString currencyCode, QObject* parent = nullptr);
  QAbstractItemModel* lines() { return &rows_; }
  bool empty() const { return shares_.lines().empty(); }
  const RefundShares& shares() const { return shares_; }
  Decimal total() const;
  QString totalText() const;
  bool canConfirm() const { return total() > Decimal(0); }
  qint64 picked(const QString& lineId) const;
  const std::optional<std::vector<RefundLinePick>>& result() const { return result_; }

  // Sets the line's picked units, kept between 0 and the line's units.
  Q_INVOKABLE void setPicked(const QString& lineId, qint64 quantity);
  Q_INVOKABLE void step(const QString& lineId, int delta) { setPicked(lineId, picked(lineId) + delta); }
  // The picks with a fresh key each; the sheet stays open when none is left.
  Q_INVOKABLE void confirm();
  Q_INVOKABLE void dismiss();

 signals:
  void changed();
  void finished();

 private:
  QString money(const Decimal& amount) const;
  void refill();

  QString currencyCode_;
  int decimals_ = 2;
  RefundShares shares_;
  std::map<QString, qint64> picked_;
  std::optional<std::vector<RefundLinePick>> result_;
  bool done_ = false;
  ListModel<PartialRefundRow> rows_;
};

class RefundSheets : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* choice READ choice NOTIFY changed)
  Q_PROPERTY(QObject* lines READ lines NOTIFY changed)

 public:
  explicit RefundSheets(QObject* parent = nullptr) : QObject(parent) {}
  QObject* choice() const { return choice_; }
  QObject* lines() const { return lines_; }
  RefundChoiceSheet* choiceSheet() const { return choice_; }
  PartialRefundSheet* linesSheet() const { return lines_; }

  // None when dismissed (or another sheet is up).
  QCoro::Task<std::optional<RefundPlan>> showChoice();
  QCoro::Task<std::optional<std::vector<RefundLinePick>>> showLines(Orders order, QString currencyCode);
  // The dialog went: whatever is shown is dismissed.
  void dismissAll();

 signals:
  void changed();

 private:
  QPointer<RefundChoiceSheet> choice_;
  QPointer<PartialRefundSheet> lines_;
};

}  // namespace vel
