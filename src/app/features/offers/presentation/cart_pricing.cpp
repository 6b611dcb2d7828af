#include "features/offers/presentation/cart_pricing.h"

#include <QCoroTask>

#include <algorithm>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"
#include "features/sale/invoice_controller.h"
#include "features/sale/cart_draft.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

Decimal cartPricingTolerance() { return *Decimal::parse("0.001"); }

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
  auto answer = co_await repo->approve(entry.approverId, entry.pin, reason, pct);
  if (answer.first) {
    *kept = std::move(answer.first);
    co_return std::nullopt;
  }
  co_return answer.second.value_or(translate(QStringLiteral("discountSheet.approvalFailed")));
}

}  // namespace

CartPricing::CartPricing(CartPricingHost& host, OffersRepo& offers, CouponRepo& coupons,
                         DiscountApprovalRepo& approvals, QObject* parent)
    : QObject(parent), host_(host), offers_(offers), coupons_(coupons), approvals_(approvals)
{
  offersTimer_.setSingleShot(true);
  connect(&offersTimer_, &ClockTimer::timeout, this, [this] {
    // The cart may have come back to the body already answered.
    if (offerEvaluation_ && appliedOffersBody_ == bodyText()) return;
    evaluateOffersNow();
  });
}

CartPricing::~CartPricing() { *alive_ = false; }

void CartPricing::setApprovalPrompt(std::shared_ptr<DiscountApprovalPrompt> prompt) { prompt_ = std::move(prompt); }

bool CartPricing::signedInUserHolds(const QString& permission)
{
  try {
    const auto cached = CachingData::getCachedUserData();
    return cached && cached->user && cached->user->holds(permission);
  } catch (...) {
    reportCaught(u"cashier permission");
    return false;
  }
}

// ---- Offers ----

Json CartPricing::offersBody() const { return host_.cart().offersEvaluateBody(voucherCode_); }

QString CartPricing::bodyText() const { return QString::fromStdString(offersBody().dump()); }

bool CartPricing::offersEligible() const
{
  const SelectedOrderModel& cart = host_.cart();
  return !cart.products.empty() && !cart.serverOrderId;
}

bool CartPricing::hasAppliedOffers() const { return offerEvaluation_ && offerEvaluation_->hasEffect(); }

bool CartPricing::offersPendingForCurrentCart() const
{
  if (!offersTimer_.isActive() && !offersLoading_) return false;
  if (!offersEligible()) return false;
  return !(offerEvaluation_ && appliedOffersBody_ == bodyText());
}

bool CartPricing::readyToCharge() const
{
  const bool approvalMissing = approvalLapsed_ && !host_.cart().products.empty();
  return !offersPendingForCurrentCart() && !couponChecking_ && !approvalMissing;
}

void CartPricing::emitHost(CartPricingHost::State state)
{
  emit changed();
  if (host_.isClosed()) return;
  host_.emitState(state);
}

void CartPricing::keepOffersFor(const std::optional<QString>& orderId)
{
  const auto id = cartPricingNonBlank(orderId);
  keptForOrder_ = hasAppliedOffers() && id ? id : std::nullopt;
}

bool CartPricing::keepsOffersForOrder() const
{
  const SelectedOrderModel& cart = host_.cart();
  if (!keptForOrder_ || !offerEvaluation_ || cart.serverOrderId != keptForOrder_) return false;
  for (const auto& line : cart.products)
    if (!line.isServerLine) return false;
  return true;
}

void CartPricing::scheduleOffers()
{
  if (host_.isClosed()) return;
  if (!offersEligible()) {
    if (keepsOffersForOrder()) {
      offersTimer_.stop();
      emit changed();
      return;
    }
    offersTimer_.stop();
    ++offersSeq_;
    offersLoading_ = false;
    inFlightBody_.reset();
    if (offerEvaluation_) {
      clearEvaluation();
      followCoupon();
    }
    emit changed();
    return;
  }
  const QString json = bodyText();
  if (offerEvaluation_ && json == appliedOffersBody_) return;
  if (offerEvaluation_) {
    // Until the next answer the totals are local, with the coupon's amount
    // for the cart as it is now.
    clearEvaluation();
    followCoupon();
  }
  if (!voucherCode_ && offersOffUntil_ && Clock::now() < *offersOffUntil_) {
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
  const int n = ++offersSeq_;
  offersLoading_ = true;
  inFlightBody_ = json;
  emitHost(CartPricingHost::State::OffersUpdated);

  const std::optional<QString> sentVoucher =
      body.contains("voucher_code") ? std::optional<QString>(QString::fromStdString(body["voucher_code"].get<std::string>()))
                                    : std::nullopt;
  OfferEvaluateOutcome outcome = co_await offers_.evaluate(std::move(body));
  if (alive.expired() || !*alive.lock() || host_.isClosed() || offersSeq_ != n) co_return std::nullopt;
  offersLoading_ = false;
  inFlightBody_.reset();

  // An answer for a cart that has changed since is never applied: its total
  // would be charged for lines it did not see. A request for the cart as it
  // is now follows (the change already armed the timer).
  if (bodyText() != json) {
    if (!offersTimer_.isActive()) scheduleOffers();
    emitHost(CartPricingHost::State::OffersUpdated);
    co_return std::nullopt;
  }

  if (outcome.isEmpty()) {
    offersOffline_ = true;
    clearEvaluation();
    if (sentVoucher) {
      voucherError_ = translate(QStringLiteral("offers.err_offline"));
      dropVoucher();
    }
  } else if (!outcome.evaluation) {
    offersOffline_ = false;
    clearEvaluation();
    if (sentVoucher) {
      voucherError_ = localizedError(outcome.code, outcome.message);
      dropVoucher();
      followCoupon();
      emitHost(CartPricingHost::State::OffersUpdated);
      scheduleOffers();
      co_return outcome;
    }
  } else {
    offersOffline_ = false;
    const OfferEvaluation& evaluation = *outcome.evaluation;
    if (evaluation.enabled || sentVoucher) {
      offersOffUntil_.reset();
      applyEvaluation(evaluation, json);
      // A percent discount (or one capped by what the offers left) is
      // measured against the answer, so its shares may move: the request
      // then no longer matches the answer, and the cart asks again.
      if (host_.cart().manualDiscountMode) host_.recalculateTotals();
      if (bodyText() != json) {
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
        host_.recalculateTotals();
      }
      reshareAsks_ = 0;
    } else {
      offersOffUntil_ = Clock::now().addMSecs(kOffersRestMs);
      clearEvaluation();
    }
  }
  followCoupon();
  emitHost(CartPricingHost::State::OffersUpdated);
  co_return outcome;
}

void CartPricing::applyEvaluation(const OfferEvaluation& evaluation, const QString& json)
{
  offerEvaluation_ = evaluation;
  appliedOffersBody_ = json;
  INVOICEController& invoice = host_.invoice();
  if (evaluation.hasEffect()) invoice.appliedOffers = evaluation.appliedTotals();
  else invoice.appliedOffers.reset();
  SelectedOrderModel& cart = host_.cart();
  cart.applyOffers = true;
  cart.voucherCode = voucherCode_;
  const QList<OfferReceiptLine> lines = evaluation.receiptLines();
  cart.offerLines.assign(lines.begin(), lines.end());
  cart.offersSignature = json;
}

void CartPricing::clearEvaluation()
{
  keptForOrder_.reset();
  offerEvaluation_.reset();
  appliedOffersBody_.reset();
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
  ++offersSeq_;
  offersLoading_ = false;
  inFlightBody_.reset();
  offersOffline_ = false;
  reshareAsks_ = 0;
  voucherError_.reset();
  dropVoucher();
  clearEvaluation();
  followCoupon();
  emit changed();
}

QString CartPricing::localizedError(const std::optional<QString>& code, const std::optional<QString>& message)
{
  if (const auto key = PricingRules::offerErrorKey(code)) return translate(*key);
  if (message && !message->trimmed().isEmpty()) return message->trimmed();
  return translate(QStringLiteral("offers.err_voucher_invalid"));
}

// ---- Voucher ----

void CartPricing::dropVoucher()
{
  voucherCode_.reset();
  voucherInfo_.reset();
  host_.cart().voucherCode.reset();
}

QCoro::Task<std::optional<QString>> CartPricing::applyVoucher(QString raw)
{
  if (host_.refusesEdits()) co_return QString();
  const std::weak_ptr<bool> alive = alive_;
  auto fail = [this](const QString& text) -> std::optional<QString> {
    offersLoading_ = false;
    voucherError_ = text;
    emitHost(CartPricingHost::State::OffersUpdated);
    return text;
  };
  QString code = PricingRules::normalizeVoucherCode(raw);
  if (code.isEmpty()) co_return fail(translate(QStringLiteral("offers.err_empty")));
  if (cartPricingNonBlank(host_.cart().couponCode))
    co_return fail(translate(*PricingRules::offerErrorKey(QStringLiteral("one_code_only"))));
  voucherError_.reset();
  offersLoading_ = true;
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
  if (!offersEligible()) co_return fail(translate(QStringLiteral("offers.err_empty")));
  if (!info.code.isEmpty()) code = PricingRules::normalizeVoucherCode(info.code);
  voucherCode_ = code;
  voucherInfo_ = info;

  co_await evaluateOffersNow();
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return std::nullopt;
  if (!voucherCode_) co_return voucherError_.value_or(translate(QStringLiteral("offers.err_offline")));
  voucherError_.reset();
  emitHost(CartPricingHost::State::OffersUpdated);
  co_return std::nullopt;
}

void CartPricing::removeVoucher()
{
  if (host_.refusesEdits()) return;
  dropVoucher();
  voucherError_.reset();
  clearEvaluation();
  followCoupon();
  emitHost(CartPricingHost::State::OffersUpdated);
  scheduleOffers();
}

// ---- Coupon ----

void CartPricing::dismissDroppedCoupon()
{
  if (!droppedCoupon_) return;
  droppedCoupon_.reset();
  couponError_.reset();
  emit changed();
}

void CartPricing::setCoupon(const QString& code)
{
  const QString t = code.trimmed();
  if (t.isEmpty()) host_.cart().couponCode.reset();
  else host_.cart().couponCode = t;
}

void CartPricing::applyCoupon(const QString& code, const Decimal& discount)
{
  setCoupon(code);
  couponValue_ = discount;
  host_.invoice().couponDiscount = discount;
  couponQuote_.reset();
  couponSubtotal_ = host_.invoice().subtotal;
  ++couponCheckSeq_;
  couponChecking_ = false;
  couponError_.reset();
  droppedCoupon_.reset();
  emitHost(CartPricingHost::State::GetDiscount);
}

void CartPricing::applyCouponQuote(const CouponQuote& quote)
{
  setCoupon(quote.code);
  couponValue_ = quote.discount;
  host_.invoice().couponDiscount = quote.discount;
  couponQuote_ = quote;
  couponSubtotal_ = host_.invoice().subtotal;
  ++couponCheckSeq_;
  couponChecking_ = false;
  couponError_.reset();
  droppedCoupon_.reset();
  emitHost(CartPricingHost::State::GetDiscount);
}

void CartPricing::removeCoupon()
{
  host_.cart().couponCode.reset();
  couponValue_ = Decimal();
  host_.invoice().couponDiscount = Decimal();
  couponQuote_.reset();
  ++couponCheckSeq_;
  couponChecking_ = false;
  couponError_.reset();
  droppedCoupon_.reset();
  emitHost(CartPricingHost::State::GetDiscount);
}

QCoro::Task<std::optional<QString>> CartPricing::validateAndApplyCoupon(QString code)
{
  if (host_.refusesEdits()) co_return QString();
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) co_return std::nullopt;
  const std::weak_ptr<bool> alive = alive_;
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
  if (subtotal == couponSubtotal_) return;
  couponSubtotal_ = subtotal;
  if (couponQuote_) {
    if (const auto d = couponQuote_->discountOn(subtotal, invoice.decimals())) {
      couponValue_ = *d;
      invoice.couponDiscount = *d;
    }
  }
  revalidateCoupon(*host_.cart().couponCode, subtotal);
}

QCoro::Task<void> CartPricing::revalidateCoupon(QString code, Decimal subtotal)
{
  const std::weak_ptr<bool> alive = alive_;
  const int seq = ++couponCheckSeq_;
  couponChecking_ = true;
  emit changed();
  const Result<CouponQuote> r = co_await coupons_.validateCoupon(code, host_.cart().customerId, subtotal);
  if (alive.expired() || !*alive.lock() || host_.isClosed() || seq != couponCheckSeq_) co_return;
  couponChecking_ = false;
  INVOICEController& invoice = host_.invoice();
  if (r) {
    const CouponQuote& quote = r.value();
    couponValue_ = quote.discount;
    invoice.couponDiscount = quote.discount;
    if (quote.type && quote.value) couponQuote_ = quote;
    couponError_.reset();
    emitHost(CartPricingHost::State::GetDiscount);
    co_return;
  }
  const auto* server = r.failureAs<ServerFailure>();
  const bool refused = server && server->statusCode && *server->statusCode >= 400 && *server->statusCode < 500;
  couponError_ = r.failure().message;
  if (refused) {
    // The coupon no longer holds for this cart; the cashier is told which.
    droppedCoupon_ = code;
    host_.cart().couponCode.reset();
    couponValue_ = Decimal();
    invoice.couponDiscount = Decimal();
    couponQuote_.reset();
  } else if (couponValue_ > subtotal) {
    couponValue_ = subtotal;
    invoice.couponDiscount = subtotal;
  }
  emitHost(CartPricingHost::State::GetDiscount);
}

// ---- Manual discount ----

std::optional<QString> CartPricing::refusalUnlessPermitted() const
{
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
  if (approval) {
    cart.discountApprovalToken = approval->token;
    cart.discountApproverId = approval->approverId;
    cart.discountApproverName = approval->approverName;
  }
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
    for (std::size_t i = 0; i < shares.size(); ++i) {
      auto& line = cart.products[i];
      line.manualDiscount = shares[i];
      if (shares[i] > Decimal()) line.discountReason = cart.manualDiscountReason;
    }
    invoice.manualDiscount = cart.manualDiscountTotal();
  }
  followCoupon();
  followApproval();
}

Decimal CartPricing::discountBase() const
{
  const INVOICEController& invoice = host_.invoice();
  if (!invoice.appliedOffers) return invoice.subtotal;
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
  if (subtotal <= Decimal()) return Decimal();
  return host_.cart().manualDiscountTotal() / subtotal * Decimal(100);
}

Decimal CartPricing::projectedReductionPct(std::optional<int> editIndex, std::optional<Decimal> editUnit,
                                           std::optional<Decimal> orderDiscountPctIn) const
{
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
    approvedToken_.reset();
    if (!adjusted || (lastPolicy_ && !lastPolicy_->needsApproval(projected))) approvalLapsed_ = false;
    return;
  }
  if (token != approvedToken_) {
    approvedToken_ = token;
    approvedPct_ = projected;
    approvalLapsed_ = false;
    return;
  }
  if (projected <= approvedPct_ + cartPricingTolerance()) return;
  if (lastPolicy_ && !lastPolicy_->needsApproval(projected)) return;
  cart.discountApprovalToken.reset();
  cart.discountApproverId.reset();
  cart.discountApproverName.reset();
  approvedToken_.reset();
  approvalLapsed_ = true;
}

void CartPricing::storeApproval(const ManagerDiscountApproval& approval, const Decimal& pct)
{
  SelectedOrderModel& cart = host_.cart();
  cart.discountApprovalToken = approval.token;
  cart.discountApproverId = approval.approverId;
  cart.discountApproverName = approval.approverName;
  approvedToken_ = approval.token;
  approvedPct_ = pct;
  approvalLapsed_ = false;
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
  if (!line.catalogUnitPrice) line.catalogUnitPrice = line.initialPrice;
  Decimal unit;
  if (!newUnitPrice) {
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
  const std::shared_ptr<DiscountApprovalPrompt> prompt = prompt_;
  const QString title = translate(QStringLiteral("discountSheet.approvalTitle"));
  const QString message = translateNamed(QStringLiteral("discountSheet.approvalBody"),
                                         {{QStringLiteral("pct"), pct.toFixed(1)},
                                          {QStringLiteral("limit"), limit.value_or(Decimal()).toFixed(1)}});
  auto kept = std::make_shared<std::optional<ManagerDiscountApproval>>();
  DiscountApprovalRepo* repo = &approvals_;
  const DiscountApprovalPrompt::Verify verify = [repo, reason, pct, kept](ManagerApprovalEntry entry) {
    return cartPricingVerifyApproval(repo, reason, pct, kept, std::move(entry));
  };
  const QString permission = QString::fromLatin1(kDiscountPermission);
  const bool approved = co_await prompt->ask(title, message, permission, verify);
  if (!approved || !*kept) co_return std::nullopt;
  co_return std::optional<ManagerDiscountApproval>(**kept);
}

QCoro::Task<std::optional<QString>> CartPricing::submitManualDiscount(QString mode, QString typedValue,
                                                                     std::optional<QString> reason)
{
  if (host_.refusesEdits()) co_return QString();
  if (host_.refusesEdits()) co_return QString();
  const std::weak_ptr<bool> alive = alive_;
  const Decimal input = PricingRules::parseTyped(typedValue).value_or(Decimal());
  if (input <= Decimal()) co_return translate(QStringLiteral("discountSheet.enterValue"));
  if (mode == u"percent" && input > Decimal(100)) co_return translate(QStringLiteral("discountSheet.percentMax"));
  if (!cartPricingNonBlank(reason)) co_return translate(QStringLiteral("discountSheet.reasonRequired"));
  if (auto refusal = refusalUnlessPermitted()) co_return refusal;
  const std::optional<DiscountPolicy> policy = co_await approvals_.policy();
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
  if (!policy) co_return translate(QStringLiteral("discountSheet.needsOnline"));
  lastPolicy_ = policy;
  const Decimal subtotal = host_.invoice().subtotal;
  const Decimal amount = manualDiscountPreview(mode, input);
  const Decimal pct = subtotal > Decimal() ? amount / subtotal * Decimal(100) : Decimal();
  const Decimal projected = projectedReductionPct(std::nullopt, std::nullopt, pct);
  std::optional<ManagerDiscountApproval> approval;
  if (policy->needsApproval(projected)) {
    approval = co_await requestDiscountApproval(*reason, projected, policy->limitPct);
    if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
    if (!approval) co_return QString();
  }
  auto refusal = applyManualDiscount(approval, mode, *reason, input);
  if (approval && !refusal) {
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
  if (!price || price->isNegative()) co_return translate(QStringLiteral("priceSheet.enterPrice"));
  if (!cartPricingNonBlank(reason)) co_return translate(QStringLiteral("discountSheet.reasonRequired"));
  if (auto refusal = refusalUnlessPermitted()) co_return refusal;
  if (index < 0 || index >= int(host_.cart().products.size())) co_return QString();
  const quint64 identity = host_.cart().products[std::size_t(index)].identity();
  const std::optional<DiscountPolicy> policy = co_await approvals_.policy();
  if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
  if (!policy) co_return translate(QStringLiteral("discountSheet.needsOnline"));
  lastPolicy_ = policy;
  // After an await the line is found again by its identity.
  auto indexOf = [this, identity]() -> int {
    const auto& lines = host_.cart().products;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].identity() == identity) return int(i);
    return -1;
  };
  index = indexOf();
  if (index < 0) co_return QString();
  const Decimal projected = projectedReductionPct(index, *price);
  std::optional<ManagerDiscountApproval> approval;
  if (policy->needsApproval(projected)) {
    approval = co_await requestDiscountApproval(*reason, projected, policy->limitPct);
    if (alive.expired() || !*alive.lock() || host_.isClosed()) co_return QString();
    if (!approval) co_return QString();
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
  if (!approvalLapsed_) co_return true;
  const std::weak_ptr<bool> alive = alive_;
  const std::optional<DiscountPolicy> policy = co_await approvals_.policy();
  if (alive.expired() || !*alive.lock() || host_.isClosed() || !policy) co_return false;
  lastPolicy_ = policy;
  const Decimal projected = projectedReductionPct();
  if (!policy->needsApproval(projected)) {
    approvalLapsed_ = false;
    emit changed();
    co_return true;
  }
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
