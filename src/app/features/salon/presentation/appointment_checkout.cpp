/*
 * Turns an appointment into an order and drives the sheet that shows it. confirm() asks the pay
 * gate, if there is one, and then the cubit's submit() sends the checkout under a key from the
 * shared SalonWriteKeys. The cubit moves from idle to building, then to ready or failed; failed
 * keeps the cart so that submit() can run again, while ready drops it. The sheet relays each state
 * to its view. Both coroutines may outlive their object, so they hold it by QPointer and test it
 * after waiting.
 */
#include "features/salon/presentation/appointment_checkout.h"

#include <QCoroTask>

#include <stdexcept>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/reservations/presentation/kit/booking_ui.h"

namespace vel {

namespace {

using CheckoutJson = nlohmann::ordered_json;

// The appointment's id is part of the slot, so a key kept for one appointment is not reused for
// another.
QString checkoutSlot(const QString& id) { return QStringLiteral("checkout:") + id; }

// nullopt lets the caller try its next source. A value that is present but is not a number throws
// and does not fall through.
std::optional<Decimal> checkoutTotalOf(const CheckoutJson& order, const char* key)
{
  const auto it = order.find(key);
  if (it == order.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw SalonShapeError{QStringLiteral("an order total is not a number")};
  const std::optional<Decimal> total = coerceDecimal(*it);
  if (!total) throw SalonShapeError{QStringLiteral("an order total does not fit")};
  return total;
}

}  // namespace

// A missing or null "order" is read as an empty object, which then fails for want of an id. The
// total is "total_price", else "total", else the cart's own figure; a 0 from the back end counts
// as given and is kept.
SalonCheckoutOrder salonCheckoutOrderOf(const CheckoutJson& data, const Decimal& grandTotal)
{
  static const CheckoutJson kNoOrder = CheckoutJson::object();
  const auto found = data.is_object() ? data.find("order") : data.end();
  // Both sides are const lvalues, so the reference binds without a copy; the empty order is static
  // so that it outlives this expression.
  const CheckoutJson& order = found == data.end() || found->is_null() ? kNoOrder : *found;
  if (!order.is_object()) throw SalonShapeError{QStringLiteral("\"order\" is not an object")};
  SalonCheckoutOrder out;
  const auto id = order.find("id");
  // Text is trimmed, so a blank id ends in the throw below. nlohmann counts unsigned numbers as
  // integers too: one beyond the signed range turns negative as long long, fails that test and is
  // picked up by the last branch.
  if (id != order.end() && id->is_string()) out.id = QString::fromStdString(id->get<std::string>()).trimmed();
  // A numeric id below 1 is the "none" some back ends send, never an order.
  else if (id != order.end() && id->is_number_integer() && id->get<long long>() > 0)
    out.id = QString::number(id->get<long long>());
  else if (id != order.end() && id->is_number_unsigned() && id->get<unsigned long long>() > 0)
    out.id = QString::number(id->get<unsigned long long>());
  if (out.id.isEmpty()) throw SalonShapeError{QStringLiteral("the answer names no order")};
  std::optional<Decimal> total = checkoutTotalOf(order, "total_price");
  if (!total) total = checkoutTotalOf(order, "total");
  out.total = total.value_or(grandTotal);
  return out;
}

// Rounds before formatting: with 2 decimals, 12.345 reads 12.35 and -12.345 reads -12.35. Without
// a label the figure stands alone, with no trailing space.
QString salonMoneyByCode(const Decimal& amount, const QString& code)
{
  const int decimals = AppCurrency::decimalsForCode(code);
  const QString label = currencyLabel(code);
  const QString figure = amount.roundHalfAwayFromZero(decimals).toFixed(decimals);
  return label.isEmpty() ? figure : figure + u' ' + label;
}

// ---------------------------------------------------------------- the cubit

AppointmentCheckoutCubit::AppointmentCheckoutCubit(std::shared_ptr<SalonRepo> repo,
                                                   std::shared_ptr<SalonWriteKeys> keys, AppointmentModel appointment,
                                                   QObject* parent)
    : Cubit<AppointmentCheckoutState>(
          AppointmentCheckoutState{AppointmentCheckoutState::Phase::idle,
                                   AppointmentCheckoutCart{std::move(appointment)}, QString(), Decimal()},
          parent),
      repo_(std::move(repo)),
      keys_(std::move(keys))
{
}

AppointmentCheckoutCubit::~AppointmentCheckoutCubit() = default;

const AppointmentCheckoutCart& AppointmentCheckoutCubit::currentCart() const
{
  if (!state().cart) throw std::logic_error("No cart once the order has been created");
  return *state().cart;
}

// A second call while an order is being built, or after one is ready, returns a finished task and
// sends nothing. Only idle and failed go on, and both still hold a cart, so currentCart() does not
// throw here.
QCoro::Task<void> AppointmentCheckoutCubit::submit()
{
  const AppointmentCheckoutState::Phase phase = state().phase;
  if (phase == AppointmentCheckoutState::Phase::buildingOrder || phase == AppointmentCheckoutState::Phase::orderReady)
    return []() -> QCoro::Task<void> { co_return; }();
  return run(QPointer(this), currentCart());
}

// The cart is taken by value and the repo and keys are copied into locals, so the request can
// finish even if the cubit is destroyed while it waits.
QCoro::Task<void> AppointmentCheckoutCubit::run(QPointer<AppointmentCheckoutCubit> self, AppointmentCheckoutCart cart)
{
  self->emitState({AppointmentCheckoutState::Phase::buildingOrder, cart, QString(), Decimal()});
  const std::shared_ptr<SalonRepo> repo = self->repo_;
  const std::shared_ptr<SalonWriteKeys> keys = self->keys_;
  const QString id = cart.appointment.id;
  const QString slot = checkoutSlot(id);
  std::optional<SalonCheckoutOrder> order;
  // Kept while the back end may have made an order it could not tell us
  // of: no answer, or one that names no order.
  bool keepKey = true;
  // A readable order, a refusal with a status or an unusable id ends the key's life. No status, an
  // answer of the wrong shape or an unexpected error keeps it, so the next submit() repeats the
  // same write and does not ask for a second order.
  try {
    const CheckoutJson data = co_await repo->checkout(id, keys->keyFor(slot));
    // The answer is read before keepKey is cleared: if reading throws, the order may well exist
    // and the key has to stay.
    order = salonCheckoutOrderOf(data, cart.grandTotal());
    keepKey = false;
  } catch (const BookingRequestError& e) {
    // Refused with a status: nothing was made.
    keepKey = !e.error.status().has_value();
  } catch (const SalonShapeError&) {
  } catch (const SalonPathError&) {
    keepKey = false;
  } catch (...) {
    reportCaught(u"salon appointment checkout");
  }
  // Comes before the test of self, because the key store is shared and must be brought up to date
  // even when the cubit is gone.
  if (!keepKey) keys->forget(slot);
  if (!self) co_return;
  if (order) self->emitState({AppointmentCheckoutState::Phase::orderReady, std::nullopt, order->id, order->total});
  else self->emitState({AppointmentCheckoutState::Phase::failed, std::move(cart), QString(), Decimal()});
}

// ---------------------------------------------------------------- the sheet

AppointmentCheckout::AppointmentCheckout(std::shared_ptr<SalonRepo> repo, std::shared_ptr<SalonWriteKeys> keys,
                                         AppointmentModel appointment, QString currencyCode, PayGate payGate,
                                         QObject* parent)
    : QObject(parent),
      appointment_(appointment),
      currencyCode_(std::move(currencyCode)),
      payGate_(std::move(payGate)),
      cubit_(std::move(repo), std::move(keys), std::move(appointment)),
      rows_([](const SalonCheckoutRow& r) { return r.rowId; },
            {{"rowId", [](const SalonCheckoutRow& r) { return QVariant(r.rowId); }},
             {"elementKey", [](const SalonCheckoutRow& r) { return QVariant(r.elementKey); }},
             {"label", [](const SalonCheckoutRow& r) { return QVariant(r.label); }},
             {"amount", [](const SalonCheckoutRow& r) { return QVariant(r.amount); }},
             {"bold", [](const SalonCheckoutRow& r) { return QVariant(r.bold); }}},
            this)
{
  // Later states only announce a change and leave the rows alone, so the first rows are built
  // here. They depend on the appointment, currency and language, not on the phase.
  connect(&cubit_, &CubitBase::stateChanged, this, &AppointmentCheckout::stateCame);
  rebuild();
}

AppointmentCheckout::~AppointmentCheckout() = default;

QString AppointmentCheckout::phase() const
{
  switch (cubit_.state().phase) {
    case AppointmentCheckoutState::Phase::buildingOrder: return QStringLiteral("building");
    case AppointmentCheckoutState::Phase::failed: return QStringLiteral("failed");
    case AppointmentCheckoutState::Phase::orderReady: return QStringLiteral("ready");
    case AppointmentCheckoutState::Phase::idle: break;
  }
  return QStringLiteral("idle");
}

QString AppointmentCheckout::confirmLabel() const
{
  return salonMoneyByCode(appointment_.servicesTotal(), currencyCode_);
}

// The running number keeps row ids unique when a service appears twice: service.0.7 and
// service.1.7, which share the element key checkout.service.7. A home fee of 0 still gets its row;
// only an absent one does not.
void AppointmentCheckout::rebuild()
{
  const bool arabic = isArabicUi();
  std::vector<SalonCheckoutRow> rows;
  int n = 0;
  for (const AppointmentServiceLine& line : appointment_.services)
    rows.push_back({QStringLiteral("service.%1.%2").arg(n++).arg(line.serviceId),
                    QStringLiteral("checkout.service.") + line.serviceId, arabic ? line.nameAr : line.nameEn,
                    salonMoneyByCode(line.price, currencyCode_), false});
  if (appointment_.homeServiceFee)
    rows.push_back({QStringLiteral("home"), QStringLiteral("checkout.home"), translate(QStringLiteral("salon.home_visit")),
                    salonMoneyByCode(*appointment_.homeServiceFee, currencyCode_), false});
  rows.push_back({QStringLiteral("total"), QStringLiteral("checkout.total"), translate(QStringLiteral("Total")),
                  salonMoneyByCode(appointment_.servicesTotal(), currencyCode_), true});
  rows_.replace(std::move(rows));
  emit changed();
}

// The rows hold text already translated, so a change of language needs them built again.
void AppointmentCheckout::relabel() { rebuild(); }

// changed() goes first, so a listener to orderReady() already finds the phase "ready". After
// dismiss() the order may still arrive, but orderReady() is no longer emitted.
void AppointmentCheckout::stateCame()
{
  emit changed();
  const AppointmentCheckoutState& s = cubit_.state();
  if (s.phase == AppointmentCheckoutState::Phase::orderReady && !s.orderId.isEmpty() && !closed_) emit orderReady();
}

// The returned task is not awaited: a QCoro task starts at once and runs on after its handle is
// dropped.
void AppointmentCheckout::confirm()
{
  if (closed_ || busy()) return;
  confirmFlow();
}

QCoro::Task<void> AppointmentCheckout::confirmFlow()
{
  QPointer<AppointmentCheckout> self(this);
  if (payGate_) {
    asking_ = true;
    emit changed();
    // A local copy keeps the gate's callable and its captures alive in the coroutine even if the
    // sheet is destroyed while the gate waits.
    const PayGate gate = payGate_;
    const bool allowed = co_await gate();
    // Nothing of the sheet may be touched before this test.
    if (!self) co_return;
    self->asking_ = false;
    emit self->changed();
    // closed_ is tested again because dismiss() may have come while the gate was open. asking_ is
    // already cleared by then, whatever the answer.
    if (!allowed || self->closed_) co_return;
  }
  co_await self->cubit_.submit();
}

// A checkout already sent is not cancelled. closed() is emitted once, however often this is
// called.
void AppointmentCheckout::dismiss()
{
  if (closed_) return;
  closed_ = true;
  emit changed();
  emit closed();
}

}  // namespace vel
