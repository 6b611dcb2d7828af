/*
 * Checks a coupon code and fills the chips from which one can be picked. A typed code and a tapped
 * chip both end in getCouponData, which reads the code from couponText_, emits loading, waits for
 * the repo, then emits error or success. The chips load separately and emit no phase.
 */
#include "features/offers/presentation/coupon_cubit.h"

#include <QCoroTask>

namespace vel {

CouponCubit::CouponCubit(CouponRepo& repo, QObject* parent)
    : Cubit(CouponDialogState{}, parent),
      repo_(repo),
      eligible_([](const EligibleCouponRow& r) { return r.coupon.code; },
                {{"code", [](const EligibleCouponRow& r) { return QVariant(r.coupon.code); }},
                 {"label", [](const EligibleCouponRow& r) { return QVariant(r.label); }}},
                this)
{
}

void CouponCubit::setCouponText(const QString& text)
{
  // Without this test, a field bound both ways would be notified again by its own write.
  if (text == couponText_) return;
  couponText_ = text;
  emit couponTextChanged();
}

void CouponCubit::emitPhase(CouponDialogState::Phase phase, QString message)
{
  CouponDialogState next;
  next.phase = phase;
  next.message = std::move(message);
  next.serial = state().serial + 1;
  emitState(std::move(next));
}

QString CouponCubit::chipLabel(const EligibleCoupon& coupon)
{
  // A percentage coupon VIP of 12.5 rounds half away from zero to 13 and reads "VIP -13%".
  QString label = coupon.code + QStringLiteral(" -") + coupon.value.roundHalfAwayFromZero(0).toFixed(0);
  if (coupon.type == u"percentage") label += u'%';
  return label;
}

QCoro::Task<void> CouponCubit::loadEligibleCoupons(QString customerId, Decimal subtotal)
{
  if (customerId.isEmpty()) co_return;
  const std::weak_ptr<bool> alive = alive_;
  const Result<QList<EligibleCoupon>> r = co_await repo_.getEligibleCoupons(customerId, subtotal);
  // The cubit may be destroyed or closed during the wait, so this test comes before any member is
  // touched.
  if (alive.expired() || !*alive.lock() || isClosed() || !r) co_return;
  std::vector<EligibleCouponRow> rows;
  for (const EligibleCoupon& c : r.value()) rows.push_back({c, chipLabel(c)});
  eligible_.replace(std::move(rows));
}

QCoro::Task<void> CouponCubit::getCouponData(std::optional<QString> customerId, Decimal subtotal)
{
  const QString code = couponText_.trimmed();
  if (code.isEmpty()) co_return;
  const std::weak_ptr<bool> alive = alive_;
  emitPhase(CouponDialogState::Phase::loading);
  const Result<CouponQuote> r = co_await repo_.validateCoupon(code, customerId, subtotal);
  if (alive.expired() || !*alive.lock() || isClosed()) co_return;
  if (!r) {
    emitPhase(CouponDialogState::Phase::error, r.failure().message);
    co_return;
  }
  // Stored before success is emitted, because listeners may read quote() as soon as they hear it.
  quote_ = r.value();
  emitPhase(CouponDialogState::Phase::success);
}

void CouponCubit::applyEligibleCoupon(const EligibleCoupon& coupon, std::optional<QString> customerId, Decimal subtotal)
{
  // Must come first: getCouponData takes its code from this text.
  setCouponText(coupon.code);
  getCouponData(std::move(customerId), subtotal);
}

}  // namespace vel
