#pragma once
// Split by items: the guests of one unpaid order each pay for the lines
// given to them, in cash or by card, every payment posted at once as a
// tender of the order; once every guest who owes something has paid, one
// settle closes the order over all those tenders. Dues are exact decimals
// at the currency's places and add up to the order's total, the last guest
// still to pay taking the rounding difference. QML: SplitByItemsSheetView.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "core/state/list_model.h"
#include "features/checkout/domain/settle_key.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

class CheckoutRemoteDs;
class HttpHelper;
class VoDialogPresenter;

// The dues of the guests of a split: `lineTotals` by guest, `paid` the
// amounts of the guests who paid. Each due is the guest's share of the
// total at `decimals` places; the last guest still to pay takes the rest.
std::vector<Decimal> splitDues(const Decimal& total, const std::vector<Decimal>& lineTotalsByGuest,
                               const std::map<int, Decimal>& paid, int decimals);

struct GuestSplitLineRow {
  QString lineId;
  QString name;
  int guest = 0;
  bool operator==(const GuestSplitLineRow&) const = default;
};

struct SplitGuestRow {
  int index = 0;
  QString label;
  QString due;
  int pay = 0;  // 0 none, 1 sending, 2 paid
  QString lockedMethod;
  bool operator==(const SplitGuestRow&) const = default;
};

class SplitByItemsSheet : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString totalText READ totalText CONSTANT)
  Q_PROPERTY(int guestCount READ guestCount NOTIFY changed)
  Q_PROPERTY(bool frozen READ frozen NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool settling READ settling NOTIFY changed)
  Q_PROPERTY(bool canSettle READ canSettle NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(QAbstractItemModel* guests READ guests CONSTANT)

 public:
  // `remote` posts the tenders and the settle and records its outcome.
  SplitByItemsSheet(CheckoutRemoteDs& remote, std::shared_ptr<VoDialogPresenter> dialogs, Orders order,
                    QString currencyCode, QObject* parent = nullptr);

  QString totalText() const { return money(total_); }
  int guestCount() const { return guestCount_; }
  // Guests and lines no longer change once any guest tried to pay: a retry
  // after an unknown outcome must send the same amount under its key.
  bool frozen() const { return !locked_.empty(); }
  bool busy() const;
  bool settling() const { return settling_; }
  bool anyPaid() const;
  bool allPaid() const;
  bool canSettle() const { return allPaid() && anyPaid(); }
  QString error() const { return error_; }
  QAbstractItemModel* lines() { return &lineRows_; }
  QAbstractItemModel* guests() { return &guestRows_; }
  std::vector<Decimal> dues() const;
  QString guestKey(int guest) const { return baseKey_ + QStringLiteral("-g") + QString::number(guest); }
  bool settled() const { return settled_; }
  // The sheet was left after a payment the back end did not confirm.
  bool leftUnconfirmed() const { return leftUnconfirmed_; }

  Q_INVOKABLE void fewer();
  Q_INVOKABLE void more();
  Q_INVOKABLE void assign(const QString& lineId, int guest);
  Q_INVOKABLE void pay(int guest, const QString& method) { payGuest(guest, method); }
  Q_INVOKABLE void settle() { settleOrder(); }
  Q_INVOKABLE void back() { close(); }
  QCoro::Task<void> payGuest(int guest, QString method);
  QCoro::Task<void> settleOrder();
  QCoro::Task<void> close();

 signals:
  void changed();
  void finished();

 private:
  QString money(const Decimal& amount) const;
  void refill();
  void finish(bool settled);

  CheckoutRemoteDs& remote_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
  Orders order_;
  QString currencyCode_;
  int decimals_ = 2;
  Decimal total_;
  std::vector<std::pair<QString, Decimal>> lineTotals_;  // by line id, in order
  std::vector<QString> lineNames_;
  std::map<QString, int> assigned_;
  int guestCount_ = 2;
  QString baseKey_;
  std::map<int, int> pay_;  // 1 sending, 2 paid
  std::map<int, QString> locked_;
  std::map<int, Decimal> paid_;
  std::map<int, QString> tenderIds_;
  SettleKey settleKey_;
  QString error_;
  bool settling_ = false;
  bool unconfirmed_ = false;  // a paid guest's tender has no id
  bool leftUnconfirmed_ = false;
  bool settled_ = false;
  bool done_ = false;
  ListModel<GuestSplitLineRow> lineRows_;
  ListModel<SplitGuestRow> guestRows_;
};

// The split sheet the order details dialog shows over itself.
class SplitSheets : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* current READ current NOTIFY changed)

 public:
  explicit SplitSheets(HttpHelper& http, QObject* parent = nullptr);
  ~SplitSheets() override;
  QObject* current() const { return current_; }
  SplitByItemsSheet* sheet() const { return current_; }
  CheckoutRemoteDs& remote() { return *remote_; }
  struct Outcome {
    bool settled = false;
    bool leftUnconfirmed = false;
  };
  QCoro::Task<Outcome> show(std::shared_ptr<VoDialogPresenter> dialogs, Orders order, QString currencyCode);
  void dismissAll();

 signals:
  void changed();

 private:
  std::unique_ptr<CheckoutRemoteDs> remote_;
  QPointer<SplitByItemsSheet> current_;
};

}  // namespace vel
