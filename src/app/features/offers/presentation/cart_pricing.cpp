/*
 * Prices offers, voucher, coupon, manual discount and line overrides, writing the results into the
 * host's cart and invoice. A cart change goes through scheduleOffers and a delay to
 * evaluateOffersNow, whose answer is applied only if the request body built from the cart still
 * equals the one sent. Once the manual discount is spread, the coupon and the manager's approval
 * are checked against the new figures. Sequence numbers discard overtaken answers, and coroutines
 * check alive_ before using members after an await. In returned optional texts, none means no
 * error, an empty string a quiet stop, and other text a message for the cashier.
 */
#include "features/offers/presentation/cart_pricing.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>

#include <algorithm>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"
#include "features/offers/domain/pricing_rules.h"
#include "features/sale/invoice_controller.h"
#include "features/sale/cart_draft.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Slack in percentage points for comparing cuts, as they come from divisions: with 10 approved,
// 10.0005 still passes and 10.01 does not.
Decimal cartPricingTolerance() { return *Decimal::parse("0.001"); }

// Blank text counts as absent, but text that passes is returned untrimmed.
std::optional<QString> cartPricingNonBlank(const std::optional<QString>& t)
{
  if (!t || t->trimmed().isEmpty()) return std::nullopt;
  return t;
}

// One submit of the approval dialog: the back end's answer decides.
QCoro::Task<std::optional<QString>> cartPricingVerifyApproval(DiscountApprovalRepo* repo, QString reason, Decimal pct,
                                                              std::shared_ptr<std::optional<ManagerDiscountApproval>> kept,
                                                              ManagerApprovalEntry entry)
{
  // The parameters are taken by value because the coroutine outlives the call that started it; a
  // reference could dangle once it suspends here.
  auto answer = co_await repo->approve(entry.approverId, entry.pin, reason, pct);
  if (answer.first) {
    *kept = std::move(answer.first);
    // None tells the dialog the entry was accepted. The approval itself travels through kept,
    // since the return value has room only for an error text.
    co_return std::nullopt;
  }
  co_return answer.second.value_or(translate(QStringLiteral("discountSheet.approvalFailed")));
}

}  // namespace

CartPricing::CartPricing(CartPricingHost& host, OffersRepo& offers, CouponRepo& coupons,
                         DiscountApprovalRepo& approvals, QObject* parent)
    : QObject(parent), host_(host), offers_(offers), coupons_(coupons), approvals_(approvals)
{
  // One armed delay gives one request; scheduleOffers arms it again for a later change.
  offersTimer_.setSingleShot(true);
  connect(&offersTimer_, &ClockTimer::timeout, this, [this] {
    // The cart may have come back to the body already answered.
    if (state_.offerEvaluation && state_.appliedOffersBody == bodyText()) return;
    evaluateOffersNow();
  });
}

// Suspended coroutines hold a weak reference to this flag, so one that resumes after destruction
// stops before it reaches a member.
CartPricing::~CartPricing() { *alive_ = false; }

void CartPricing::setApprovalPrompt(std::shared_ptr<DiscountApprovalPrompt> prompt) { prompt_ = std::move(prompt); }

bool CartPricing::signedInUserHolds(const CacheHelper& prefs, const QString& permission)
{
  // Fails closed: no cached user, or an error while reading it, counts as not holding the
  // permission.
  try {
    const auto cached = CachingData::getCachedUserData(prefs);
    return cached && cached->user && cached->user->holds(permission);
  } catch (...) {
    reportCaught(u"cashier permission");
    return false;
  }
}

// ---- Offers ----

Json CartPricing::offersBody() const { return host_.cart().offersEvaluateBody(state_.voucherCode); }

// The serialized request doubles as the cart's fingerprint. Whatever goes into the body, the
// voucher code included, makes an earlier answer stale when it changes.
QString CartPricing::bodyText() const { return QString::fromStdString(offersBody().dump()); }

bool CartPricing::offersEligible() const
{
  const SelectedOrderModel& cart = host_.cart();
  // A cart that already has a server order id is not evaluated again; keepsOffersForOrder decides
  // whether it keeps the answer it had.
  return !cart.products.empty() && !cart.serverOrderId;
}

bool CartPricing::hasAppliedOffers() const { return state_.offerEvaluation && state_.offerEvaluation->hasEffect(); }

bool CartPricing::offersPendingForCurrentCart() const
{
  // Pending means a request is armed or under way, the cart may be evaluated, and the answer held
  // is not already for this exact body.
  if (!offersTimer_.isActive() && !state_.offersLoading) return false;
  if (!offersEligible()) return false;
  return !(state_.offerEvaluation && state_.appliedOffersBody == bodyText());
}

bool CartPricing::readyToCharge() const
{
  // A lapsed approval blocks charging only while there are lines. Together with a running offers
  // request and a running coupon check, it is one of three reasons to wait.
  const bool approvalMissing = state_.approvalLapsed && !host_.cart().products.empty();
  return !offersPendingForCurrentCart() && !state_.couponChecking && !approvalMissing;
}

void CartPricing::emitHost(CartPricingHost::State state)
{
  // Listeners of this object hear the change even when the host is closed; only the host's own
  // state is held back then.
  emit changed();
  if (host_.isClosed()) return;
  host_.emitState(state);
}

void CartPricing::keepOffersFor(const std::optional<QString>& orderId)
{
  const auto id = cartPricingNonBlank(orderId);
  // The order is remembered only when offers with an effect are applied and the id is not blank;
  // otherwise an earlier mark is cleared.
  state_.keptForOrder = hasAppliedOffers() && id ? id : std::nullopt;
}

bool CartPricing::keepsOffersForOrder() const
{
  const SelectedOrderModel& cart = host_.cart();
  if (!state_.keptForOrder || !state_.offerEvaluation || cart.serverOrderId != state_.keptForOrder) return false;
  // A single line that did not come from the server means the cart has grown beyond the order the
  // answer priced, so the offers are not kept.
  for (const auto& line : cart.products)
    if (!line.isServerLine) return false;
  return true;
}

void CartPricing::scheduleOffers()
{
  if (host_.isClosed()) return;
  if (!offersEligible()) {
    // The cart has just become its saved order: its evaluation stays as applied and only the timer
    // is stopped.
    if (keepsOffersForOrder()) {
      offersTimer_.stop();
      emit changed();
      return;
    }
    offersTimer_.stop();
    // Raising the number makes a request already under way return without applying its answer.
    ++offersSeq_;
    state_.offersLoading = false;
    inFlightBody_.reset();
    if (state_.offerEvaluation) {
      clearEvaluation();
      followCoupon();
    }
    emit changed();
    return;
  }
  const QString json = bodyText();
  // The answer held was made for this very body, so asking again would bring nothing new.
  if (state_.offerEvaluation && json == state_.appliedOffersBody) return;
  if (state_.offerEvaluation) {
    // Until the next answer the totals are local, with the coupon's amount
    // for the cart as it is now.
    clearEvaluation();
    followCoupon();
  }
  // After the server reported offers as disabled, requests rest for a while. An entered voucher
  // breaks the rest, as its code has to be judged by the server.
  if (!state_.voucherCode && state_.offersOffUntil && Clock::now() < *state_.offersOffUntil) {
    emit changed();
    return;
  }
  offersTimer_.start(kOffersDebounceMs);
  emit changed();
}

QCoro::Task<std::optional<OfferEvaluateOutcome>> CartPricing::evaluateOffersNow()
{
  offersTimer_.stop();
  if (host_.isClosed() || !offersEligible()) co_return std::nullopt;
  const std::weak_ptr<bool> alive = alive_;
  Json body = offersBody();
  const QString json = QString::fromStdString(body.dump());
  // The number marks this request as the newest. If another request, a reset or an ineligible cart
  // raises it during the await, this answer is ignored.
  const int n = ++offersSeq_;
  state_.offersLoading = true;
  inFlightBody_ = json;
  emitHost(CartPricingHost::State::OffersUpdated);

  // Read before the body is moved away: the branches below must know whether this request carried
  // a code, whatever the state holds by then.
  const std::optional<QString> sentVoucher =
      body.contains("voucher_code") ? std::optional<QString>(QString::fromStdString(body["voucher_code"].get<std::string>()))
                                    : std::nullopt;
  OfferEvaluateOutcome outcome = co_await offers_.evaluate(std::move(body));
  // The order of these tests matters: alive_ comes first, because host_ and offersSeq_ are members
  // and may be gone.
  if (alive.expired() || !*alive.lock() || host_.isClosed() || offersSeq_ != n) co_return std::nullopt;
  state_.offersLoading = false;
  inFlightBody_.reset();

  // An answer for a cart that has changed since is never applied: its total
  // would be charged for lines it did not see. A request for the cart as it
  // is now follows (the change already armed the timer).
  if (bodyText() != json) {
    // Covers a cart that changed without arming the timer, which would otherwise be left with no
    // request for its present body.
    if (!offersTimer_.isActive()) scheduleOffers();
    emitHost(CartPricingHost::State::OffersUpdated);
    co_return std::nullopt;
  }

  // No answer at all: the cart falls back to local totals. A voucher cannot be confirmed offline,
  // so it is dropped with an error instead of staying on the cart unpriced.
  if (outcome.isEmpty()) {
    state_.offersOffline = true;
    clearEvaluation();
    if (sentVoucher) {
      state_.voucherError = translate(QStringLiteral("offers.err_offline"));
      dropVoucher();
    }
  } else if (!outcome.evaluation) {
    state_.offersOffline = false;
    clearEvaluation();
    if (sentVoucher) {
      state_.voucherError = localizedError(outcome.code, outcome.message);
      dropVoucher();
      followCoupon();
      emitHost(CartPricingHost::State::OffersUpdated);
      // The code was refused, but the cart may still earn ordinary offers, so it is evaluated
      // again without the code. The error stays for the cashier to read.
      scheduleOffers();
      co_return outcome;
    }
  } else {
    state_.offersOffline = false;
    const OfferEvaluation& evaluation = *outcome.evaluation;
    // An answer to a request with a voucher is applied even when offers are reported as disabled.
    if (evaluation.enabled || sentVoucher) {
      state_.offersOffUntil.reset();
      applyEvaluation(evaluation, json);
      // A percent discount (or one capped by what the offers left) is
      // measured against the answer, so its shares may move: the request
      // then no longer matches the answer, and the cart asks again.
      if (host_.cart().manualDiscountMode) host_.recalculateTotals();
      if (bodyText() != json) {
        // Each new answer can shift the shares and so the body again. The counter bounds that loop
        // at kMaxReshareAsks extra requests in a row.
        if (reshareAsks_ < kMaxReshareAsks) {
          ++reshareAsks_;
          followCoupon();
          emitHost(CartPricingHost::State::OffersUpdated);
          scheduleOffers();
          co_return outcome;
        }
        // The shares never settle: price locally rather than charge an
        // answer for another request.
        clearEvaluation();
        // With the evaluation gone the discount base is the plain subtotal again, so the totals
        // must be worked out anew.
        host_.recalculateTotals();
      }
      reshareAsks_ = 0;
    } else {
      // Offers are disabled on the server: scheduleOffers sends nothing without a voucher until
      // this time has passed.
      state_.offersOffUntil = Clock::now().addMSecs(kOffersRestMs);
      clearEvaluation();
    }
  }
  followCoupon();
  emitHost(CartPricingHost::State::OffersUpdated);
  co_return outcome;
}

void CartPricing::applyEvaluation(const OfferEvaluation& evaluation, const QString& json)
{
  state_.offerEvaluation = evaluation;
  state_.appliedOffersBody = json;
  INVOICEController& invoice = host_.invoice();
  // An evaluation without effect is still remembered as the answer for this body, but the invoice
  // keeps its local totals.
  if (evaluation.hasEffect()) invoice.appliedOffers = evaluation.appliedTotals();
  else invoice.appliedOffers.reset();
  SelectedOrderModel& cart = host_.cart();
  cart.applyOffers = true;
  cart.voucherCode = state_.voucherCode;
  const QList<OfferReceiptLine> lines = evaluation.receiptLines();
  cart.offerLines.assign(lines.begin(), lines.end());
  // The cart carries the same text as appliedOffersBody, which ties its offer lines to the request
  // they were priced for.
  cart.offersSignature = json;
}

void CartPricing::clearEvaluation()
{
  // Undoes applyEvaluation in the state, the invoice and the cart together, so none of them keeps
  // a figure of the old answer. Only the cart's copy of the voucher code goes; the one in the
  // state stays and is sent with the next request.
  state_.keptForOrder.reset();
  state_.offerEvaluation.reset();
  state_.appliedOffersBody.reset();
  host_.invoice().appliedOffers.reset();
  SelectedOrderModel& cart = host_.cart();
  cart.applyOffers = false;
  cart.voucherCode.reset();
  cart.offerLines.clear();
  cart.offersSignature.reset();
}

void CartPricing::resetOffers()
{
  offersTimer_.stop();
  // An evaluation still under way must not bring back what is cleared here, so its number is made
  // stale.
  ++offersSeq_;
  state_.offersLoading = false;
  inFlightBody_.reset();
  state_.offersOffline = false;
  reshareAsks_ = 0;
  state_.voucherError.reset();
  dropVoucher();
  clearEvaluation();
  // Comes after clearEvaluation, because followCoupon does nothing while the invoice has applied
  // offers.
  followCoupon();
  emit changed();
}

QString CartPricing::localizedError(const std::optional<QString>& code, const std::optional<QString>& message)
{
  // A known code gets the translated text, an unknown one the server's own message, and without
  // either the general invalid-voucher text is used.
  if (const auto key = PricingRules::offerErrorKey(code)) return translate(*key);
  if (message && !message->trimmed().isEmpty()) return message->trimmed();
  return translate(QStringLiteral("offers.err_voucher_invalid"));
}

// ---- Voucher ----

void CartPricing::dropVoucher()
{
  // Clears the code and its details only. The evaluation that may have used it is left to the
  // caller, which also decides whether to ask again.
  state_.voucherCode.reset();
  state_.voucherInfo.reset();
  host_.cart().voucherCode.reset();
}

QCoro::Task<std::optional<QString>> CartPricing::applyVoucher(QString raw)
{
  if (host_.refusesEdits()) co_return QString();
  const std::weak_ptr<bool> alive = alive_;
  // Ends the loading state begun by the lookup and shows the error in the panel, besides returning
  // it. It uses members, so it may run only after the alive check.
  auto fail = [this](const QString& text) -> std::optional<QString> {
    state_.offersLoading = false;
    state_.voucherError = text;
    emitHost(CartPricingHost::State::OffersUpdated);
    return text;
  };
  QString code = PricingRules::normalizeVoucherCode(raw);
  if (code.isEmpty()) co_return fail(translate(QStringLiteral("offers.err_empty")));
  // A coupon and a voucher exclude each other: the coupon has to be removed before a voucher is
  // even looked up.
  if (cartPricingNonBlank(host_.cart().couponCode))
    co_return fail(translate(*PricingRules::offerErrorKey(QStringLiteral("one_code_only"))));
  state_.voucherError.reset();
  state_.offersLoading = true;
  emitHost(CartPricingHost::State::OffersUpdated);

  const VoucherLookupOutcome outcome = co_await offers_.lookupVoucher(code);
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return std::nullopt;
  if (!outcome.info) {
    if (!outcome.code) co_return fail(translate(QStringLiteral("offers.err_offline")));
    co_return fail(localizedError(outcome.code, outcome.message));
  }
  const RewardVoucherInfo& info = *outcome.info;
  if (info.status == u"used") co_return fail(localizedError(QStringLiteral("voucher_used"), std::nullopt));
  if (info.status == u"expired") co_return fail(localizedError(QStringLiteral("voucher_expired"), std::nullopt));
  if (info.status != u"active") co_return fail(localizedError(QStringLiteral("voucher_invalid"), std::nullopt));
  // The cart may have been emptied or saved as an order while the lookup ran, and then there is
  // nothing to evaluate the voucher on.
  if (!offersEligible()) co_return fail(translate(QStringLiteral("offers.err_empty")));
  // The server's spelling of the code replaces the typed one, put through the same normalization.
  if (!info.code.isEmpty()) code = PricingRules::normalizeVoucherCode(info.code);
  state_.voucherCode = code;
  state_.voucherInfo = info;

  // The lookup shows only that the voucher is active; whether it holds for this cart is decided by
  // the evaluation.
  co_await evaluateOffersNow();
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return std::nullopt;
  // evaluateOffersNow drops a refused code, so a missing code here means failure and its error is
  // passed on. A code still set means the voucher stands, even if a newer request has taken over.
  if (!state_.voucherCode) co_return state_.voucherError.value_or(translate(QStringLiteral("offers.err_offline")));
  state_.voucherError.reset();
  emitHost(CartPricingHost::State::OffersUpdated);
  co_return std::nullopt;
}

void CartPricing::removeVoucher()
{
  if (host_.refusesEdits()) return;
  dropVoucher();
  state_.voucherError.reset();
  // The applied totals must go first: while they are on the invoice, followCoupon returns without
  // bringing the coupon up to date.
  clearEvaluation();
  followCoupon();
  emitHost(CartPricingHost::State::OffersUpdated);
  scheduleOffers();
}

// ---- Coupon ----

void CartPricing::dismissDroppedCoupon()
{
  // The error is cleared only together with a dropped coupon, so an error about a coupon still on
  // the cart stays visible.
  if (!state_.droppedCoupon) return;
  state_.droppedCoupon.reset();
  state_.couponError.reset();
  emit changed();
}

void CartPricing::setCoupon(const QString& code)
{
  const QString t = code.trimmed();
  // Blank text removes the coupon; other text is stored trimmed.
  if (t.isEmpty()) host_.cart().couponCode.reset();
  else host_.cart().couponCode = t;
}

void CartPricing::applyCoupon(const QString& code, const Decimal& discount)
{
  setCoupon(code);
  state_.couponValue = discount;
  host_.invoice().couponDiscount = discount;
  // Only an amount is known here, not the coupon's type and value. When the subtotal changes,
  // followCoupon therefore cannot adjust it locally and relies on the server's check.
  state_.couponQuote.reset();
  state_.couponSubtotal = host_.invoice().subtotal;
  // A check still running for the earlier coupon must not overwrite this one, so its number is
  // made stale and charging no longer waits for it.
  ++couponCheckSeq_;
  state_.couponChecking = false;
  state_.couponError.reset();
  state_.droppedCoupon.reset();
  emitHost(CartPricingHost::State::GetDiscount);
}

void CartPricing::applyCouponQuote(const CouponQuote& quote)
{
  setCoupon(quote.code);
  state_.couponValue = quote.discount;
  host_.invoice().couponDiscount = quote.discount;
  state_.couponQuote = quote;
  // Records the subtotal the amount belongs to; followCoupon acts once the invoice shows another
  // one.
  state_.couponSubtotal = host_.invoice().subtotal;
  ++couponCheckSeq_;
  state_.couponChecking = false;
  state_.couponError.reset();
  state_.droppedCoupon.reset();
  emitHost(CartPricingHost::State::GetDiscount);
}

void CartPricing::removeCoupon()
{
  host_.cart().couponCode.reset();
  state_.couponValue = Decimal();
  host_.invoice().couponDiscount = Decimal();
  state_.couponQuote.reset();
  ++couponCheckSeq_;
  state_.couponChecking = false;
  state_.couponError.reset();
  state_.droppedCoupon.reset();
  emitHost(CartPricingHost::State::GetDiscount);
}

QCoro::Task<std::optional<QString>> CartPricing::validateAndApplyCoupon(QString code)
{
  if (host_.refusesEdits()) co_return QString();
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) co_return std::nullopt;
  const std::weak_ptr<bool> alive = alive_;
  // Taken before the await: this is the subtotal the server is asked about.
  const Decimal subtotal = host_.invoice().subtotal;
  const Result<CouponQuote> r = co_await coupons_.validateCoupon(trimmed, host_.cart().customerId, subtotal);
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return std::nullopt;
  if (!r) co_return r.failure().message;
  applyCouponQuote(r.value());
  co_return std::nullopt;
}

// The coupon's amount was worked out for one subtotal. While the offers
// answer prices the cart the server applies the code itself; otherwise a
// changed subtotal gets the amount again at once from the coupon's type and
// value when known, and the server checks the code against the new subtotal
// (its minimum, its customer); charging waits for that answer.
void CartPricing::followCoupon()
{
  if (!cartPricingNonBlank(host_.cart().couponCode)) return;
  INVOICEController& invoice = host_.invoice();
  if (invoice.appliedOffers) return;
  const Decimal subtotal = invoice.subtotal;
  if (subtotal == state_.couponSubtotal) return;
  // Stored before the check starts, so further calls with the same subtotal do not send the code
  // again.
  state_.couponSubtotal = subtotal;
  if (state_.couponQuote) {
    if (const auto d = state_.couponQuote->discountOn(subtotal, invoice.decimals())) {
      state_.couponValue = *d;
      invoice.couponDiscount = *d;
    }
  }
  // Not awaited: the task runs at once up to its first await, so couponChecking is already set
  // when this returns and readyToCharge holds the sale back.
  revalidateCoupon(*host_.cart().couponCode, subtotal);
}

QCoro::Task<void> CartPricing::revalidateCoupon(QString code, Decimal subtotal)
{
  const std::weak_ptr<bool> alive = alive_;
  const int seq = ++couponCheckSeq_;
  state_.couponChecking = true;
  emit changed();
  const Result<CouponQuote> r = co_await coupons_.validateCoupon(code, host_.cart().customerId, subtotal);
  // A later check, or a coupon applied or removed meanwhile, has raised the number, and this
  // answer no longer concerns the cart.
  if (alive.expired() || !*alive.lock() || host_.isClosed() || seq != couponCheckSeq_) co_return;
  state_.couponChecking = false;
  INVOICEController& invoice = host_.invoice();
  if (r) {
    const CouponQuote& quote = r.value();
    state_.couponValue = quote.discount;
    invoice.couponDiscount = quote.discount;
    // An answer without type or value leaves the earlier quote in place, so the amount can still
    // be worked out locally at the next change.
    if (quote.type && quote.value) state_.couponQuote = quote;
    state_.couponError.reset();
    emitHost(CartPricingHost::State::GetDiscount);
    co_return;
  }
  const auto* server = r.failureAs<ServerFailure>();
  // Only a 4xx status counts as the server's refusal: 422 drops the coupon, while 503 or a lost
  // connection says nothing about the code and leaves it on the cart.
  const bool refused = server && server->statusCode && *server->statusCode >= 400 && *server->statusCode < 500;
  state_.couponError = r.failure().message;
  if (refused) {
    // The coupon no longer holds for this cart; the cashier is told which.
    state_.droppedCoupon = code;
    host_.cart().couponCode.reset();
    state_.couponValue = Decimal();
    invoice.couponDiscount = Decimal();
    state_.couponQuote.reset();
  } else if (state_.couponValue > subtotal) {
    state_.couponValue = subtotal;
    invoice.couponDiscount = subtotal;
  }
  emitHost(CartPricingHost::State::GetDiscount);
}

// ---- Manual discount ----

std::optional<QString> CartPricing::refusalUnlessPermitted() const
{
  // Checked in the methods that change a price, not only in the sheets, so a direct call meets the
  // same rule.
  if (host_.cashierHolds(QString::fromLatin1(kDiscountPermission))) return std::nullopt;
  return translate(QStringLiteral("discountSheet.noPermission"));
}

std::optional<QString> CartPricing::applyManualDiscount(const std::optional<ManagerDiscountApproval>& approval,
                                                        const QString& mode, const QString& reason,
                                                        const Decimal& value)
{
  if (host_.refusesEdits()) return QString();
  if (auto refusal = refusalUnlessPermitted()) return refusal;
  SelectedOrderModel& cart = host_.cart();
  cart.manualDiscountMode = mode;
  cart.manualDiscountValue = value;
  cart.manualDiscountReason = reason;
  takeApprovalAndReprice(approval);
  return std::nullopt;
}

void CartPricing::takeApprovalAndReprice(const std::optional<ManagerDiscountApproval>& approval)
{
  SelectedOrderModel& cart = host_.cart();
  // Without a new approval the cart's present token stays; followApproval judges whether it still
  // covers the deeper or lighter cut.
  if (approval) {
    cart.discountApprovalToken = approval->token;
    cart.discountApproverId = approval->approverId;
    cart.discountApproverName = approval->approverName;
  }
  // The offers answer and the voucher were priced for the cart before this change, so both are
  // dropped before the totals are worked out.
  resetOffers();
  host_.recalculateTotals();
  emitHost(CartPricingHost::State::GetDiscount);
}

void CartPricing::removeManualDiscount()
{
  if (host_.refusesEdits()) return;
  SelectedOrderModel& cart = host_.cart();
  cart.manualDiscountMode.reset();
  cart.manualDiscountValue.reset();
  cart.manualDiscountReason.reset();
  bool overridden = false;
  for (const auto& line : cart.products) overridden = overridden || line.priceOverride.has_value();
  // One approval serves the order discount and the overridden line prices alike, so it is cleared
  // only when no override still depends on it.
  if (!overridden) {
    cart.discountApprovalToken.reset();
    cart.discountApproverId.reset();
    cart.discountApproverName.reset();
  }
  host_.recalculateTotals();
  emitHost(CartPricingHost::State::GetDiscount);
}

void CartPricing::spreadManualDiscount()
{
  SelectedOrderModel& cart = host_.cart();
  INVOICEController& invoice = host_.invoice();
  // Old shares and reasons are wiped first, so a discount that was removed or now gives a line
  // nothing leaves no trace on it.
  for (auto& line : cart.products) {
    line.manualDiscount = Decimal();
    line.discountReason.reset();
  }
  const bool active = cart.manualDiscountMode && cart.manualDiscountValue && *cart.manualDiscountValue > Decimal() &&
                      !cart.products.empty();
  cart.amountDecimals = invoice.decimals();
  if (!active) {
    invoice.manualDiscount = Decimal();
  } else {
    // The figure is made here once; the invoice, the place-order body's line
    // shares and the audit event all carry it. While offers are applied it
    // is measured against what the offers left: a percent of that, an amount
    // as typed, never more than is left.
    const Decimal amount = PricingRules::discountAmount(*cart.manualDiscountMode, *cart.manualDiscountValue,
                                                        discountBase());
    std::vector<Decimal> totals;
    totals.reserve(cart.products.size());
    for (const auto& line : cart.products) totals.push_back(readAmount(line.price));
    const std::vector<Decimal> shares = PricingRules::spread(totals, amount, invoice.decimals());
    // The shares come back in the order of the lines, one per line, so the index pairs them.
    for (std::size_t i = 0; i < shares.size(); ++i) {
      auto& line = cart.products[i];
      line.manualDiscount = shares[i];
      if (shares[i] > Decimal()) line.discountReason = cart.manualDiscountReason;
    }
    // Summed from the lines rather than taken from amount, so the invoice and the line shares
    // agree to the last minor unit.
    invoice.manualDiscount = cart.manualDiscountTotal();
  }
  followCoupon();
  // Runs last because it measures the cut from the shares just written.
  followApproval();
}

Decimal CartPricing::discountBase() const
{
  const INVOICEController& invoice = host_.invoice();
  if (!invoice.appliedOffers) return invoice.subtotal;
  // With an offers subtotal of 100 and offers of 15, 85 is left, and a 10 percent discount takes
  // 8.50. Offers larger than the subtotal leave 0.
  Decimal left = invoice.appliedOffers->subtotal - invoice.appliedOffers->discountTotal;
  if (left.isNegative()) left = Decimal();
  return std::min(left, invoice.subtotal);
}

Decimal CartPricing::manualDiscountPreview(const QString& mode, const Decimal& value) const
{
  return PricingRules::discountAmount(mode, value, discountBase());
}

Decimal CartPricing::orderDiscountPct() const
{
  const Decimal subtotal = host_.invoice().subtotal;
  // Guards the division: an empty or free cart has a discount of 0 percent. Otherwise a discount
  // of 5 on 40 gives 12.5.
  if (subtotal <= Decimal()) return Decimal();
  return host_.cart().manualDiscountTotal() / subtotal * Decimal(100);
}

Decimal CartPricing::projectedReductionPct(std::optional<int> editIndex, std::optional<Decimal> editUnit,
                                           std::optional<Decimal> orderDiscountPctIn) const
{
  // Without a given percent, the discount now on the cart is used, so a line edit is judged
  // together with it.
  return PricingRules::projectedReductionPct(host_.cart().products, orderDiscountPctIn.value_or(orderDiscountPct()),
                                             editIndex, editUnit);
}

// An approval covers the cut it was given for. As the cart changes (an
// amount discount over fewer lines, a line removed) the cut is measured
// again; when it goes deeper than approved, the token no longer speaks for
// the order and a manager must approve again.
void CartPricing::followApproval()
{
  SelectedOrderModel& cart = host_.cart();
  bool overridden = false;
  for (const auto& line : cart.products) overridden = overridden || line.priceOverride.has_value();
  const bool adjusted = cart.manualDiscountMode.has_value() || overridden;
  const Decimal projected = projectedReductionPct();
  const auto token = cartPricingNonBlank(cart.discountApprovalToken);
  if (!token) {
    state_.approvedToken.reset();
    // Without a token the lapse ends only when nothing is adjusted any more or the last known
    // policy allows the cut. Until then the mark stays and blocks charging.
    if (!adjusted || (state_.lastPolicy && !state_.lastPolicy->needsApproval(projected))) state_.approvalLapsed = false;
    return;
  }
  // A token not seen before sets the baseline: the cut measured now is taken as the approved one.
  if (token != state_.approvedToken) {
    state_.approvedToken = token;
    state_.approvedPct = projected;
    state_.approvalLapsed = false;
    return;
  }
  // Example: a discount of 10 on a subtotal of 100 was approved at 10 percent. Lines are removed
  // until 50 is left, the cut becomes 20 percent, and the approval lapses unless the policy allows
  // 20 without one.
  if (projected <= state_.approvedPct + cartPricingTolerance()) return;
  if (state_.lastPolicy && !state_.lastPolicy->needsApproval(projected)) return;
  cart.discountApprovalToken.reset();
  cart.discountApproverId.reset();
  cart.discountApproverName.reset();
  state_.approvedToken.reset();
  state_.approvalLapsed = true;
}

void CartPricing::storeApproval(const ManagerDiscountApproval& approval, const Decimal& pct)
{
  SelectedOrderModel& cart = host_.cart();
  cart.discountApprovalToken = approval.token;
  cart.discountApproverId = approval.approverId;
  cart.discountApproverName = approval.approverName;
  // Noting the token here keeps followApproval from treating it as new and replacing the approved
  // percent with its own measurement.
  state_.approvedToken = approval.token;
  state_.approvedPct = pct;
  state_.approvalLapsed = false;
}

// ---- Line price ----

std::optional<QString> CartPricing::editLinePrice(int index, std::optional<Decimal> newUnitPrice,
                                                  const std::optional<QString>& reason,
                                                  const std::optional<ManagerDiscountApproval>& approval)
{
  if (host_.refusesEdits()) return QString();
  if (auto refusal = refusalUnlessPermitted()) return refusal;
  SelectedOrderModel& cart = host_.cart();
  if (index < 0 || index >= int(cart.products.size())) return std::nullopt;
  auto& line = cart.products[std::size_t(index)];
  // The price before the first override is kept as the catalog price. A second edit finds it set
  // and leaves it, so cuts are not measured against an already lowered price.
  if (!line.catalogUnitPrice) line.catalogUnitPrice = line.initialPrice;
  Decimal unit;
  if (!newUnitPrice) {
    // No new price means back to the catalog price; the kept copy is read before it is cleared,
    // and the line counts as never overridden.
    line.initialPrice = *line.catalogUnitPrice;
    line.priceOverride.reset();
    line.priceReason.reset();
    line.catalogUnitPrice.reset();
    unit = readAmount(line.initialPrice);
  } else {
    line.priceOverride = *newUnitPrice;
    line.priceReason = reason;
    line.initialPrice = lineAmountText(*newUnitPrice);
    unit = *newUnitPrice;
  }
  // Example: 3 pieces at 4.50 make 13.5; with a weight of 0.5 the line comes to 6.75.
  Decimal total = unit * Decimal(line.quantity);
  if (line.weight) total = total * *line.weight;
  line.price = lineAmountText(total);
  takeApprovalAndReprice(approval);
  return std::nullopt;
}

// ---- Sheets ----

QCoro::Task<std::optional<ManagerDiscountApproval>> CartPricing::requestDiscountApproval(QString reason, Decimal pct,
                                                                                         std::optional<Decimal> limit)
{
  if (!prompt_) co_return std::nullopt;
  // Holds the prompt through the await, even if setApprovalPrompt replaces it meanwhile.
  const std::shared_ptr<DiscountApprovalPrompt> prompt = prompt_;
  const QString title = translate(QStringLiteral("discountSheet.approvalTitle"));
  const QString message = translateNamed(QStringLiteral("discountSheet.approvalBody"),
                                         {{QStringLiteral("pct"), pct.toFixed(1)},
                                          {QStringLiteral("limit"), limit.value_or(Decimal()).toFixed(1)}});
  // Shared by this coroutine and the verify calls, which may run once per submit; the accepted one
  // leaves its approval here.
  auto kept = std::make_shared<std::optional<ManagerDiscountApproval>>();
  // The verify function captures the repo and not this object, so it does not depend on this
  // object's lifetime.
  DiscountApprovalRepo* repo = &approvals_;
  const DiscountApprovalPrompt::Verify verify = [repo, reason, pct, kept](ManagerApprovalEntry entry) {
    return cartPricingVerifyApproval(repo, reason, pct, kept, std::move(entry));
  };
  const QString permission = QString::fromLatin1(kDiscountPermission);
  const bool approved = co_await prompt->ask(title, message, permission, verify);
  // Both are required: the dialog's yes and an approval actually given by the back end.
  if (!approved || !*kept) co_return std::nullopt;
  co_return std::optional<ManagerDiscountApproval>(**kept);
}

QCoro::Task<std::optional<QString>> CartPricing::submitManualDiscount(QString mode, QString typedValue,
                                                                     std::optional<QString> reason)
{
  if (host_.refusesEdits()) co_return QString();
  if (host_.refusesEdits()) co_return QString();
  const std::weak_ptr<bool> alive = alive_;
  // Text that does not read as a number becomes 0 and gets the same message as a typed 0.
  const Decimal input = PricingRules::parseTyped(typedValue).value_or(Decimal());
  if (input <= Decimal()) co_return translate(QStringLiteral("discountSheet.enterValue"));
  if (mode == u"percent" && input > Decimal(100)) co_return translate(QStringLiteral("discountSheet.percentMax"));
  if (!cartPricingNonBlank(reason)) co_return translate(QStringLiteral("discountSheet.reasonRequired"));
  if (auto refusal = refusalUnlessPermitted()) co_return refusal;
  const std::optional<DiscountPolicy> policy = co_await approvals_.policy();
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
  // The limit comes from the back end, so without a policy no discount is given, not even a small
  // one.
  if (!policy) co_return translate(QStringLiteral("discountSheet.needsOnline"));
  state_.lastPolicy = policy;
  const Decimal subtotal = host_.invoice().subtotal;
  const Decimal amount = manualDiscountPreview(mode, input);
  // An amount is turned into a percent of the subtotal to compare it with the limit: 10 on 80 is
  // 12.5.
  const Decimal pct = subtotal > Decimal() ? amount / subtotal * Decimal(100) : Decimal();
  // Measures the deepest line, overrides included, so a small order discount can still need
  // approval on a line whose price was already cut.
  const Decimal projected = projectedReductionPct(std::nullopt, std::nullopt, pct);
  std::optional<ManagerDiscountApproval> approval;
  if (policy->needsApproval(projected)) {
    approval = co_await requestDiscountApproval(*reason, projected, policy->limitPct);
    if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
    // A closed or declined dialog ends quietly; nothing on the cart has changed yet.
    if (!approval) co_return QString();
  }
  auto refusal = applyManualDiscount(approval, mode, *reason, input);
  if (approval && !refusal) {
    // Applying the discount has repriced the cart, so the measured cut may differ from the one
    // computed before. The larger is stored, so that the difference does not make the approval
    // lapse.
    storeApproval(*approval, std::max(projected, projectedReductionPct()));
    emit changed();
  }
  co_return refusal;
}

QCoro::Task<std::optional<QString>> CartPricing::submitLinePrice(int index, QString typedPrice,
                                                                std::optional<QString> reason)
{
  const std::weak_ptr<bool> alive = alive_;
  const std::optional<Decimal> price = PricingRules::parseTyped(typedPrice);
  // A price of 0 is accepted; only unreadable or negative input is turned away.
  if (!price || price->isNegative()) co_return translate(QStringLiteral("priceSheet.enterPrice"));
  if (!cartPricingNonBlank(reason)) co_return translate(QStringLiteral("discountSheet.reasonRequired"));
  if (auto refusal = refusalUnlessPermitted()) co_return refusal;
  if (index < 0 || index >= int(host_.cart().products.size())) co_return QString();
  // The index may point to another line after an await, so the line is remembered by identity.
  const quint64 identity = host_.cart().products[std::size_t(index)].identity();
  const std::optional<DiscountPolicy> policy = co_await approvals_.policy();
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
  if (!policy) co_return translate(QStringLiteral("discountSheet.needsOnline"));
  state_.lastPolicy = policy;
  // After an await the line is found again by its identity.
  auto indexOf = [this, identity]() -> int {
    const auto& lines = host_.cart().products;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].identity() == identity) return int(i);
    return -1;
  };
  index = indexOf();
  if (index < 0) co_return QString();
  // The order discount counts on top: a catalog price of 10 typed down to 8 with 10 percent off
  // the order gives 1 - 0.8 * 0.9, a cut of 28 percent.
  const Decimal projected = projectedReductionPct(index, *price);
  std::optional<ManagerDiscountApproval> approval;
  if (policy->needsApproval(projected)) {
    approval = co_await requestDiscountApproval(*reason, projected, policy->limitPct);
    if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
    if (!approval) co_return QString();
    // The dialog can stay open for long, so the line is looked up a second time; if it was
    // removed, the edit ends quietly.
    index = indexOf();
    if (index < 0) co_return QString();
  }
  auto refusal = editLinePrice(index, price, reason, approval);
  if (approval && !refusal) {
    storeApproval(*approval, std::max(projected, projectedReductionPct()));
    emit changed();
  }
  co_return refusal;
}

QCoro::Task<bool> CartPricing::reapprove()
{
  // True means the sale may go on as far as the approval is concerned.
  if (!state_.approvalLapsed) co_return true;
  const std::weak_ptr<bool> alive = alive_;
  const std::optional<DiscountPolicy> policy = co_await approvals_.policy();
  if (alive.expired() || !*alive.lock() || host_.isClosed() || !policy) co_return false;
  state_.lastPolicy = policy;
  const Decimal projected = projectedReductionPct();
  // The fresh policy may allow a cut the earlier one did not; then the lapse ends without asking a
  // manager.
  if (!policy->needsApproval(projected)) {
    state_.approvalLapsed = false;
    emit changed();
    co_return true;
  }
  // The manager sees the order discount's reason, or else the first line reason that is not empty.
  QString reason = host_.cart().manualDiscountReason.value_or(QString());
  for (const auto& line : host_.cart().products)
    if (reason.isEmpty() && line.priceReason) reason = *line.priceReason;
  const std::optional<ManagerDiscountApproval> approval =
      co_await requestDiscountApproval(reason, projected, policy->limitPct);
  if (alive.expired() || !*alive.lock() || host_.isClosed() || !approval) co_return false;
  storeApproval(*approval, std::max(projected, projectedReductionPct()));
  emitHost(CartPricingHost::State::GetDiscount);
  co_return true;
}

}  // namespace vel
