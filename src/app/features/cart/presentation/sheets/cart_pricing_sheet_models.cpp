/*
 * Backs the cart's voucher, coupon, manual discount and line price dialogs, keeping their view
 * state and handing the pricing work to the cart's CartPricing. A shared base waits until QML has
 * completed the object and a cart is set, then calls build() once to fill the fields or create the
 * dialog's model. The discount and price sheets then load the discount policy in a coroutine.
 * Their submit coroutines either ask the view to close or leave the sheet open with an error.
 * After an await the code checks a shared alive flag before touching members, since the sheet may
 * be gone by then.
 */
#include "features/cart/presentation/sheets/cart_pricing_sheet_models.h"

#include <QCoroTask>

#include "core/observability/report_caught.h"
#include "core/i18n/app_i18n.h"
#include "core/network/net_status.h"
#include "features/offers/data/coupon_repo.h"
#include "features/offers/data/discount_approval_repo.h"

namespace vel {

namespace {

// A coroutine holds its weak copy of the flag in its own frame, so it can ask this after the sheet
// is destroyed. The base destructor sets the flag to false and then releases it; on false the
// coroutine must return without touching a member.
bool pricingSheetAlive(const std::weak_ptr<bool>& alive)
{
  const auto held = alive.lock();
  return held && *held;
}

// The reason as the operation takes it: "other" becomes "other: " and the
// typed text (none while that is empty); a stored "other: …" is used whole.
std::optional<QString> pricingSheetReason(const QString& chosen, const QString& other)
{
  if (chosen.isEmpty()) return std::nullopt;
  if (chosen == u"other") {
    // Trimming comes first, so blanks alone count as no reason: "  late " gives "other: late", "
    // " gives none.
    const QString typed = other.trimmed();
    if (typed.isEmpty()) return std::nullopt;
    return QStringLiteral("other: ") + typed;
  }
  return chosen;
}

QString pricingSheetStatusText(CartDiscountPolicyView::Status status, const std::optional<DiscountPolicy>& policy)
{
  // A limit of 15 reads "15.0"; without a limit this stays empty. Both sheets choose overLimit and
  // withinLimit only when the policy has a limit, so those two texts have a number to show.
  const QString limit = policy && policy->limitPct ? policy->limitPct->toFixed(1) : QString();
  switch (status) {
    case CartDiscountPolicyView::Status::needsOnline: return translate(QStringLiteral("discountSheet.needsOnline"));
    case CartDiscountPolicyView::Status::overLimit:
      return translateNamed(QStringLiteral("discountSheet.overLimit"), {{QStringLiteral("limit"), limit}});
    case CartDiscountPolicyView::Status::withinLimit:
      return translateNamed(QStringLiteral("discountSheet.withinLimit"), {{QStringLiteral("limit"), limit}});
    case CartDiscountPolicyView::Status::loading:
    case CartDiscountPolicyView::Status::none: break;
  }
  return QString();
}

}  // namespace

// The status properties of both sheets return these strings rather than the enum, so a changed
// spelling changes what QML reads.
QString CartDiscountPolicyView::statusName(Status status)
{
  switch (status) {
    case Status::loading: return QStringLiteral("loading");
    case Status::needsOnline: return QStringLiteral("needsOnline");
    case Status::overLimit: return QStringLiteral("overLimit");
    case Status::withinLimit: return QStringLiteral("withinLimit");
    case Status::none: break;
  }
  return QStringLiteral("none");
}

// ---- shared ----

void CartPricingSheetGlue::setCart(OrderDetailsCubit* cart)
{
  // A cart set after the build replaces cart() and is announced, but build() does not run again
  // for it.
  if (cart_ == cart) return;
  cart_ = cart;
  emit cartChanged();
  tryBuild();
}

// QML calls this after the initial properties are set. Building earlier could miss a line index
// that QML assigns after the cart.
void CartPricingSheetGlue::componentComplete()
{
  complete_ = true;
  tryBuild();
}

void CartPricingSheetGlue::tryBuild()
{
  // Cart and completion may come in either order, so both paths end here and the later one builds.
  // The flag is set before build() runs, so a signal handler that sets the cart again from inside
  // build() cannot start a second one. Overrides of build() may rely on a cart that is not null.
  if (built_ || !complete_ || !cart_) return;
  built_ = true;
  if (net_) online_ = net_->isOnline();
  build();
}

void CartPricingSheetGlue::setNet(NetStatus* net)
{
  if (net == net_) return;
  // The old monitor must stop reporting before it is replaced, or two monitors would drive one
  // flag. On the first call the connection is still empty and this does nothing.
  disconnect(netSub_);
  net_ = net;
  emit netChanged();
  if (!net_) return;
  netSub_ = connect(net_, &NetStatus::onlineChanged, this, [this] {
    // The flag is read afresh and compared, so onlineChanged is emitted only when the value
    // differs from the one held.
    const bool now = net_ && net_->isOnline();
    if (now == online_) return;
    online_ = now;
    emit onlineChanged();
  });
  // Before the build tryBuild reads the flag itself. After it, a new monitor may disagree with the
  // held value without signalling, so the value is caught up here; as the two differ, flipping it
  // equals copying it.
  if (built_ && net_->isOnline() != online_) {
    online_ = !online_;
    emit onlineChanged();
  }
}

// ---- voucher ----

void CartVoucherSheetModel::build()
{
  // The sheet is the Qt parent, so the dialog model is deleted with it.
  dialog_ = new VoucherDialogModel(*pricing(), this);
  emit built();
}

// ---- coupon ----

QString CartCouponSheetModel::customerId() const
{
  // No cart, no customer and a blank id all come out as the empty string, which the callers treat
  // as "no customer".
  return cart() ? cart()->cart().customerId.value_or(QString()).trimmed() : QString();
}

void CartCouponSheetModel::build()
{
  coupon_ = new CouponCubit(cart()->repos().coupons, this);
  // Connected before the first load, so a state change made during that call already reaches this
  // sheet.
  connect(coupon_, &CubitBase::stateChanged, this, &CartCouponSheetModel::onCouponState);
  emit built();
  const QString id = customerId();
  // Eligible coupons belong to a customer; without one the list is not requested, and a typed code
  // can still be checked.
  if (!id.isEmpty()) coupon_->loadEligibleCoupons(id, cart()->invoice().subtotal);
}

void CartCouponSheetModel::apply()
{
  // Offline the apply button does nothing; the dialog says it needs the net.
  if (!coupon_ || !online() || coupon_->couponText().trimmed().isEmpty()) return;
  const QString id = customerId();
  // The check takes an absent customer as nullopt, so an empty id is turned into that instead of
  // being passed as text.
  const std::optional<QString> customer = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
  coupon_->getCouponData(customer, cart()->invoice().subtotal);
}

void CartCouponSheetModel::pick(int row)
{
  // The row comes from QML and may be stale or -1. With three eligible rows, 0 to 2 pass and 3 is
  // ignored.
  if (!coupon_ || row < 0 || row >= int(coupon_->eligibleRows().rows().size())) return;
  const QString id = customerId();
  const std::optional<QString> customer = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
  coupon_->applyEligibleCoupon(coupon_->eligibleRows().rows()[std::size_t(row)].coupon, customer,
                               cart()->invoice().subtotal);
}

void CartCouponSheetModel::onCouponState()
{
  const CouponDialogState& s = coupon_->state();
  const bool nowChecking = s.phase == CouponDialogState::Phase::loading;
  // The cubit reports many kinds of change through one signal; comparing first keeps
  // checkingChanged to real switches into and out of loading.
  if (nowChecking != checking_) {
    checking_ = nowChecking;
    emit checkingChanged();
  }
  if (s.phase == CouponDialogState::Phase::error) {
    error_ = s.message;
    emit errorChanged();
  } else if (s.phase == CouponDialogState::Phase::success && coupon_->quote()) {
    // The first success closes the dialog; a later answer finds it closing.
    if (!pricing()) return;
    // Copied out before the cubit is used again, so clearing the typed code below cannot alter the
    // quote being applied.
    const CouponQuote quote = *coupon_->quote();
    pricing()->applyCouponQuote(quote);
    coupon_->setCouponText(QString());
    emit applied();
    emit closeRequested();
  }
}

// ---- manual discount ----

QString CartManualDiscountSheetModel::valueText(const Decimal& value)
{
  // The value is rounded to a whole number and read back; if nothing was lost, the short form is
  // used. 10.00 gives "10", while 12.5 does not survive the rounding and gives "12.50".
  const QString whole = value.toFixed(0);
  const auto back = Decimal::parse(whole);
  return back && *back == value ? whole : value.toFixed(2);
}

void CartManualDiscountSheetModel::build()
{
  const SelectedOrderModel& d = cart()->cart();
  // Starts from the discount already on the cart, or from an empty percent entry. A stored "other:
  // …" reason is kept whole here.
  mode_ = d.manualDiscountMode.value_or(QStringLiteral("percent"));
  value_ = d.manualDiscountValue ? valueText(*d.manualDiscountValue) : QString();
  reason_ = d.manualDiscountReason.value_or(QString());
  emit viewChanged();
  // Runs on after build() returns; until it finishes, loading_ stays true and apply() does
  // nothing.
  loadPolicy();
}

QCoro::Task<void> CartManualDiscountSheetModel::loadPolicy()
{
  // Taken before the first await, while this is certainly alive.
  const std::weak_ptr<bool> alive = alive_;
  std::optional<DiscountPolicy> policy;
  DiscountApprovalRepo* approvals = cart() ? &cart()->repos().approvals : nullptr;
  try {
    if (approvals) policy = co_await approvals->policy();
  } catch (...) {
    reportCaught(u"the discount policy of the discount sheet");
  }
  if (!pricingSheetAlive(alive)) co_return;
  policy_ = policy;
  loading_ = false;
  emit viewChanged();
}

void CartManualDiscountSheetModel::setMode(const QString& mode)
{
  // Any word other than these two is dropped, and the mode stays as it was.
  if (mode_ == mode || (mode != u"percent" && mode != u"amount")) return;
  mode_ = mode;
  emit viewChanged();
}

void CartManualDiscountSheetModel::setValue(const QString& value)
{
  if (value_ == value) return;
  value_ = value;
  emit viewChanged();
}

void CartManualDiscountSheetModel::setReason(const QString& reason)
{
  if (reason_ == reason) return;
  reason_ = reason;
  emit viewChanged();
}

void CartManualDiscountSheetModel::setOtherReason(const QString& text)
{
  if (other_ == text) return;
  other_ = text;
  emit viewChanged();
}

Decimal CartManualDiscountSheetModel::input() const
{
  // Text that does not parse, such as an empty field, counts as zero, so the preview stays usable
  // while the user types.
  return PricingRules::parseTyped(value_.trimmed()).value_or(Decimal());
}

Decimal CartManualDiscountSheetModel::amount() const
{
  return pricing() ? pricing()->manualDiscountPreview(mode_, input()) : Decimal();
}

Decimal CartManualDiscountSheetModel::pct() const
{
  const Decimal subtotal = cart() ? cart()->invoice().subtotal : Decimal();
  // A subtotal of 80 and a preview amount of 20 give 25. A subtotal of zero or less gives 0, which
  // also avoids dividing by zero.
  return subtotal > Decimal() ? amount() / subtotal * Decimal(100) : Decimal();
}

QString CartManualDiscountSheetModel::previewText() const
{
  const Decimal subtotal = cart() ? cart()->invoice().subtotal : Decimal();
  return translateNamed(QStringLiteral("discountSheet.preview"), {{QStringLiteral("amount"), amount().toFixed(2)},
                                                                   {QStringLiteral("pct"), pct().toFixed(1)},
                                                                   {QStringLiteral("after"), (subtotal - amount()).toFixed(2)}});
}

bool CartManualDiscountSheetModel::overLimit() const
{
  if (!policy_ || !policy_->limitPct || !pricing()) return false;
  // The limit is tested against the reduction the pricing projects with this discount, not against
  // the typed figure. An amount entry is converted by pct() first, so both modes pass a
  // percentage.
  return policy_->needsApproval(pricing()->projectedReductionPct(std::nullopt, std::nullopt, pct()));
}

QString CartManualDiscountSheetModel::status() const
{
  using S = CartDiscountPolicyView::Status;
  // Loading must be tested first: policy_ is empty during the fetch too, and would otherwise read
  // as needsOnline. A policy without a limit ends as none.
  if (loading_) return CartDiscountPolicyView::statusName(S::loading);
  if (!policy_) return CartDiscountPolicyView::statusName(S::needsOnline);
  if (overLimit()) return CartDiscountPolicyView::statusName(S::overLimit);
  if (policy_->limitPct) return CartDiscountPolicyView::statusName(S::withinLimit);
  return CartDiscountPolicyView::statusName(S::none);
}

QString CartManualDiscountSheetModel::statusText() const
{
  using S = CartDiscountPolicyView::Status;
  // The same order of tests as in status(); the two must change together or the name and the text
  // would disagree.
  const S s = loading_ ? S::loading : !policy_ ? S::needsOnline : overLimit() ? S::overLimit
            : policy_->limitPct ? S::withinLimit : S::none;
  return pricingSheetStatusText(s, policy_);
}

bool CartManualDiscountSheetModel::hasDiscount() const
{
  return cart() && cart()->cart().manualDiscountMode.has_value();
}

std::optional<QString> CartManualDiscountSheetModel::reasonText() const { return pricingSheetReason(reason_, other_); }

void CartManualDiscountSheetModel::apply()
{
  // Blocks a second tap while a submit is running, and a submit before the policy has arrived.
  if (busy_ || loading_ || !pricing()) return;
  runApply(mode_, value_, reasonText());
}

// The arguments are taken by value so that they live in the coroutine's frame; references could
// dangle once apply() has returned.
QCoro::Task<void> CartManualDiscountSheetModel::runApply(QString mode, QString value, std::optional<QString> reason)
{
  const std::weak_ptr<bool> alive = alive_;
  QPointer<CartPricing> pricing = this->pricing();
  error_.clear();
  // Set before the await, so apply() already refuses further calls while this one is suspended.
  busy_ = true;
  emit viewChanged();
  std::optional<QString> refusal;
  try {
    refusal = co_await pricing->submitManualDiscount(mode, value, reason);
  } catch (...) {
    reportCaught(u"the manual discount of the discount sheet");
    // An empty string, not nullopt: nullopt means accepted and would close the sheet after a
    // failure.
    refusal = QString();
  }
  if (!pricingSheetAlive(alive)) co_return;
  busy_ = false;
  if (!refusal) {
    emit viewChanged();
    emit closeRequested();
    co_return;
  }
  error_ = *refusal;  // empty: the approval was not given; the sheet stays
  emit viewChanged();
}

void CartManualDiscountSheetModel::removeOrCancel()
{
  // Without a discount on the cart this is a plain cancel.
  if (hasDiscount() && pricing()) pricing()->removeManualDiscount();
  emit closeRequested();
}

// ---- line price ----

void CartLinePriceSheetModel::setIndex(int index)
{
  if (index_ == index) return;
  index_ = index;
  emit viewChanged();
}

void CartLinePriceSheetModel::build()
{
  const auto& lines = cart()->cart().products;
  // An index outside the cart leaves identity_ at 0, so currentIndex() gives -1 and save() merely
  // closes the sheet.
  if (index_ >= 0 && index_ < int(lines.size())) {
    const SelectOrderProductModel& line = lines[std::size_t(index_)];
    // From here on the line is found by identity, since its index may shift while the sheet is
    // open.
    identity_ = line.identity();
    title_ = translateNamed(QStringLiteral("priceSheet.title"), {{QStringLiteral("name"), line.name}});
    // A line without a catalog price of its own is measured against its initial price.
    catalog_ = readAmount(line.catalogUnitPrice.value_or(line.initialPrice));
    hasOverride_ = line.priceOverride.has_value();
    if (line.priceOverride) price_ = line.priceOverride->toFixed(2);
    // Keeps the part before the first colon, so a stored "other: damaged" selects "other"; a
    // reason without a colon is kept whole.
    if (line.priceReason) reason_ = line.priceReason->section(QLatin1Char(':'), 0, 0);
  }
  emit viewChanged();
  loadPolicy();
}

QCoro::Task<void> CartLinePriceSheetModel::loadPolicy()
{
  const std::weak_ptr<bool> alive = alive_;
  std::optional<DiscountPolicy> policy;
  DiscountApprovalRepo* approvals = cart() ? &cart()->repos().approvals : nullptr;
  try {
    if (approvals) policy = co_await approvals->policy();
  } catch (...) {
    reportCaught(u"the discount policy of the line price sheet");
  }
  // The members below belong to the sheet, which may have been closed during the fetch.
  if (!pricingSheetAlive(alive)) co_return;
  policy_ = policy;
  loading_ = false;
  emit viewChanged();
}

int CartLinePriceSheetModel::currentIndex() const
{
  // Zero marks a sheet that found no line in build(), so it is ruled out before the search.
  if (!cart() || identity_ == 0) return -1;
  const auto& lines = cart()->cart().products;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].identity() == identity_) return int(i);
  return -1;
}

QString CartLinePriceSheetModel::catalogText() const
{
  return translateNamed(QStringLiteral("priceSheet.catalog"), {{QStringLiteral("price"), catalog_.toFixed(2)}});
}

void CartLinePriceSheetModel::setPrice(const QString& price)
{
  if (price_ == price) return;
  price_ = price;
  emit viewChanged();
}

void CartLinePriceSheetModel::setReason(const QString& reason)
{
  if (reason_ == reason) return;
  reason_ = reason;
  emit viewChanged();
}

void CartLinePriceSheetModel::setOtherReason(const QString& text)
{
  if (other_ == text) return;
  other_ = text;
  emit viewChanged();
}

std::optional<Decimal> CartLinePriceSheetModel::typed() const { return PricingRules::parseTyped(price_.trimmed()); }

Decimal CartLinePriceSheetModel::cutPct() const
{
  const std::optional<Decimal> p = typed();
  // Only a price below a positive catalog price is a cut. A catalog price of 20 and a typed 15
  // give 25; a typed 20, a higher price or unreadable text gives 0.
  if (!p || !(catalog_ > Decimal()) || !(*p < catalog_)) return Decimal();
  return (catalog_ - *p) / catalog_ * Decimal(100);
}

QString CartLinePriceSheetModel::cutText() const
{
  const Decimal cut = cutPct();
  return cut > Decimal() ? translateNamed(QStringLiteral("priceSheet.cut"), {{QStringLiteral("pct"), cut.toFixed(1)}})
                         : QString();
}

bool CartLinePriceSheetModel::overLimit() const
{
  const int at = currentIndex();
  if (!policy_ || !policy_->limitPct || !pricing() || at < 0) return false;
  // While the typed text is unreadable, the projection uses the catalog price for this line.
  return policy_->needsApproval(pricing()->projectedReductionPct(at, typed().value_or(catalog_)));
}

QString CartLinePriceSheetModel::status() const
{
  using S = CartDiscountPolicyView::Status;
  if (loading_) return CartDiscountPolicyView::statusName(S::loading);
  if (!policy_) return CartDiscountPolicyView::statusName(S::needsOnline);
  if (overLimit()) return CartDiscountPolicyView::statusName(S::overLimit);
  return CartDiscountPolicyView::statusName(S::none);
}

QString CartLinePriceSheetModel::statusText() const
{
  using S = CartDiscountPolicyView::Status;
  // Mirrors status(). This sheet has no withinLimit state: a price inside the limit shows no text.
  const S s = loading_ ? S::loading : !policy_ ? S::needsOnline : overLimit() ? S::overLimit : S::none;
  return pricingSheetStatusText(s, policy_);
}

std::optional<QString> CartLinePriceSheetModel::reasonText() const { return pricingSheetReason(reason_, other_); }

void CartLinePriceSheetModel::save()
{
  if (busy_ || loading_ || !pricing()) return;
  // Looked up at the moment of saving, so a line that moved from row 2 to row 1 is submitted as
  // row 1. A line that has left the cart has nothing to save.
  const int at = currentIndex();
  if (at < 0) {
    emit closeRequested();
    return;
  }
  runSave(at, price_, reasonText());
}

QCoro::Task<void> CartLinePriceSheetModel::runSave(int index, QString price, std::optional<QString> reason)
{
  const std::weak_ptr<bool> alive = alive_;
  QPointer<CartPricing> pricing = this->pricing();
  error_.clear();
  busy_ = true;
  emit viewChanged();
  std::optional<QString> refusal;
  try {
    refusal = co_await pricing->submitLinePrice(index, price, reason);
  } catch (...) {
    reportCaught(u"the price override of the line price sheet");
    // As with the manual discount, an empty refusal keeps the sheet open without an error text.
    refusal = QString();
  }
  if (!pricingSheetAlive(alive)) co_return;
  busy_ = false;
  if (!refusal) {
    emit viewChanged();
    emit closeRequested();
    co_return;
  }
  error_ = *refusal;
  emit viewChanged();
}

void CartLinePriceSheetModel::restoreOrCancel()
{
  const int at = currentIndex();
  // The override is dropped only if the line had one when the sheet was built and is still in the
  // cart; otherwise this just closes.
  if (hasOverride_ && at >= 0 && pricing()) pricing()->editLinePrice(at, std::nullopt);
  emit closeRequested();
}

}  // namespace vel
