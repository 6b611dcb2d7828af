#pragma once
// The complaints tab: the store's order issues from the back end, open or
// closed, one expanded at a time with its details, and the decision on an
// open one (approve all, approve part, reject with a reason the customer
// reads); one decision is saved at a time across the tab. Nothing is kept
// on the device. QML makes it: OrderIssuesModel { till: OrdersScreenTill }.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "core/state/list_model.h"
#include "features/orders/presentation/screen/orders_screen_till.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct OrderIssueRow {
  QString id;
  QString title;
  QString subtitle;
  QString requested;
  QString partialHint;
  QString statusText;
  QString statusTone;  // "brand", "green", "red", "muted"
  bool actionable = false;
  bool expanded = false;
  bool saving = false;
  QString lines;
  QString note;
  QString photo;  // only an http(s) address
  QString rejectedWhy;
  bool operator==(const OrderIssueRow&) const = default;
};

// An amount as the tab writes it: at the currency's decimals, zero when
// missing or not a number.
QString orderIssueMoney(const nlohmann::ordered_json& value, int decimals);
// The picture of a complaint is the customer's: only http(s) addresses load.
QString orderIssuePhoto(const nlohmann::ordered_json& value);
OrderIssueRow orderIssueRowOf(const nlohmann::ordered_json& issue, bool arabic, int decimals);
// The partial amount typed: positive and payable in the currency's
// decimals, else none.
std::optional<Decimal> orderIssuePartialAmount(const QString& typed, int decimals);

class OrderIssuesModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::OrdersScreenTill* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* issues READ issues CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(QString filter READ filter NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)

 public:
  explicit OrderIssuesModel(QObject* parent = nullptr);
  ~OrderIssuesModel() override;

  OrdersScreenTill* till() const { return till_; }
  // Loads the open complaints.
  void setTill(OrdersScreenTill* till);
  RowListModel* issues() { return &rows_; }
  const ListModel<OrderIssueRow>& issueRows() const { return rows_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  QString filter() const { return filter_; }
  bool empty() const { return issues_.empty(); }
  const std::optional<QString>& savingId() const { return saving_; }

  Q_INVOKABLE void load();
  Q_INVOKABLE void chooseFilter(const QString& filter);
  Q_INVOKABLE void expand(const QString& id);
  Q_INVOKABLE void approveFull(const QString& id);
  // False keeps the dialog open (not a positive number).
  Q_INVOKABLE bool approvePartial(const QString& id, const QString& typed);
  // False keeps the dialog open (an empty reason).
  Q_INVOKABLE bool reject(const QString& id, const QString& reason);

  QCoro::Task<void> decide(QString id, nlohmann::ordered_json body);

 signals:
  void changed();

 private:
  static QCoro::Task<void> runLoad(QPointer<OrderIssuesModel> self);
  static QCoro::Task<void> runExpand(QPointer<OrderIssuesModel> self, QString id);
  static QCoro::Task<void> runDecide(QPointer<OrderIssuesModel> self, QString id, nlohmann::ordered_json body);
  static QCoro::Task<void> runApproveFull(QPointer<OrderIssuesModel> self, QString id);
  const nlohmann::ordered_json* find(const QString& id) const;
  int moneyDecimals() const;
  void show();

  QPointer<OrdersScreenTill> till_;
  bool loading_ = true;
  bool failed_ = false;
  QString filter_ = QStringLiteral("open");
  std::vector<nlohmann::ordered_json> issues_;
  std::optional<QString> expanded_;
  std::optional<QString> saving_;
  int loadGeneration_ = 0;
  ListModel<OrderIssueRow> rows_;
};

}  // namespace vel
