/*
 * Backs the retail payment panel: it turns the chosen tab, the typed amount and the customer into
 * a charge on the attached PayScreenModel. setScreen() must supply that screen first; without one
 * the actions do nothing and the getters return neutral values. The amounts live in the till and
 * are read afresh by each getter, while this model keeps the tab, the points and pay-later choices
 * and the scan state. Signals of the screen lead to follow(), which leaves a tab that has become
 * unavailable and then tells the view to read again. runCharge() takes a snapshot of the state,
 * writes method and fields to the till and hands over to the screen.
 */
#include "features/checkout/presentation/retail_payment_model.h"

#include <QCoroTask>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/domain/customer_points.h"
#include "features/checkout/domain/pay_fields.h"
#include "features/checkout/presentation/pay_screen_model.h"

namespace vel {

// Each list model gets a function for the row's key and one getter per role. The amounts are keyed
// by their typed text, so two rows with the same text would share a key.
RetailPaymentModel::RetailPaymentModel(QObject* parent)
    : QObject(parent),
      amounts_([](const RetailAmountRow& r) { return r.amount; },
               {{"label", [](const RetailAmountRow& r) { return QVariant(r.label); }},
                {"amount", [](const RetailAmountRow& r) { return QVariant(r.amount); }}}),
      customers_([](const RetailCustomerRow& r) { return r.key; },
                 {{"name", [](const RetailCustomerRow& r) { return QVariant(r.name); }},
                  {"phone", [](const RetailCustomerRow& r) { return QVariant(r.phone); }}})
{
}

RetailPaymentModel::~RetailPaymentModel()
{
  for (const auto& c : follows_) QObject::disconnect(c);
}

void RetailPaymentModel::setScreen(PayScreenModel* screen)
{
  if (screen_ == screen) return;
  // Cuts the signals of the previous screen first, so that it can no longer drive this model.
  for (const auto& c : follows_) QObject::disconnect(c);
  follows_.clear();
  // Both were made from the previous screen's customer ports and cannot serve the next one. They
  // are set to null because the new screen may have no customers.
  delete scanner_;
  scanner_ = nullptr;
  delete lookup_;
  lookup_ = nullptr;
  screen_ = screen;
  if (screen) {
    PayScreenPorts& till = screen->till();
    // The counter sale: opened in the take-away (or retail) mode.
    const QString type = till.draftFields().orderType;
    // Decided once, when the screen is set: every order type except table and delivery counts as a
    // counter sale, an empty one included.
    counterSale_ = type != u"table" && type != u"delivery";
    wasOnline_ = till.online();
    // Without customer ports the lookup and scanner stay null, and search(), pick() and
    // scanCustomerQr() return without doing anything.
    if (PayCustomerPorts* ports = screen->customers()) {
      lookup_ = ports->newLookup(this);
      connect(lookup_, &PayCustomerLookup::changed, this, &RetailPaymentModel::rebuildCustomers);
      scanner_ = new CustomerQrScanner(*ports, this);
      connect(scanner_, &CustomerQrScanner::finished, this, [this](std::optional<QString> code) {
        // An empty result means the scanner ended without a code, so there is nothing to verify.
        if (code) verifyScanned(QPointer<RetailPaymentModel>(this), *code);
      });
    }
    // These signals share one signature, which lets a single loop connect them all to follow().
    for (auto signal : {&PayScreenModel::paidTextChanged, &PayScreenModel::dueTextChanged,
                        &PayScreenModel::placingChanged, &PayScreenModel::changeTextChanged,
                        &PayScreenModel::remainingTextChanged, &PayScreenModel::pageChanged})
      follows_ << connect(screen, signal, this, &RetailPaymentModel::follow);
    // The methods' offline marks follow the network.
    follows_ << connect(screen->methods(), &QAbstractItemModel::dataChanged, this, &RetailPaymentModel::follow);
    follows_ << connect(screen->instapay(), &InstapayRepo::detailsChanged, this, &RetailPaymentModel::follow);
    // The language changes the amounts' labels too.
    follows_ << connect(&I18n::instance(), &I18n::localeChanged, this, &RetailPaymentModel::changed);
    // Each row pairs a formatted label for display with the plain text that typePaid() puts into
    // the paid field.
    std::vector<RetailAmountRow> rows;
    const QString code = till.currencyCode();
    for (const Decimal& a : RetailQuickAmounts::forCurrency(code))
      rows.push_back({formatAmountByCode(a.toDouble(), code), screen->typedAmount(a)});
    amounts_.replace(rows);
    screen->instapay()->refresh();
    tab_ = RetailTenderTab::cash;
    // Needs tab_ and screen_ to be set already: it writes the cash method to the till and may
    // prefill the amount.
    applyTabMethod();
  }
  rebuildCustomers();
  emit screenChanged();
}

// ---- What the screen shows ----

QString RetailPaymentModel::money(const Decimal& amount) const
{
  return screen_ ? formatAmountByCode(amount.toDouble(), screen_->till().currencyCode()) : QString();
}

// With no screen the model counts as online, so nothing is marked as offline before a till is
// attached.
bool RetailPaymentModel::online() const { return !screen_ || screen_->till().online(); }
bool RetailPaymentModel::instapayAvailable() const { return screen_ && screen_->instapay()->available(); }
QString RetailPaymentModel::instapayLabel() const
{
  return pay_fields::instapayMethodText(screen_ && screen_->till().englishUi());
}
QString RetailPaymentModel::totalText() const { return screen_ ? money(screen_->till().totalDue()) : QString(); }
QString RetailPaymentModel::chargeLabel() const { return translate(QStringLiteral("retail.charge")) + u' ' + totalText(); }
QString RetailPaymentModel::paidText() const { return screen_ ? screen_->till().paidText() : QString(); }
QString RetailPaymentModel::changeText() const { return screen_ ? money(screen_->till().change()) : QString(); }
QString RetailPaymentModel::remainingText() const { return screen_ ? money(screen_->till().remainingDue()) : QString(); }
bool RetailPaymentModel::remainingShown() const
{
  if (!screen_) return false;
  const std::optional<Decimal> entered = Decimal::parse(screen_->till().paidText().trimmed());
  // Shown for a real but insufficient amount: text that is no number, or a zero, hides it, as does
  // an amount the till accepts.
  return entered && *entered > Decimal() && !screen_->till().hasValidPaid();
}

bool RetailPaymentModel::cartHasCustomer() const
{
  return screen_ && screen_->customers() && !screen_->customers()->cartCustomerId().isEmpty();
}

bool RetailPaymentModel::customerPicked() const
{
  if (!lookup_ || !cartHasCustomer()) return false;
  const std::optional<PayCustomerRow> chosen = lookup_->selected();
  // Stricter than cartHasCustomer(): the row selected here must be the customer on the cart. A
  // customer attached in another way has no row to take name or points from, so customerName()
  // falls back to a general text and pointsText() stays empty.
  return chosen && chosen->id == screen_->customers()->cartCustomerId();
}

QString RetailPaymentModel::customerName() const
{
  if (customerPicked()) return lookup_->selected()->name;
  return cartHasCustomer() ? translate(QStringLiteral("Customer attached")) : QString();
}

QString RetailPaymentModel::pointsText() const
{
  if (!customerPicked()) return QString();
  return translate(QStringLiteral("Points Balance")) + QStringLiteral(": ") +
         pointsWorthText(lookup_->selected()->points, screen_->customers()->pointsPerCurrency(),
                         screen_->till().currencyCode());
}

bool RetailPaymentModel::listShown() const
{
  // Once a row is selected the list goes away, even though its rows are still there.
  return lookup_ && !customers_.rows().empty() && !lookup_->selected().has_value();
}

// Gathers what the charge rules look at into one value, so canCharge() and runCharge() judge the
// same inputs. Without a screen the till's part keeps its defaults.
RetailChargeState RetailPaymentModel::chargeState() const
{
  RetailChargeState s;
  s.tab = tab_;
  s.redeemPoints = redeem_;
  s.payLater = payLater_;
  s.counterSale = counterSale_;
  if (screen_) {
    s.placing = screen_->placing();
    s.validPaid = screen_->till().hasValidPaid();
    s.instapayAvailable = screen_->instapay()->available();
    s.total = screen_->till().totalDue();
  }
  s.cartHasCustomer = cartHasCustomer();
  return s;
}

bool RetailPaymentModel::canCharge() const { return screen_ && retail_sale::canCharge(chargeState()); }

// ---- Following the till ----

void RetailPaymentModel::follow()
{
  if (!screen_) return;
  const bool nowOnline = screen_->till().online();
  // Reacts to the moment the network is lost, not to being offline, so further signals while
  // offline do not queue the switch again.
  if (wasOnline_ && !nowOnline && tab_ == RetailTenderTab::qr) {
    // After this frame: the QR tab cannot stay without the network.
    QMetaObject::invokeMethod(this, [this] {
      // Cleared before selectTab(), which works out the payment method from both the tab and this
      // flag.
      redeem_ = false;
      selectTab(QStringLiteral("cash"));
    }, Qt::QueuedConnection);
  }
  wasOnline_ = nowOnline;
  // selectTab() has already set the cash tab when it refreshes the screen, so a follow() set off
  // by that does not come back here. It also emits changed(), hence the return.
  if (tab_ == RetailTenderTab::instapay && !instapayAvailable()) {
    selectTab(QStringLiteral("cash"));
    return;
  }
  emit changed();
}

void RetailPaymentModel::rebuildCustomers()
{
  std::vector<RetailCustomerRow> rows;
  if (lookup_)
    for (const PayCustomerRow& c : lookup_->rows()) rows.push_back({c.key, c.name, c.detail});
  customers_.replace(rows);
  emit changed();
}

// ---- Actions ----

void RetailPaymentModel::applyTabMethod()
{
  // The method is written twice, to the till and to its draft. The draft is read, changed in one
  // field and written back so that its other fields survive.
  if (!screen_) return;
  PayScreenPorts& till = screen_->till();
  const QString method = retail_sale::methodFor(tab_, redeem_);
  till.setPayMethod(method);
  PayDraftFields fields = till.draftFields();
  fields.method = method;
  till.writeDraftFields(fields);
  if (tab_ == RetailTenderTab::cash) prefillExactCash();
}

void RetailPaymentModel::prefillExactCash()
{
  PayScreenPorts& till = screen_->till();
  const Decimal total = till.totalDue();
  // An amount the cashier has typed is kept. With 45.50 due, an empty field is filled with the
  // exact total, while a field holding 50 stays and only changeResult() is called. A total of zero
  // is not prefilled. The caller must have checked screen_.
  if (till.paidText().trimmed().isEmpty() && total > Decimal()) till.setPaidText(screen_->typedAmount(total));
  else till.changeResult();
}

void RetailPaymentModel::selectTab(const QString& name)
{
  if (!screen_) return;
  RetailTenderTab next;
  if (name == u"cash") next = RetailTenderTab::cash;
  else if (name == u"card") next = RetailTenderTab::card;
  else if (name == u"qr") next = RetailTenderTab::qr;
  else if (name == u"instapay") next = RetailTenderTab::instapay;
  else return;
  // Both refusals come before tab_ changes, so an unavailable tab leaves the current one and its
  // method untouched.
  if (next == RetailTenderTab::instapay && !instapayAvailable()) return;
  if (next == RetailTenderTab::qr && !online()) return;
  tab_ = next;
  if (next == RetailTenderTab::instapay) payLater_ = false;
  // Has to follow the change of tab_, from which it derives the method.
  applyTabMethod();
  screen_->refresh();
  emit changed();
}

void RetailPaymentModel::typePaid(const QString& text)
{
  if (!screen_) return;
  screen_->till().setPaidText(text);
  emit changed();
}

void RetailPaymentModel::quickAmount(const QString& amount) { typePaid(amount); }

void RetailPaymentModel::exactAmount()
{
  if (screen_) typePaid(screen_->typedAmount(screen_->till().totalDue()));
}

void RetailPaymentModel::search(const QString& text)
{
  if (!lookup_ || text.trimmed().isEmpty()) return;
  lookup_->searchByPhone(text.trimmed());
}

void RetailPaymentModel::pick(int row)
{
  // The row comes from the view and may be out of date, so it is checked against the list now
  // held.
  if (!lookup_ || row < 0 || row >= int(customers_.rows().size())) return;
  lookup_->select(row);
  lookup_->attachSelected();
  emit changed();
}

void RetailPaymentModel::setRedeemPoints(bool on)
{
  // Points can be turned on only for a customer picked here; turning them off needs no customer.
  if (on && !customerPicked()) return;
  redeem_ = on;
  // On the QR tab the choice takes effect in the till at once. On the other tabs it reaches the
  // method with the next tab change or in runCharge().
  if (tab_ == RetailTenderTab::qr) applyTabMethod();
  emit changed();
}

void RetailPaymentModel::setPayLater(bool on)
{
  // Pay later cannot be combined with the instapay tab; selectTab() and runCharge() keep the same
  // rule.
  payLater_ = on && tab_ != RetailTenderTab::instapay;
  emit changed();
}

void RetailPaymentModel::scanCustomerQr()
{
  // No second scan starts while a code is still being verified.
  if (!scanner_ || qrBusy_) return;
  scanner_->open();
}

QCoro::Task<void> RetailPaymentModel::verifyScanned(QPointer<RetailPaymentModel> self, QString code)
{
  if (!self) co_return;
  self->qrBusy_ = true;
  emit self->changed();
  // The code is verified through the helper of the screen's customers; with
  // the screen gone there is nothing to attach it to, and the verify counts
  // as failed.
  CustomerQrResult result;
  if (PayCustomerPorts* ports = self->screen_ ? self->screen_->customers() : nullptr)
    result = co_await CustomerQrRepo::verify(ports->http(), code);
  // The model may have been destroyed during the request, so nothing of it is touched before this
  // check.
  if (!self) co_return;
  self->qrBusy_ = false;
  self->applyQrResult(result);
}

void RetailPaymentModel::applyQrResult(const CustomerQrResult& result)
{
  // Checked again because the screen may have been detached while the code was verified.
  if (!screen_ || !screen_->customers()) return;
  PayScreenPorts& till = screen_->till();
  PayCustomerPorts& ports = *screen_->customers();
  switch (result.outcome) {
    case CustomerQrOutcome::customer:
      // With a full record the notice can name the points; with just an id, the id is attached and
      // the notice leaves them out.
      if (result.customer) {
        ports.attachCustomerRecord(*result.customer);
        till.notice(PayNotice::info, translate(QStringLiteral("Customer attached from QR — {} points"),
                                               {result.points().toString()}));
      } else {
        ports.attachCustomerId(result.customerId);
        till.notice(PayNotice::info, translate(QStringLiteral("Customer attached from QR.")));
      }
      break;
    case CustomerQrOutcome::wrongCodeType:
      till.notice(PayNotice::error,
                  translate(QStringLiteral("That QR is a table/payment/product code, not a customer code.")));
      break;
    case CustomerQrOutcome::notFoundHere:
      till.notice(PayNotice::info,
                  translate(QStringLiteral("This customer isn't on this store's list yet — search by phone instead.")));
      break;
    // Both end in the same advice, as the cashier's next step is the same.
    case CustomerQrOutcome::unsupported:
    case CustomerQrOutcome::error:
      till.notice(PayNotice::error, translate(QStringLiteral("Couldn't read that QR — search by phone instead.")));
      break;
  }
  emit changed();
}

void RetailPaymentModel::charge() { runCharge(QPointer<RetailPaymentModel>(this)); }
QCoro::Task<void> RetailPaymentModel::chargeNow() { co_await runCharge(QPointer<RetailPaymentModel>(this)); }

// Performs one charge. The order matters: check, settle the pay-later flag, take the snapshot,
// then write to the till and start the sale.
QCoro::Task<void> RetailPaymentModel::runCharge(QPointer<RetailPaymentModel> self)
{
  if (!self || !self->screen_) co_return;
  QPointer<PayScreenModel> screen = self->screen_;
  PayScreenPorts& till = screen->till();
  if (!retail_sale::chargeAllowed(self->chargeState())) co_return;
  if (self->tab_ == RetailTenderTab::instapay) self->payLater_ = false;
  // Taken after pay later is cleared for instapay, so the steps below see the corrected value.
  // They work from this copy and not from the live state.
  const RetailChargeState s = self->chargeState();
  const QString method = retail_sale::methodFor(s.tab, s.redeemPoints);
  till.setPayMethod(method);
  // Tenders other than cash are paid exactly, so the paid text becomes the total with two
  // decimals, such as 45.50 for 45.5. For cash the typed amount stays, since change depends on it.
  if (s.tab != RetailTenderTab::cash) till.setPaidText(s.total.toFixed(2));
  till.flushKitchenNotes();
  PayDraftFields fields = till.draftFields();
  pay_fields::syncPaymentFields(fields, till.paymentNote(), method, screen->instapay()->reference(),
                                till.englishUi());
  // applyCharge() takes the pager text by reference and may alter it, so it is written back to the
  // till before the sale starts.
  QString pager = till.pagerText();
  retail_sale::applyCharge(fields, pager, s);
  till.setPagerText(pager);
  emit self->changed();
  const bool cardFlow = s.tab == RetailTenderTab::card;
  co_await screen->chargeRetail(fields, cardFlow);
  // The sale can outlast this model, so the signal is sent only if it still exists.
  if (self) emit self->changed();
}

}  // namespace vel
