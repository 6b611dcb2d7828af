#pragma once
// The paid success view as the completions see it: the ids it shows (which
// may arrive after it opened), what it is given, and the port that opens it.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct PaidSuccessIds {
  QString target;
  QString orderNumber;
  bool operator==(const PaidSuccessIds&) const = default;
};

// The ids the success view shows; they change once the paid order is read.
class PaidSuccessLive : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString target READ target NOTIFY changed)
  Q_PROPERTY(QString orderNumber READ orderNumber NOTIFY changed)
  // Shown only once a receipt print has really started.
  Q_PROPERTY(bool printing READ printing NOTIFY changed)
 public:
  explicit PaidSuccessLive(PaidSuccessIds ids, QObject* parent = nullptr) : QObject(parent), ids_(std::move(ids)) {}
  const PaidSuccessIds& ids() const { return ids_; }
  QString target() const { return ids_.target; }
  QString orderNumber() const { return ids_.orderNumber; }
  bool printing() const { return printing_; }
  void setPrinting(bool printing)
  {
    if (printing == printing_) return;
    printing_ = printing;
    emit changed();
  }
  void set(const PaidSuccessIds& ids)
  {
    if (ids == ids_) return;
    ids_ = ids;
    emit changed();
  }
 signals:
  void changed();

 private:
  PaidSuccessIds ids_;
  bool printing_ = false;
};

// The paid order as read back from the back end.
struct SettledOrder {
  QString orderNumber;  // the display number; may be blank
  QString target;       // the table name or the translated order type; may be blank
  nlohmann::ordered_json record;
};

// What the success view is given.
struct PaidSuccessRequest {
  // Who the sale was for and its number ("—" for none); the live ids win
  // once they are set.
  QString target;
  QString orderNumber;
  std::optional<Decimal> change;  // only above 0.009
  std::optional<Decimal> paidAmount;
  Decimal total;
  QString currencyCode;
  QString payMethodLabel;
  // The ids, and whether a print started (liveIds->printing()).
  std::shared_ptr<PaidSuccessLive> liveIds;
  // The success view's print button.
  std::function<void()> reprint;
  // What the pay screen's own completion adds; a split or existing-order
  // payment leaves them empty.
  bool printed = false;
  bool isDineInTable = false;
  std::function<void()> preview;
  std::function<void()> whatsapp;
  std::function<void()> printKitchen;
  std::function<void()> closeTable;
};

// Shows the paid success view; completes when the cashier closed it. The
// composition root owns the one view and passes this to whoever completes
// a payment.
class PaidSuccessShower {
 public:
  virtual ~PaidSuccessShower() = default;
  virtual QCoro::Task<void> show(PaidSuccessRequest request) = 0;
};

}  // namespace vel
