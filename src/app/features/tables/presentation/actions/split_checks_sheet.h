#pragma once
// The split checks sheet: a table's bill paid one check at a time. It reads
// the order, shows its total, what the checks paid and what is left, the
// paid checks (each printable), and builds the next check from the open
// lines, whole or in part, paid with the chosen method; each paid check is
// printed at once. "Close the bill" settles the order over the live
// checks' tenders and the sheet finishes settled. Paying, closing and
// reloading need the network; picking, the method and reprints do not.
// A check whose answer was lost stays locked (its picks and method fixed)
// until a retry under its key is answered or a reading lists it, so the
// back end never takes it twice.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/checkout/domain/settle_key.h"
#include "features/tables/domain/split_checks.h"
#include "features/tables/presentation/actions/table_actions_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct SplitCheckRow {
  int checkNo = 0;
  QString title;
  QString items;
  bool operator==(const SplitCheckRow&) const = default;
};

struct SplitLineRow {
  QString lineId;
  QString name;
  QString left;
  QString pick;
  bool picked = false;
  bool canLess = false;
  bool canMore = false;
  bool operator==(const SplitLineRow&) const = default;
};

struct SplitMethodRow {
  QString method;
  QString label;
  bool selected = false;
  bool operator==(const SplitMethodRow&) const = default;
};

// 2, 0.5, 1.25: an integral value bare, else up to 3 decimals.
QString splitQtyLabel(double quantity);

class SplitChecksSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::TableActionsPorts* ports READ ports WRITE setPorts NOTIFY changed)
  Q_PROPERTY(QString orderId READ orderId WRITE setOrderId NOTIFY changed)
  Q_PROPERTY(QString tableLabel READ tableLabel WRITE setTableLabel NOTIFY changed)
  Q_PROPERTY(bool online READ online WRITE setOnline NOTIFY changed)
  // "loading", "failed", "order".
  Q_PROPERTY(QString view READ view NOTIFY changed)
  Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
  Q_PROPERTY(QString orderLine READ orderLine NOTIFY changed)
  Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
  Q_PROPERTY(QString paidText READ paidText NOTIFY changed)
  Q_PROPERTY(QString leftText READ leftText NOTIFY changed)
  Q_PROPERTY(bool isPaid READ isPaid NOTIFY changed)
  Q_PROPERTY(bool isCanceled READ isCanceled NOTIFY changed)
  Q_PROPERTY(bool showPicker READ showPicker NOTIFY changed)
  Q_PROPERTY(QString pickTitle READ pickTitle NOTIFY changed)
  Q_PROPERTY(bool showPayArea READ showPayArea NOTIFY changed)
  Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)
  Q_PROPERTY(bool canPay READ canPay NOTIFY changed)
  Q_PROPERTY(bool paying READ paying NOTIFY changed)
  Q_PROPERTY(bool settling READ settling NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool showSettle READ showSettle NOTIFY changed)
  Q_PROPERTY(bool canSettle READ canSettle NOTIFY changed)
  Q_PROPERTY(QString openLinesNote READ openLinesNote NOTIFY changed)
  Q_PROPERTY(QString lockedNote READ lockedNote NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(QString successText READ successText NOTIFY changed)
  Q_PROPERTY(QString printNote READ printNote NOTIFY changed)
  Q_PROPERTY(bool printNoteIsError READ printNoteIsError NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* checks READ checks CONSTANT)
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(QAbstractItemModel* methods READ methods CONSTANT)

 public:
  explicit SplitChecksSheetModel(QObject* parent = nullptr);
  ~SplitChecksSheetModel() override;

  TableActionsPorts* ports() const { return ports_; }
  void setPorts(TableActionsPorts* ports);
  QString orderId() const { return orderId_; }
  void setOrderId(const QString& id);
  QString tableLabel() const { return tableLabel_; }
  void setTableLabel(const QString& label);
  bool online() const { return online_; }
  void setOnline(bool online);

  QString view() const;
  QString loadError() const;
  QString orderLine() const;
  QString totalText() const;
  QString paidText() const;
  QString leftText() const;
  bool isPaid() const { return order_ && order_->isPaid(); }
  bool isCanceled() const { return order_ && !order_->isPaid() && order_->isCanceled(); }
  bool showPicker() const;
  QString pickTitle() const;
  bool showPayArea() const { return order_ && !order_->isPaid() && !order_->isCanceled(); }
  QString payLabel() const;
  bool canPay() const;
  bool paying() const { return paying_; }
  bool settling() const { return settling_; }
  bool busy() const { return paying_ || settling_; }
  bool showSettle() const;
  bool canSettle() const;
  QString openLinesNote() const;
  QString lockedNote() const;
  QString errorText() const { return error_; }
  QString successText() const { return success_; }
  QString printNote() const { return printNote_; }
  bool printNoteIsError() const { return printNoteIsError_; }
  QAbstractItemModel* checks() { return &checks_; }
  QAbstractItemModel* lines() { return &lines_; }
  QAbstractItemModel* methods() { return &methods_; }
  const ListModel<SplitCheckRow>& checkRows() const { return checks_; }
  const ListModel<SplitLineRow>& lineRows() const { return lines_; }
  const ListModel<SplitMethodRow>& methodRows() const { return methods_; }
  const std::optional<SplitOrder>& order() const { return order_; }
  const SplitPicks& picks() const { return picks_; }
  QString method() const { return method_; }
  Decimal checkAmount() const;

  Q_INVOKABLE void less(const QString& lineId);
  Q_INVOKABLE void more(const QString& lineId);
  Q_INVOKABLE void all(const QString& lineId);
  Q_INVOKABLE void everythingLeft();
  Q_INVOKABLE void chooseMethod(const QString& method);
  Q_INVOKABLE void pay();
  Q_INVOKABLE void settle();
  Q_INVOKABLE void print(int checkNo);
  Q_INVOKABLE void retry();
  // The cashier closed the sheet: what still runs changes nothing here.
  Q_INVOKABLE void dismissed();
  // The texts again, in the UI's language as it now stands.
  Q_INVOKABLE void relabel() { relist(); }

  QCoro::Task<void> load(bool initial, bool keepMessages);
  QCoro::Task<void> payFlow();
  QCoro::Task<void> settleFlow();
  QCoro::Task<void> printFlow(PaidCheck check);

 signals:
  void changed();
  // The bill is closed: the sheet goes.
  void finished(bool settled);

 private:
  void relist();
  int decimals() const;
  bool arabic() const;
  QString money(const Decimal& amount) const;
  double pickOf(const QString& lineId) const;
  void setPick(const QString& lineId, double quantity);
  bool locked() const { return payment_.locked().has_value(); }
  void start();

  QPointer<TableActionsPorts> ports_;
  std::shared_ptr<SplitChecksRepo> repo_;
  QString orderId_;
  QString tableLabel_;
  bool online_ = true;
  bool started_ = false;
  bool shown_ = true;
  std::optional<SplitOrder> order_;
  bool loading_ = true;
  std::optional<QString> loadError_;
  SplitPicks picks_;
  QString method_ = QStringLiteral("cash");
  bool paying_ = false;
  bool settling_ = false;
  QString error_;
  QString success_;
  QString printNote_;
  bool printNoteIsError_ = false;
  SplitCheckPayment payment_;
  SettleKey settleKey_;
  ListModel<SplitCheckRow> checks_;
  ListModel<SplitLineRow> lines_;
  ListModel<SplitMethodRow> methods_;
};

}  // namespace vel
