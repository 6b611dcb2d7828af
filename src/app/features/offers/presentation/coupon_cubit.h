#pragma once
// The coupon dialog's state holder, one per opened dialog: the code being
// typed, the attached customer's eligible coupons as chips, and the last
// validation. On success the dialog hands the quote to the cart
// (CartPricing::applyCouponQuote) and closes.
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "core/state/list_model.h"
#include "features/offers/data/coupon_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct CouponDialogState {
  enum class Phase { initial, loading, error, success };
  Phase phase = Phase::initial;
  QString message;  // the failure's text in `error`
  // Counts emissions, so two answers of the same kind both reach listeners.
  int serial = 0;
  bool operator==(const CouponDialogState&) const = default;
};

struct EligibleCouponRow {
  EligibleCoupon coupon;
  QString label;  // "SAVE -10", "VIP -13%"
  bool operator==(const EligibleCouponRow&) const = default;
};

class CouponCubit : public Cubit<CouponDialogState> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the coupon dialog")
  Q_PROPERTY(QString couponText READ couponText WRITE setCouponText NOTIFY couponTextChanged)
  Q_PROPERTY(QAbstractListModel* eligibleCoupons READ eligibleCoupons CONSTANT)

 public:
  explicit CouponCubit(CouponRepo& repo, QObject* parent = nullptr);

  QString couponText() const { return couponText_; }
  void setCouponText(const QString& text);
  QAbstractListModel* eligibleCoupons() { return &eligible_; }
  const ListModel<EligibleCouponRow>& eligibleRows() const { return eligible_; }
  const std::optional<CouponQuote>& quote() const { return quote_; }

  // A failure leaves the chips as they were.
  QCoro::Task<void> loadEligibleCoupons(QString customerId, Decimal subtotal);
  // Validates the typed code; a blank code does nothing.
  QCoro::Task<void> getCouponData(std::optional<QString> customerId, Decimal subtotal);
  // The chip's code goes into the field and is validated.
  void applyEligibleCoupon(const EligibleCoupon& coupon, std::optional<QString> customerId, Decimal subtotal);

  // The code, " -" and the value without decimals, "%" for a percent coupon.
  static QString chipLabel(const EligibleCoupon& coupon);

 signals:
  void couponTextChanged();

 private:
  void emitPhase(CouponDialogState::Phase phase, QString message = {});

  CouponRepo& repo_;
  QString couponText_;
  std::optional<CouponQuote> quote_;
  ListModel<EligibleCouponRow> eligible_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~CouponCubit() override { *alive_ = false; }
};

}  // namespace vel
