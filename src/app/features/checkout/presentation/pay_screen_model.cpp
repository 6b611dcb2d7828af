/*
 * Turns the cashier's choices into draft fields and runs each confirm as a coroutine, while
 * amounts, draft and most texts are read afresh from the till ports. A confirm snapshots the
 * draft, builds the new fields on a copy and hands both to placeWith(), which writes, places and
 * routes the outcome; the card confirm puts its terminal or slip step in between. The coroutines
 * are static and take a QPointer, so after an await they can tell whether the model still exists.
 * confirming_ and splitBusy_ mark work in flight. open() has to come first, as refresh(), which
 * feeds the rows and properties, does nothing before it.
 */
#include "features/checkout/presentation/pay_screen_model.h"

#include <QCoroTask>
#include <QtCore/QDateTime>

#include <utility>

#include "core/currency/app_currency.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/domain/fast_checkout.h"
#include "features/checkout/presentation/payment_cubit.h"

namespace vel {

namespace {

// The InstaPay page's texts: English only in an English UI.
struct PayInstapayText {
  // Compared through QLatin1String, so keys stay plain ASCII, while both texts are read as UTF-8.
  const char* key;
  const char* ar;
  const char* en;
};
// copy() and runInstapay() look up "copied" and "zero" by name; renaming those keys only here
// would leave their notices blank.
constexpr PayInstapayText kPayInstapayTexts[] = {
    {"method", "إنستاباي", "InstaPay"},
    {"scan", "العميل يمسح الكود من تطبيق إنستاباي ويحوّل المبلغ ده", "Customer scans with the InstaPay app and sends this amount"},
    {"amount", "المبلغ", "Amount"},
    {"ipa", "عنوان الدفع (IPA)", "Payment address (IPA)"},
    {"mobile", "رقم الموبايل", "Mobile"},
    {"noQr", "مفيش لينك QR — العميل يحوّل على عنوان الدفع ده", "No QR link — the customer pays to this address"},
    {"paid", "العميل حوّل ✓", "Customer paid ✓"},
    {"paidHint", "دوس بعد ما العميل يوريك رسالة التأكيد من إنستاباي.", "Tap after the customer shows the InstaPay confirmation."},
    {"copied", "اتنسخ", "Copied"},
    {"missing", "إنستاباي مش متفعّل للمحل — صاحب المحل يضيفه من لوحة المتجر ← حسابات البنك.",
     "InstaPay is not set up — the owner adds it in the store dashboard → Bank accounts."},
    {"zero", "مفيش مبلغ مطلوب.", "Nothing to pay."},
    {"refLabel", "مرجع التحويل (اختياري)", "Transfer reference (optional)"},
    {"refHint", "آخر 4 أرقام أو اسم المحوّل", "Last 4 digits or sender name"},
};

// Points (2) and wallet (3) need the network: selectMethod() refuses them offline, their rows are
// marked blocked, and refresh() leaves them when the connection drops. Card, cash and InstaPay (0,
// 1, 4) stay selectable.
bool payPageNeedsNet(int page) { return page == 2 || page == 3; }

}  // namespace

// The default answer is `closed`, so it can never pass for an approved charge. cardStep() does not
// get this far, since enabled() is false here.
QCoro::Task<PayTerminalAnswer> NoPayCardTerminal::charge(Decimal, QString) { co_return PayTerminalAnswer{}; }

// The default answer is ok. It goes with the default hasNewLines(), which is false and keeps
// runSplit() from calling this. Ports that report new lines have to override this as well, or the
// split would go on as if the lines had been added.
QCoro::Task<PayRoundAppend> PayScreenPorts::appendNewRound() { co_return PayRoundAppend{}; }

namespace {

// The sheet's cart is the pay screen's till.
class PayTillBuyerCart final : public ZatcaBuyerCart {
 public:
  // Shares ownership of the ports, so they live at least as long as the sheet's cart.
  explicit PayTillBuyerCart(std::shared_ptr<PayScreenPorts> till) : till_(std::move(till)) {}
  bool buyerOffered() override { return till_->buyerOffered(); }
  std::optional<ZatcaBuyer> buyer() override { return till_->cartBuyer(); }
  void setBuyer(std::optional<ZatcaBuyer> buyer) override { till_->setCartBuyer(std::move(buyer)); }
  bool arabicUi() override { return till_->arabicUi(); }

 private:
  std::shared_ptr<PayScreenPorts> till_;
};

}  // namespace

// A missing terminal or slip entry is replaced by a stand-alone default, so later code uses both
// without a null test. customers_ and retailReceipts_ get no such default and can be null. Method
// rows are keyed by page index and note rows by the typed amount.
PayScreenModel::PayScreenModel(PayScreenParts parts, QObject* parent)
    : QObject(parent), till_(std::move(parts.till)), pages_(parts.pages), instapay_(parts.instapay),
      completion_(parts.completion), split_(parts.split),
      terminal_(parts.terminal ? std::move(parts.terminal) : std::make_shared<NoPayCardTerminal>()),
      customers_(std::move(parts.customers)), retailReceipts_(parts.retailReceipts),
      cardEntry_(parts.cardEntry ? std::move(parts.cardEntry) : std::make_shared<ManualCardEntry>()),
      methods_([](const PayMethodRow& r) { return QString::number(r.index); },
               {{"methodIndex", [](const PayMethodRow& r) { return QVariant(r.index); }},
                {"label", [](const PayMethodRow& r) { return QVariant(r.label); }},
                {"shortcut", [](const PayMethodRow& r) { return QVariant(r.shortcut); }},
                {"selected", [](const PayMethodRow& r) { return QVariant(r.selected); }},
                {"offlineBlocked", [](const PayMethodRow& r) { return QVariant(r.offlineBlocked); }}}),
      notes_([](const PayNoteRow& r) { return r.amount; },
             {{"label", [](const PayNoteRow& r) { return QVariant(r.label); }},
              {"amount", [](const PayNoteRow& r) { return QVariant(r.amount); }}})
{
  // Takes the member till_, because parts.till has already been moved from. The model is the
  // sheet's QObject parent and deletes it.
  buyer_ = new ZatcaBuyerSheetModel(std::make_shared<PayTillBuyerCart>(till_), this);
  // Both sources can change which page is shown or offered. A signal that arrives before open() is
  // harmless, as refresh() returns at once.
  connect(&instapay_, &InstapayRepo::detailsChanged, this, &PayScreenModel::refresh);
  connect(&pages_, &CubitBase::stateChanged, this, &PayScreenModel::refresh);
}

PayScreenModel::~PayScreenModel() = default;

// ---- Methods and the host ----

QList<int> PayScreenModel::methodOrder()
{
  // Points needs the customer lookup.
  QList<int> order = fast_checkout::fastPayMethodOrder(instapay_.available(), till_->qrPayEnabled());
  if (!customers_) order.removeAll(2);
  return order;
}

// The shown page can differ from the stored one. With page 2 stored and no customer ports, 2 is
// not in the order, so the first offered page is shown until refresh() has moved the stored page
// too. An empty order falls back to cash (1).
int PayScreenModel::shownPage()
{
  const QList<int> order = methodOrder();
  if (order.contains(pages_.index())) return pages_.index();
  return order.isEmpty() ? 1 : order.first();
}

QString PayScreenModel::methodLabel(int page)
{
  switch (page) {
    case 0: return till_->text(QStringLiteral("sell.methodCard"));
    case 1: return till_->text(QStringLiteral("sell.methodCash"));
    case 2: {
      // The balance of the attached customer, when there is one.
      const QString label = till_->text(QStringLiteral("sell.methodPoints"));
      // No customer ports and no attached customer's balance both end as nullopt and give the
      // plain label; a balance of 120 adds " (120)" to it.
      const std::optional<Decimal> points = customers_ ? customers_->cartCustomerPoints() : std::nullopt;
      return points ? label + QStringLiteral(" (") + points->toString() + u')' : label;
    }
    case 3: return till_->text(QStringLiteral("sell.methodWallet"));
    case 4: return pay_fields::instapayMethodText(till_->englishUi());
    default: return QString();
  }
}

// A table name wins over the order type, and a name of spaces counts as none. Any type other than
// "table" and "delivery" reads as take away.
QString PayScreenModel::orderTarget()
{
  const QString table = till_->tableName().trimmed();
  if (!table.isEmpty())
    return fast_checkout::tableNameNeedsPrefix(table) ? till_->text(QStringLiteral("sell.tableShort"), {table}) : table;
  const QString type = till_->draftFields().orderType;
  if (type == u"table") return till_->text(QStringLiteral("Dine In"));
  if (type == u"delivery") return till_->text(QStringLiteral("sell.delivery"));
  return till_->text(QStringLiteral("Take Away"));
}

void PayScreenModel::open()
{
  // Set before the calls below, as a refresh() they trigger, and the one at the end, would
  // otherwise return without reading anything.
  opened_ = true;
  buyer_->refresh();
  instapay_.loadCached();
  instapay_.refresh();
  // In the food verticals a new sale starts on cash; a delivery on card.
  if (till_->restaurantExtras() && till_->payMethod() == u"credit" && pages_.index() == 0 &&
      till_->draftFields().orderType != u"delivery") {
    // Reached only while the till's method and the stored page are both still card, so another
    // method chosen earlier is kept. Page and method move together; changing the page alone would
    // show cash over a draft that still says "credit".
    pages_.changeState(1);
    applyMethod(1);
  }
  // applyMethod() does this for cash only, so it is called here for the other methods too, and
  // before refresh() so the figures are read after it.
  till_->changeResult();
  refresh();
}

// Writes the method to both the till's state and the draft. The draft fields are read, changed and
// written back whole, so the ones not named here keep their values.
void PayScreenModel::applyMethod(int page)
{
  const QString code = payMethodCode(page);
  till_->setPayMethod(code);
  PayDraftFields fields = till_->draftFields();
  fields.method = code;
  if (page == 3) fields.paymentStatus = QStringLiteral("pending");
  till_->writeDraftFields(fields);
  if (page == 1) till_->changeResult();
}

void PayScreenModel::selectMethod(int page)
{
  // Checked here and not only in the buttons, because number keys and the queued call from
  // refresh() also end up here, the latter with a page picked earlier that may no longer be
  // offered.
  if (payPageNeedsNet(page) && !till_->online()) return;
  if (!methodOrder().contains(page)) return;
  pages_.changeState(page);
  applyMethod(page);
  refresh();
}

// False leaves the key to whoever else handles it. Escape is tested before the text focus check,
// so that it works from a field, while digits typed into a field stay text.
bool PayScreenModel::handleKey(int key, bool textFocused, bool topmost)
{
  if (!topmost || !till_->restaurantExtras()) return false;
  if (key == Qt::Key_Escape) {
    back();
    return true;
  }
  if (textFocused) return false;
  if (key >= Qt::Key_1 && key <= Qt::Key_5) {
    const QList<int> order = methodOrder();
    // Digits count button positions, not page numbers, and match the row's shortcut. With the
    // order 1, 0, 4 the key 2 gives position 1 and so page 0, the card. A digit past the last
    // button is used up without effect.
    const int position = key - Qt::Key_1;
    if (position < order.size()) selectMethod(order.at(position));
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter confirms cash only; on another page, or during a placement, it is reported as unused.
    if (shownPage() != 1 || placing()) return false;
    submitCash();
    return true;
  }
  return false;
}

void PayScreenModel::back()
{
  // The flag outlives the visit and open() does not reset it, so without this the dialog would be
  // up again the next time.
  optionsOpen_ = false;
  till_->returnToOrigin();
  refresh();
}

void PayScreenModel::refresh()
{
  // Nothing is read before the screen first opens: the holders it reads are
  // made when first read.
  if (!opened_) return;
  const QList<int> order = methodOrder();
  // Only a shown screen is moved off its page: selectMethod() writes to the till and the draft,
  // which must not happen behind another pane.
  if (till_->payScreenShown() && !order.isEmpty()) {
    const int current = pages_.index();
    const bool offlineOnNetPage = payPageNeedsNet(current) && !till_->online();
    if (offlineOnNetPage || !order.contains(current)) {
      // Lost network leads to cash, a page that is no longer offered to the first button. If that
      // page is refused as well, selectMethod() returns without refreshing, so no chain of queued
      // calls starts.
      const int next = offlineOnNetPage ? 1 : order.first();
      // After the frame, as the view that showed the page may be drawing.
      QMetaObject::invokeMethod(this, [this, next] { selectMethod(next); }, Qt::QueuedConnection);
    }
  }
  const int shown = shownPage();
  const bool online = till_->online();
  std::vector<PayMethodRow> rows;
  for (int i = 0; i < order.size(); ++i) {
    const int page = order.at(i);
    rows.push_back({page, methodLabel(page), QString::number(i + 1), page == shown, payPageNeedsNet(page) && !online});
  }
  methods_.replace(rows);
  std::vector<PayNoteRow> notes;
  // The label has no decimals, while the amount has the form the cash field takes: in a currency
  // with 3 decimals a note of 50 is labelled "50" and types "50.000".
  for (const Decimal& note : fast_checkout::smartCashNotes(till_->totalDue()))
    notes.push_back({note.toFixed(0), typedAmount(note)});
  notes_.replace(notes);
  // The methods here emit no property signal themselves. One that changes what a property reads
  // has to end in refresh(), so that QML hears of it through props_.
  if (props_) props_->notify();
  else props_ = std::make_unique<PropertyChanges>(this);
}

// For display only, as the amount passes through a double; typedAmount() stays in Decimal and is
// the one for the tendered field.
QString PayScreenModel::money(const Decimal& amount) { return formatAmountByCode(amount.toDouble(), till_->currencyCode()); }

// ---- What the screen reads ----

int PayScreenModel::page() { return shownPage(); }
QString PayScreenModel::targetText() { return orderTarget(); }
QString PayScreenModel::dueText() { return money(till_->totalDue()); }
// The till's own flag covers its placement; confirming_ adds the steps around it, such as the wait
// for the card terminal. The confirms test this to keep a second tap out.
bool PayScreenModel::placing() { return confirming_ || till_->placing(); }
bool PayScreenModel::retailMode() { return till_->retailMode(); }
QString PayScreenModel::paidText() { return till_->paidText(); }
// A blank field is not an error, because runCash() fills in the exact total for it.
bool PayScreenModel::paidInvalid() { return !till_->paidText().trimmed().isEmpty() && !till_->hasValidPaid(); }
bool PayScreenModel::insufficient() { return paidInvalid(); }
QString PayScreenModel::remainingText() { return money(till_->remainingDue()); }
QString PayScreenModel::changeText() { return money(till_->change()); }
QString PayScreenModel::paidHint() { return typedAmount(till_->totalDue()); }
bool PayScreenModel::canConfirmCash()
{
  if (placing() || till_->totalDue() <= Decimal()) return false;
  return till_->paidText().trimmed().isEmpty() || till_->hasValidPaid();
}
QString PayScreenModel::last4() { return cardEntry_->slip().last4; }
QString PayScreenModel::rrn() { return cardEntry_->slip().rrn; }
QString PayScreenModel::terminalId() { return cardEntry_->slip().terminalId; }
QString PayScreenModel::authCode() { return cardEntry_->slip().authCode; }
QString PayScreenModel::cardError() { return cardError_; }
bool PayScreenModel::cardManual() { return !terminal_->enabled(); }
QString PayScreenModel::cardConfirmLabel()
{
  const Decimal total = till_->totalDue();
  if (!terminal_->enabled()) return till_->text(QStringLiteral("Confirm Payment")) + u' ' + money(total);
  const bool arabic = till_->arabicUi();
  // Asks about the present total, so a cart that changed after a charge is not labelled as charged
  // on the strength of the earlier amount.
  if (terminal_->heldFor(total))
    return (arabic ? QStringLiteral("كمّل الطلب (الكارت اتخصم) ") : QStringLiteral("Place order (card charged) ")) +
           money(total);
  return (arabic ? QStringLiteral("ادفع بالماكينة ") : QStringLiteral("Pay on terminal ")) + money(total);
}
bool PayScreenModel::canConfirmCard() { return !placing() && till_->totalDue() > Decimal(); }
QString PayScreenModel::paymentNote() { return till_->paymentNote(); }
QString PayScreenModel::instapayAmountText() { return money(till_->totalDue()); }
bool PayScreenModel::canConfirmInstapay() { return !placing() && till_->totalDue() > Decimal(); }
bool PayScreenModel::optionsOpen() { return optionsOpen_; }
QString PayScreenModel::pagerText() { return till_->pagerText(); }
bool PayScreenModel::payNow() { return till_->draftFields().paymentStatus == u"paid"; }
int PayScreenModel::kitchenChoice() { return int(pay_fields::shownKitchenChoice(till_->draftFields())); }
bool PayScreenModel::kitchenStatusShown() { return till_->kitchenSendShown(); }
bool PayScreenModel::deliveryOrder() { return till_->draftFields().orderType == u"delivery"; }
bool PayScreenModel::splitBusy() { return splitBusy_; }
bool PayScreenModel::zeroDue() { return till_->totalDue() <= Decimal(); }

// ---- Cash ----

void PayScreenModel::typePaid(const QString& text)
{
  // The tendered amount of a sale being placed is the one confirmed.
  if (placing()) return;
  till_->setPaidText(text);
  refresh();
}

void PayScreenModel::numpad(const QString& key)
{
  // Goes through typePaid(), so the pad is also dead while a sale is being placed. The currency's
  // decimals tell the key rule how many digits may follow the point.
  typePaid(fast_checkout::applyNumpadKey(till_->paidText().trimmed(), key,
                                         AppCurrency::decimalsForCode(till_->currencyCode())));
}

void PayScreenModel::chooseNote(const QString& amount) { typePaid(amount); }

void PayScreenModel::payExactCash()
{
  till_->setPayMethod(QStringLiteral("cash"));
  till_->setPaidText(typedAmount(till_->totalDue()));
  submitCash();
}

QString PayScreenModel::typedAmount(const Decimal& amount)
{
  const int decimals = AppCurrency::decimalsForCode(till_->currencyCode());
  return amount.roundHalfAwayFromZero(decimals).toFixed(decimals);
}

// The returned task is dropped: a QCoro task starts at once and runs on without its handle. The
// QPointer lets it notice that the model is gone. The other confirms follow the same pair of
// forms.
void PayScreenModel::submitCash() { runCash(QPointer<PayScreenModel>(this)); }
QCoro::Task<void> PayScreenModel::submitCashNow() { co_await runCash(QPointer<PayScreenModel>(this)); }

QCoro::Task<void> PayScreenModel::runCash(QPointer<PayScreenModel> self)
{
  if (!self || self->placing()) co_return;
  // A plain reference is enough, as nothing suspends before placeWith(), which takes its own share
  // of the ports.
  PayScreenPorts& till = *self->till_;
  till.setPayMethod(QStringLiteral("cash"));
  // Nothing entered means the exact amount.
  if (till.paidText().trimmed().isEmpty()) till.setPaidText(self->typedAmount(till.totalDue()));
  // An amount that is not valid stops here, before any prepared field reaches the draft, so there
  // is nothing to put back.
  if (!till.hasValidPaid()) {
    self->refresh();
    co_return;
  }
  const PayDraftFields before = till.draftFields();
  const PayDraftFields next = self->preparedFields(QStringLiteral("cash"));
  co_await placeWith(self, before, next, false);
}

// The fields are a copy, but the call still touches the till: it flushes the kitchen notes and may
// set the pager text. The flush comes before the draft is read, and the default options go over
// the synced payment fields, so a caller that needs a fixed status sets it on the result.
PayDraftFields PayScreenModel::preparedFields(const QString& method)
{
  till_->flushKitchenNotes();
  PayDraftFields fields = till_->draftFields();
  pay_fields::syncPaymentFields(fields, till_->paymentNote(), method, instapay_.reference(), till_->englishUi());
  if (!till_->optionsChosen()) {
    QString pager = till_->pagerText();
    pay_fields::applyDefaultOrderOptions(fields, pager, till_->branchRunsKds());
    till_->setPagerText(pager);
  }
  // Read again because the defaults may just have changed it. " 12 " is stored as "12", and a
  // blank pager as no value, not as an empty string.
  const QString pager = till_->pagerText().trimmed();
  fields.badger = pager.isEmpty() ? std::nullopt : std::optional<QString>(pager);
  return fields;
}

// The common end of the confirms. The local shared_ptr keeps the ports alive through the await
// even if the model goes; in that case nothing after the await runs, neither the restore nor the
// completion.
QCoro::Task<void> PayScreenModel::placeWith(QPointer<PayScreenModel> self, PayDraftFields before, PayDraftFields next,
                                            bool splitPayment)
{
  if (!self) co_return;
  std::shared_ptr<PayScreenPorts> till = self->till_;
  self->confirming_ = true;
  self->refresh();
  // place() takes the draft as it stands, so the new fields have to be in it by now.
  till->writeDraftFields(next);
  // Named as it was confirmed: the cart may be a new sale's by the answer.
  const QString target = self->orderTarget();
  PayPlacement outcome = co_await till->place(splitPayment);
  if (!self) co_return;
  self->confirming_ = false;
  if (outcome.sale) outcome.sale->target = target;
  switch (outcome.kind) {
    case PayPlacement::Kind::placed:
      // Slip and reference are not cleared on a refusal, so the cashier can retry without typing
      // them again.
      if (next.method == u"credit") {
        self->cardEntry_->clear();
        self->cardError_.clear();
      }
      if (next.method == u"instapay") self->instapay_.clearReference();
      if (outcome.sale) {
        if (splitPayment) self->completion_.onSplitPlaced(*outcome.sale);
        else self->completion_.onCreateSuccess(*outcome.sale);
      }
      break;
    case PayPlacement::Kind::savedOffline:
      if (outcome.sale) self->completion_.onSavedOffline(*outcome.sale);
      break;
    case PayPlacement::Kind::refused:
      // Only outcomes that did not take the sale restore the fields. After a placed or saved sale
      // the cart may already belong to the next one, and the old fields would land in that.
      till->writeDraftFields(before);
      if (!outcome.message.isEmpty()) {
        // A card charged on the terminal stays held for this order: the
        // cashier retries without tapping it again.
        if (next.method == u"credit" && self->terminal_->enabled() && self->terminal_->heldFor(till->totalDue()))
          till->noticeWithDetail(
              PayNotice::error, outcome.message,
              till->arabicUi()
                  ? QStringLiteral("الكارت اتخصم ومحجوز للطلب ده — كمّل من غير ما تقرّب الكارت تاني")
                  : QStringLiteral("The card is charged and held for this order — continue without tapping it again"));
        else
          till->notice(PayNotice::error, outcome.message);
      }
      break;
    case PayPlacement::Kind::busy:
    case PayPlacement::Kind::other:
      till->writeDraftFields(before);
      break;
  }
  self->refresh();
}

// ---- Card ----

void PayScreenModel::setCardField(const QString& field, const QString& text)
{
  // Kept as its formatter cleans it (digits, letters, its length).
  cardEntry_->setField(field, text);
  refresh();
}

void PayScreenModel::confirmCard() { runCard(QPointer<PayScreenModel>(this)); }
QCoro::Task<void> PayScreenModel::confirmCardNow() { co_await runCard(QPointer<PayScreenModel>(this)); }

QCoro::Task<void> PayScreenModel::runCard(QPointer<PayScreenModel> self)
{
  if (!self || self->placing() || self->till_->totalDue() <= Decimal()) co_return;
  std::shared_ptr<PayScreenPorts> till = self->till_;
  till->setPayMethod(QStringLiteral("credit"));
  const PayDraftFields before = till->draftFields();
  PayDraftFields next = self->preparedFields(QStringLiteral("credit"));
  // The pointer to the local `next` stays valid, because this coroutine's frame waits until the
  // step ends. On false the step has already dealt with the draft, so there is no cleanup here.
  const bool charged = co_await cardStep(self, before, &next);
  if (!charged || !self) co_return;
  co_await placeWith(self, before, next, false);
}

QCoro::Task<bool> PayScreenModel::cardStep(QPointer<PayScreenModel> self, PayDraftFields before, PayDraftFields* out)
{
  if (!self) co_return false;
  std::shared_ptr<PayScreenPorts> till = self->till_;
  std::shared_ptr<PayCardTerminal> terminal = self->terminal_;
  // Works on its own copy; *out changes only when the step returns true.
  PayDraftFields next = *out;
  // A pay-later or training sale takes no money from a card. With paymentStatus "pending" the
  // terminal is not asked to charge, the slip is not validated, and card_payment is cleared so
  // that no earlier block goes along.
  const bool paidCard = next.method == u"credit" && next.paymentStatus == u"paid" && !till->trainingMode();
  if (terminal->enabled()) {
    // A paused store refuses the sale: no card is charged for it (the card
    // page's and the retail screen's card tab alike).
    if (const std::optional<QString> blocked = till->saleBlocked()) {
      till->writeDraftFields(before);
      till->notice(PayNotice::warning, *blocked);
      co_return false;
    }
    if (paidCard) {
      const Decimal total = till->totalDue();
      // This is what lets a refused sale be retried: 50 was charged, the placement failed, and the
      // next confirm finds the 50 held and goes straight to heldTender().
      if (!terminal->heldFor(total)) {
        const QString currency = till->currencyCode();
        // One charge at a time: a second tap while the terminal waits would
        // charge the card twice. The page shows busy meanwhile.
        self->confirming_ = true;
        self->refresh();
        const PayTerminalAnswer answer = co_await terminal->charge(total, currency);
        if (!self) co_return false;
        self->confirming_ = false;
        self->refresh();
        if (answer.kind == PayTerminalAnswer::Kind::payCash) {
          // The restore comes before the switch to cash; the other way round, the old fields would
          // overwrite the "cash" that applyMethod() writes.
          till->writeDraftFields(before);
          self->pages_.changeState(1);
          self->applyMethod(1);
          self->refresh();
          co_return false;
        }
        if (answer.kind != PayTerminalAnswer::Kind::approved) {
          // Nothing is placed; the page says why.
          till->writeDraftFields(before);
          self->cardError_ = answer.message;
          self->refresh();
          co_return false;
        }
        self->cardError_.clear();
      }
      // Read from the terminal and not from the answer, so a fresh charge and one held from an
      // earlier try take the same path.
      next.cardPayment = terminal->heldTender();
    } else {
      next.cardPayment.reset();
    }
  } else if (paidCard) {
    // Without a terminal the typed slip stands in for the charge. validate() returns a message
    // when something is wrong and nothing when the slip will do.
    if (const auto message = ManualCardEntry::validate(self->cardEntry_->slip(), till->cardDetailsRequired(), till->arabicUi())) {
      // Nothing is sent; the fields say why.
      till->writeDraftFields(before);
      self->cardError_ = *message;
      self->refresh();
      co_return false;
    }
    self->cardError_.clear();
    next.cardPayment = self->cardEntry_->payload(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
  } else {
    next.cardPayment.reset();
  }
  *out = next;
  co_return true;
}

// ---- InstaPay ----

QString PayScreenModel::instapayText(const QString& key) const
{
  const bool english = till_->englishUi();
  for (const PayInstapayText& t : kPayInstapayTexts)
    if (key == QLatin1String(t.key)) return QString::fromUtf8(english ? t.en : t.ar);
  // An unknown key gives an empty string, not the key itself.
  return QString();
}

QString PayScreenModel::typeReference(const QString& text) { return instapay_.setReference(text); }

void PayScreenModel::copy(const QString& value)
{
  till_->copyText(value);
  till_->notice(PayNotice::success, instapayText(QStringLiteral("copied")));
}

void PayScreenModel::confirmInstapay() { runInstapay(QPointer<PayScreenModel>(this)); }
QCoro::Task<void> PayScreenModel::confirmInstapayNow() { co_await runInstapay(QPointer<PayScreenModel>(this)); }

QCoro::Task<void> PayScreenModel::runInstapay(QPointer<PayScreenModel> self)
{
  if (!self || self->placing()) co_return;
  std::shared_ptr<PayScreenPorts> till = self->till_;
  // Unlike the card and QR confirms, which just return on a zero total, this one tells the cashier
  // why nothing happens.
  if (till->totalDue() <= Decimal()) {
    till->notice(PayNotice::info, self->instapayText(QStringLiteral("zero")));
    co_return;
  }
  till->setPayMethod(QStringLiteral("instapay"));
  const PayDraftFields before = till->draftFields();
  PayDraftFields next = self->preparedFields(QStringLiteral("instapay"));
  // Set after preparedFields(), whose default options may have put another status in. The sale
  // counts as paid because the cashier confirms the transfer by tapping.
  next.method = QStringLiteral("instapay");
  next.paymentStatus = QStringLiteral("paid");
  co_await placeWith(self, before, next, false);
}

// ---- QR ----

QString PayScreenModel::qrShowCodeLabel()
{
  return till_->text(QStringLiteral("posOrders.qrShowCode"), {money(till_->totalDue())});
}
bool PayScreenModel::canConfirmQr() { return !placing() && till_->totalDue() > Decimal(); }

void PayScreenModel::confirmQr() { runQr(QPointer<PayScreenModel>(this)); }
QCoro::Task<void> PayScreenModel::confirmQrNow() { co_await runQr(QPointer<PayScreenModel>(this)); }

QCoro::Task<void> PayScreenModel::runQr(QPointer<PayScreenModel> self)
{
  if (!self || !self->canConfirmQr()) co_return;
  std::shared_ptr<PayScreenPorts> till = self->till_;
  till->setPayMethod(QStringLiteral("qr"));
  const PayDraftFields before = till->draftFields();
  // The default order options mark a sale paid: the QR fields go over them
  // in the same step, so the draft is never "qr" and "paid" at once.
  PayDraftFields next = self->preparedFields(QStringLiteral("qr"));
  next.method = QStringLiteral("qr");
  next.paymentStatus = QStringLiteral("pending");
  co_await placeWith(self, before, next, false);
}

void PayScreenModel::setPaymentNoteText(const QString& text)
{
  till_->setPaymentNote(text);
  refresh();
}

// ---- Order options ----

void PayScreenModel::openOptions()
{
  // The defaults go into the draft on opening, so the dialog shows what a confirm would use. Once
  // the options have been saved they are not written over again.
  if (!till_->optionsChosen()) {
    PayDraftFields fields = till_->draftFields();
    QString pager = till_->pagerText();
    pay_fields::applyDefaultOrderOptions(fields, pager, till_->branchRunsKds());
    till_->setPagerText(pager);
    till_->writeDraftFields(fields);
  }
  optionsOpen_ = true;
  refresh();
}

void PayScreenModel::setPager(const QString& text)
{
  till_->setPagerText(text);
  refresh();
}

void PayScreenModel::choosePayNow(bool now)
{
  // Goes into the draft at once, not on save; so do the pager text and the kitchen choice.
  PayDraftFields fields = till_->draftFields();
  fields.paymentStatus = now ? QStringLiteral("paid") : QStringLiteral("pending");
  till_->writeDraftFields(fields);
  refresh();
}

void PayScreenModel::chooseKitchen(int choice)
{
  PayDraftFields fields = till_->draftFields();
  // The number is the one kitchenChoice() reports. A choice that is neither completed nor hold
  // passes two falses.
  const auto c = pay_fields::KitchenChoice(choice);
  pay_fields::chooseKitchenStatus(fields, c == pay_fields::KitchenChoice::completed, c == pay_fields::KitchenChoice::hold);
  till_->writeDraftFields(fields);
  refresh();
}

void PayScreenModel::saveOptions()
{
  // The values are already in the draft; only this flag is missing, and it stops openOptions() and
  // preparedFields() from applying the defaults over them.
  till_->setOptionsChosen(true);
  optionsOpen_ = false;
  refresh();
}

void PayScreenModel::closeOptions()
{
  // Does not mark the options as chosen, so if they were never saved, the next opening or confirm
  // applies the defaults again.
  optionsOpen_ = false;
  refresh();
}

// ---- Split ----

void PayScreenModel::openSplit() { runSplit(QPointer<PayScreenModel>(this)); }
QCoro::Task<void> PayScreenModel::openSplitNow() { co_await runSplit(QPointer<PayScreenModel>(this)); }

// Two routes: a draft that continues a server order goes to the split sheet, after its new lines
// are added; a new sale is first placed as pending and then handed to onSplitPlaced().
QCoro::Task<void> PayScreenModel::runSplit(QPointer<PayScreenModel> self)
{
  if (!self || self->splitBusy_ || self->placing()) co_return;
  std::shared_ptr<PayScreenPorts> till = self->till_;
  const QString existing = till->continuedOrderId().trimmed();
  if (!existing.isEmpty()) {
    // Lines added since the order reached the back end go onto it first,
    // as a round, so the sheet pays all of them.
    if (till->hasNewLines()) {
      self->splitBusy_ = true;
      self->refresh();
      PayRoundAppend round;
      try {
        round = co_await till->appendNewRound();
      } catch (...) {
        // The flag is cleared before the exception goes on, as it would otherwise keep the split
        // button locked for good.
        if (self) {
          self->splitBusy_ = false;
          self->refresh();
        }
        throw;
      }
      if (!self) co_return;
      self->splitBusy_ = false;
      self->refresh();
      if (!round.ok) {
        till->notice(PayNotice::error, round.message);
        co_return;
      }
    }
    // An order already on the back end is paid in the sheet directly.
    SplitTenderRequest request;
    request.orderId = existing;
    request.initialMethod = till->payMethod();
    SplitTenderOpener& split = self->split_;
    // self is not touched after this await, so the model may go away while the sheet is open.
    co_await split.show(std::move(request));
    co_return;
  }
  if (!till->hasLines()) co_return;
  // Set before the question is shown, so that a second tap cannot ask it twice.
  self->splitBusy_ = true;
  self->refresh();
  const bool confirmed = co_await till->confirmSplit();
  if (!self) co_return;
  if (!confirmed) {
    self->splitBusy_ = false;
    self->refresh();
    co_return;
  }
  // Taken after the answer, as the draft may have changed while the question was open.
  const PayDraftFields before = till->draftFields();
  PayDraftFields next = self->preparedFields(till->payMethod());
  next.paymentStatus = QStringLiteral("pending");
  // Open until its settle pays it: a split left unpaid is no finished sale.
  if (next.status == u"completed") next.status = QStringLiteral("placed");
  co_await placeWith(self, before, next, true);
  if (!self) co_return;
  self->splitBusy_ = false;
  self->refresh();
}

}  // namespace vel
