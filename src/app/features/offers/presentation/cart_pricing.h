#pragma once
// The pricing of the live cart: server-evaluated offers, the reward voucher,
// the coupon, the manual cart discount and line price overrides with the
// manager approval they may need. The cart holder owns one CartPricing,
// implements CartPricingHost for it and forwards its pricing operations here;
// CartPricing keeps the pricing as one value (CartPricingState, state()) the
// holder's listeners read.
//
// What the holder must do:
//   - call scheduleOffers() from its change hook after every emitted state
//     except OffersUpdatedState;
//   - call spreadManualDiscount() inside its totals recalculation, after it
//     stored the invoice's subtotal, whenever the cart has lines;
//   - call resetOffers() where the cart is emptied, replaced, restored or
//     reset (and clearOffersRest() too on a reset for a new sign-in);
//   - ask readyToCharge() before payment starts.
//
// UI thread only.
#include <QtCore/QObject>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "core/money/decimal.h"
#include "core/time/clock.h"
#include "features/offers/data/coupon_repo.h"
#include "features/offers/data/discount_approval_repo.h"
#include "features/offers/data/offers_repo.h"
#include "features/sale/cart_pricing_state.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class INVOICEController;
class SelectedOrderModel;

// What CartPricing needs of the cart holder.
class CartPricingHost {
 public:
  // The holder's states that pricing emits (they carry no data).
  enum class State { GetDiscount, OffersUpdated };

  virtual ~CartPricingHost() = default;
  // The cart draft, edited in place.
  virtual SelectedOrderModel& cart() = 0;
  virtual INVOICEController& invoice() = 0;
  // The holder's totals recalculation (which calls spreadManualDiscount()).
  virtual void recalculateTotals() = 0;
  virtual void emitState(State state) = 0;
  virtual bool isClosed() const = 0;
  // The signed-in cashier holds this permission (CartPricing::signedInUserHolds).
  virtual bool cashierHolds(const QString& permission) const = 0;
  // True (after telling the cashier why) when the cart takes no edit now.
  virtual bool refusesEdits() { return false; }
};

// One submit of the manager approval dialog.
struct ManagerApprovalEntry {
  QString approverId;
  QString pin;
};

// The manager approval dialog as pricing uses it; the till's own dialog is
// installed by the composition root, a test gives its own.
class DiscountApprovalPrompt {
 public:
  // Answers none to close the dialog as approved, or a text to show while
  // the PIN is cleared and the dialog stays open.
  using Verify = std::function<QCoro::Task<std::optional<QString>>(ManagerApprovalEntry)>;

  virtual ~DiscountApprovalPrompt() = default;
  // Lists the approvers holding `permission`; true when closed as approved.
  virtual QCoro::Task<bool> ask(QString title, QString message, QString permission, Verify verify) = 0;
};

class CartPricing : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kOffersDebounceMs = 450;
  static constexpr qint64 kOffersRestMs = 600 * 1000;
  // Answers in a row that may move a percent discount's shares and so ask
  // again, before the cart prices locally instead.
  static constexpr int kMaxReshareAsks = 3;
  // What a cashier must hold to give a discount or change a price; also the
  // permission the approving manager needs.
  static constexpr const char* kDiscountPermission = "order_discount";

  CartPricing(CartPricingHost& host, OffersRepo& offers, CouponRepo& coupons, DiscountApprovalRepo& approvals,
              QObject* parent = nullptr);
  ~CartPricing() override;

  // The approval dialog; until one is set, no approval can be given.
  void setApprovalPrompt(std::shared_ptr<DiscountApprovalPrompt> prompt);
  bool hasApprovalPrompt() const { return prompt_ != nullptr; }
  // The permission test of the user signed in to `prefs` (for the host's
  // cashierHolds).
  static bool signedInUserHolds(const CacheHelper& prefs, const QString& permission);

  // ---- Offers ----
  // The change hook's step: debounce, or clear an answer the cart outgrew.
  void scheduleOffers();
  // Ask now. None when no request was made or its reply was not applied.
  QCoro::Task<std::optional<OfferEvaluateOutcome>> evaluateOffersNow();
  // Back to idle, voucher dropped; emits nothing; a rest stays.
  void resetOffers();
  // A new sign-in: the offers rest ends too.
  void clearOffersRest() { state_.offersOffUntil.reset(); }
  // The cart became the server order `orderId` (a kitchen send placed it):
  // an applied answer stays while the cart holds only that order's lines,
  // so the sale is charged what its offers made it. Any new line ends it.
  void keepOffersFor(const std::optional<QString>& orderId);
  nlohmann::ordered_json offersBody() const;
  bool offersEligible() const;
  bool hasAppliedOffers() const;

  // False while the totals could still change under the cashier: an offers
  // request or its debounce is pending for a body other than the applied
  // one, a coupon is being checked again, or an approval lapsed.
  bool readyToCharge() const;
  bool offersPendingForCurrentCart() const;

  // ---- Voucher ----
  // None when applied, else the error text (also kept in voucherError).
  QCoro::Task<std::optional<QString>> applyVoucher(QString raw);
  void removeVoucher();

  // ---- Coupon ----
  // As the coupon dialog and a restored parked cart give it.
  void applyCoupon(const QString& code, const Decimal& discount);
  // The validation's answer: its type and value let the discount follow the
  // subtotal.
  void applyCouponQuote(const CouponQuote& quote);
  void setCoupon(const QString& code);
  void removeCoupon();
  // Validates the code against the cart (the coupon dialog's apply); none on
  // success, else the failure's text.
  QCoro::Task<std::optional<QString>> validateAndApplyCoupon(QString code);

  // ---- Manual discount ----
  // None when applied; the refusal text when the cashier may not discount.
  std::optional<QString> applyManualDiscount(const std::optional<ManagerDiscountApproval>& approval,
                                             const QString& mode, const QString& reason, const Decimal& value);
  void removeManualDiscount();
  // Called by the holder's recalculation; also follows the coupon and the
  // approval as the cart changes.
  void spreadManualDiscount();
  // The amount a discount of this mode and value takes: of the subtotal, or
  // while offers are applied of what they left.
  Decimal manualDiscountPreview(const QString& mode, const Decimal& value) const;
  Decimal projectedReductionPct(std::optional<int> editIndex = std::nullopt,
                                std::optional<Decimal> editUnit = std::nullopt,
                                std::optional<Decimal> orderDiscountPct = std::nullopt) const;

  // ---- Line price ----
  // None restores the catalog price. The refusal text when the cashier may
  // not change prices.
  std::optional<QString> editLinePrice(int index, std::optional<Decimal> newUnitPrice,
                                       const std::optional<QString>& reason = std::nullopt,
                                       const std::optional<ManagerDiscountApproval>& approval = std::nullopt);

  // ---- Sheets' apply steps (checks, policy, approval, then the operation) ----
  // None when applied; else the text to show under the sheet, empty when
  // there is nothing to show (the approval was not given, the line left the
  // cart, the holder closed).
  QCoro::Task<std::optional<QString>> submitManualDiscount(QString mode, QString typedValue, std::optional<QString> reason);
  QCoro::Task<std::optional<QString>> submitLinePrice(int index, QString typedPrice, std::optional<QString> reason);
  // The manager approval for `pct` (none when not given).
  QCoro::Task<std::optional<ManagerDiscountApproval>> requestDiscountApproval(QString reason, Decimal pct,
                                                                              std::optional<Decimal> limit);
  // An approval that lapsed as the cart changed (state().approvalLapsed) is
  // asked for again.
  QCoro::Task<bool> reapprove();

  // The display text of an offers or voucher error.
  static QString localizedError(const std::optional<QString>& code, const std::optional<QString>& message);

  // What the holder's listeners read; changed() tells them it may differ.
  const CartPricingState& state() const { return state_; }
  bool offersTimerActive() const { return offersTimer_.isActive(); }
  // Forgets the refused coupon (state().droppedCoupon) and its reason.
  void dismissDroppedCoupon();

 signals:
  // The state or the timer may have changed.
  void changed();

 private:
  // An approval given for the cut is stored on the draft; the totals and
  // offers follow the new prices.
  void takeApprovalAndReprice(const std::optional<ManagerDiscountApproval>& approval);
  void clearEvaluation();
  bool keepsOffersForOrder() const;
  void applyEvaluation(const OfferEvaluation& evaluation, const QString& json);
  void dropVoucher();
  QString bodyText() const;
  void emitHost(CartPricingHost::State state);
  void followCoupon();
  void followApproval();
  void storeApproval(const ManagerDiscountApproval& approval, const Decimal& pct);
  QCoro::Task<void> revalidateCoupon(QString code, Decimal subtotal);
  std::optional<QString> refusalUnlessPermitted() const;
  Decimal orderDiscountPct() const;
  // What the manual discount is measured against.
  Decimal discountBase() const;

  CartPricingHost& host_;
  OffersRepo& offers_;
  CouponRepo& coupons_;
  DiscountApprovalRepo& approvals_;
  std::shared_ptr<DiscountApprovalPrompt> prompt_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  CartPricingState state_;

  // The debounce, and what tells an answer from an older request's.
  ClockTimer offersTimer_;
  int offersSeq_ = 0;  // bumped by every request and reset
  std::optional<QString> inFlightBody_;
  // Answers in a row whose applying moved the manual shares, so that the
  // cart asked again; bounded so that a server whose offers follow the
  // shares cannot keep the till asking.
  int reshareAsks_ = 0;
  int couponCheckSeq_ = 0;  // bumped by every coupon check and change
};

}  // namespace vel
