/*
 * Splits one order's total among guests by the lines each takes, records each guest's part as a
 * tender on the order, then settles the order with the ids of those tenders. The sheet's
 * constructor collects the payable lines; after that, edits and payments change maps keyed by
 * guest index or line id, and refill() rebuilds both row lists from them. payGuest() goes on to
 * settleOrder() by itself once no guest with a due is left unpaid. Both await the back end, so
 * they check afterwards that the sheet still exists and has not finished. The host shows one sheet
 * at a time and turns its end into an Outcome for the caller.
 */
#include "features/orders/presentation/split/split_by_items_sheet.h"

#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/orders/presentation/refund/refund_plan.h"

namespace vel {
namespace {

QString splitWords(const char* arabic, const char* english) {
  return I18n::instance().isArabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

}  // namespace

// Shares the order total in proportion to each guest's lines, so whatever separates the total from
// the line sum is spread too: with a total of 115 and lines of 60 and 40, the dues are 69 and 46.
std::vector<Decimal> splitDues(const Decimal& total, const std::vector<Decimal>& lineTotalsByGuest,
                               const std::map<int, Decimal>& paid, int decimals) {
  const int count = int(lineTotalsByGuest.size());
  Decimal linesTotal;
  for (const Decimal& t : lineTotalsByGuest) linesTotal += t;
  std::vector<Decimal> share(static_cast<std::size_t>(count));
  for (int g = 0; g < count; ++g) {
    // Without a positive line sum there is no ratio to divide by, so the first guest owes the
    // whole total.
    if (linesTotal <= Decimal(0)) share[std::size_t(g)] = g == 0 ? total : Decimal(0);
    else share[std::size_t(g)] = (total * lineTotalsByGuest[std::size_t(g)] / linesTotal).roundHalfAwayFromZero(decimals);
  }
  // The last unpaid guest with a positive share absorbs the rounding; it stays -1 when there is no
  // such guest.
  int last = -1;
  for (int g = 0; g < count; ++g)
    if (!paid.count(g) && share[std::size_t(g)] > Decimal(0)) last = g;
  std::vector<Decimal> dues(static_cast<std::size_t>(count));
  for (int g = 0; g < count; ++g) {
    if (const auto p = paid.find(g); p != paid.end()) {
      // A paid guest keeps the exact amount recorded, whatever the shares come to now.
      dues[std::size_t(g)] = p->second;
    } else if (g != last) {
      dues[std::size_t(g)] = share[std::size_t(g)];
    } else {
      // The rest is the total less what the others paid or owe, so the dues add up to it: 100
      // among three equal guests at 2 decimals gives 33.33, 33.33 and 33.34.
      Decimal rest = total;
      for (int o = 0; o < count; ++o)
        if (o != g) rest -= paid.count(o) ? paid.at(o) : share[std::size_t(o)];
      rest = rest.roundHalfAwayFromZero(decimals);
      // Payments already taken can exceed what is left to share; the due then stops at zero.
      dues[std::size_t(g)] = rest < Decimal(0) ? Decimal(0) : rest;
    }
  }
  return dues;
}

SplitByItemsSheet::SplitByItemsSheet(CheckoutRemoteDs& remote, std::shared_ptr<VoDialogPresenter> dialogs, Orders order,
                                     QString currencyCode, QObject* parent)
    : QObject(parent),
      remote_(remote),
      dialogs_(std::move(dialogs)),
      order_(std::move(order)),
      currencyCode_(std::move(currencyCode)),
      decimals_(AppCurrency::decimalsForCode(currencyCode_)),
      total_(order_.totalPrice.value_or(Decimal(0))),
      baseKey_(generateUuidV4()),
      lineRows_([](const GuestSplitLineRow& r) { return r.lineId; },
                {{"lineId", [](const GuestSplitLineRow& r) { return QVariant(r.lineId); }},
                 {"name", [](const GuestSplitLineRow& r) { return QVariant(r.name); }},
                 {"guest", [](const GuestSplitLineRow& r) { return QVariant(r.guest); }}}),
      guestRows_([](const SplitGuestRow& r) { return QString::number(r.index); },
                 {{"index", [](const SplitGuestRow& r) { return QVariant(r.index); }},
                  {"label", [](const SplitGuestRow& r) { return QVariant(r.label); }},
                  {"due", [](const SplitGuestRow& r) { return QVariant(r.due); }},
                  {"pay", [](const SplitGuestRow& r) { return QVariant(r.pay); }},
                  {"lockedMethod", [](const SplitGuestRow& r) { return QVariant(r.lockedMethod); }}}) {
  if (order_.items)
    for (const auto& item : *order_.items) {
      const QString id = item.id.value_or(QString());
      const QString status = item.itemStatus.value_or(QString());
      // A line without an id could not be assigned to a guest, and canceled or rejected lines are
      // not paid for.
      if (id.isEmpty() || status == u"canceled" || status == u"rejected") continue;
      // lineTotals_ and lineNames_ grow together and are read by the same index, so a skipped line
      // must be skipped in both.
      lineTotals_.emplace_back(id, RefundShares::lineTotalOf(item));
      QString name = localizedOrderProductName(item.product ? &*item.product : nullptr);
      if (item.quantity.value_or(1) > 1) name = QString::number(*item.quantity) + QStringLiteral(" × ") + name;
      lineNames_.push_back(name);
      // Every line starts with the first guest, who therefore owes the full total until lines are
      // moved.
      assigned_[id] = 0;
    }
  refill();
}

QString SplitByItemsSheet::money(const Decimal& amount) const {
  return amount.roundHalfAwayFromZero(decimals_).toFixed(decimals_) + QLatin1Char(' ') +
         currencyLabel(currencyCode_, I18n::instance().isArabic());
}

std::vector<Decimal> SplitByItemsSheet::dues() const {
  std::vector<Decimal> byGuest(static_cast<std::size_t>(guestCount_));
  for (const auto& [id, t] : lineTotals_) byGuest[std::size_t(assigned_.at(id))] += t;
  return splitDues(total_, byGuest, paid_, decimals_);
}

// In pay_, 1 is a payment under way and 2 a recorded one; a guest without an entry has not paid.
bool SplitByItemsSheet::busy() const {
  if (settling_) return true;
  for (const auto& [g, p] : pay_)
    if (p == 1) return true;
  return false;
}

bool SplitByItemsSheet::anyPaid() const {
  for (const auto& [g, p] : pay_)
    if (p == 2) return true;
  return false;
}

// Guests who owe nothing are passed over, so this is also true when nobody owes anything;
// payGuest() pairs it with anyPaid() for that reason.
bool SplitByItemsSheet::allPaid() const {
  const std::vector<Decimal> d = dues();
  for (int g = 0; g < guestCount_; ++g)
    if (d[std::size_t(g)] > Decimal(0) && (!pay_.count(g) || pay_.at(g) != 2)) return false;
  return true;
}

// Call this after every change to the guests, assignments, payments or error, since the rows are
// copies and changed() is emitted here.
void SplitByItemsSheet::refill() {
  std::vector<GuestSplitLineRow> lines;
  for (std::size_t i = 0; i < lineTotals_.size(); ++i)
    lines.push_back({lineTotals_[i].first, lineNames_[i], assigned_.at(lineTotals_[i].first)});
  lineRows_.replace(std::move(lines));
  std::vector<SplitGuestRow> guests;
  const std::vector<Decimal> d = dues();
  for (int g = 0; g < guestCount_; ++g) {
    // A guest with no due gets no row, but the others keep their index, so the labels can go from
    // Guest 1 to Guest 3.
    if (d[std::size_t(g)] <= Decimal(0)) continue;
    SplitGuestRow r;
    r.index = g;
    r.label = splitWords("ضيف", "Guest") + QLatin1Char(' ') + QString::number(g + 1);
    r.due = money(d[std::size_t(g)]);
    r.pay = pay_.count(g) ? pay_.at(g) : 0;
    r.lockedMethod = locked_.count(g) ? locked_.at(g) : QString();
    guests.push_back(std::move(r));
  }
  guestRows_.replace(std::move(guests));
  emit changed();
}

void SplitByItemsSheet::fewer() {
  if (frozen() || guestCount_ <= 2) return;
  --guestCount_;
  // Lines of the removed guest move to the new last one, which keeps every assignment a valid
  // index for dues().
  for (auto& [id, g] : assigned_)
    if (g >= guestCount_) g = guestCount_ - 1;
  refill();
}

void SplitByItemsSheet::more() {
  if (frozen() || guestCount_ >= 8) return;
  ++guestCount_;
  refill();
}

void SplitByItemsSheet::assign(const QString& lineId, int guest) {
  if (frozen() || guest < 0 || guest >= guestCount_ || !assigned_.count(lineId)) return;
  assigned_[lineId] = guest;
  refill();
}

QCoro::Task<void> SplitByItemsSheet::payGuest(int guest, QString method) {
  if (busy() || done_ || guest < 0 || guest >= guestCount_) co_return;
  if (pay_.count(guest) && pay_.at(guest) == 2) co_return;
  const Decimal due = dues()[std::size_t(guest)];
  if (due <= Decimal(0)) co_return;
  QPointer<SplitByItemsSheet> self(this);
  // The first method chosen stays locked to the guest, even after a failure, so a retry sends the
  // same method whatever the caller passes.
  if (const auto l = locked_.find(guest); l != locked_.end()) method = l->second;
  locked_[guest] = method;
  // Marked before the await, so busy() turns away a second tap while the request is out.
  pay_[guest] = 1;
  error_.clear();
  refill();
  const nlohmann::ordered_json body = {{"method", method.toStdString()}, {"amount", due.toJson()}};
  CheckoutRemoteDs& remote = remote_;
  const QString key = guestKey(guest);
  const QString orderId = order_.id.value_or(QString());
  const Result<nlohmann::ordered_json> r = co_await remote.addTender(key, orderId, body);
  if (!self || done_) co_return;
  if (r.ok()) {
    pay_[guest] = 2;
    // The recorded amount is the one sent, not one computed again after the reply.
    paid_[guest] = due;
    const nlohmann::ordered_json& reply = r.value();
    QString tenderId;
    if (reply.is_object()) {
      const auto t = reply.find("tender");
      if (t != reply.end() && t->is_object()) {
        const auto id = t->find("id");
        // The id may come as a string or a number; dump() turns 42 into "42".
        if (id != t->end() && !id->is_null())
          tenderId = (id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString::fromStdString(id->dump())).trimmed();
      }
    }
    // Without an id the guest still counts as paid, and settleOrder() stops on the missing entry.
    if (!tenderId.isEmpty()) tenderIds_[guest] = tenderId;
  } else {
    pay_.erase(guest);
    error_ = r.failure().message;
  }
  refill();
  if (allPaid() && anyPaid()) co_await settleOrder();
}

QCoro::Task<void> SplitByItemsSheet::settleOrder() {
  if (settling_ || done_) co_return;
  QPointer<SplitByItemsSheet> self(this);
  settling_ = true;
  error_.clear();
  refill();
  std::vector<QString> ids;
  for (int g = 0; g < guestCount_; ++g) {
    if (!pay_.count(g) || pay_.at(g) != 2) continue;
    if (!tenderIds_.count(g)) {
      settling_ = false;
      // The payment was accepted but cannot be named in the settle call; this flag makes close()
      // leave the sheet despite the payments.
      unconfirmed_ = true;
      error_ = splitWords("فيه دفعة السيستم ما أكّدهاش. اقفل الشاشة وكمّل الدفع من «الطلبات».",
                          "The system did not confirm one payment. Close and finish the payment from Orders.");
      refill();
      co_return;
    }
    ids.push_back(tenderIds_.at(g));
  }
  const QString key = settleKey_.keyFor(ids);
  const QString orderId = order_.id.value_or(QString());
  CheckoutRemoteDs& remote = remote_;
  const Result<nlohmann::ordered_json> r = co_await remote.settle(key, orderId, ids);
  if (!self || done_) co_return;
  if (r.ok()) {
    // A successful reply can still carry a captured card message; the sheet then stays open and
    // shows it instead of finishing as settled.
    const std::optional<QString> captured = SettleKey::capturedCardMessage(r.value(), I18n::instance().isArabic());
    if (!captured) {
      settling_ = false;
      finish(true);
      co_return;
    }
    settleKey_.afterRefusal();
    error_ = *captured;
  } else {
    settleKey_.afterFailure(r.failure());
    error_ = r.failure().message;
  }
  settling_ = false;
  refill();
}

QCoro::Task<void> SplitByItemsSheet::close() {
  if (busy() || done_) co_return;
  // After a payment the back end did not confirm, the sheet can only be left
  // and the payment finished from the orders screen.
  if (unconfirmed_) {
    // Set before finish(), because show() reads it once the sheet has ended.
    leftUnconfirmed_ = true;
    finish(false);
    co_return;
  }
  if (!anyPaid()) {
    finish(false);
    co_return;
  }
  // With payments on the order the sheet stays open whichever button is pressed; the answer is not
  // used.
  ConfirmRequest ask;
  ask.title = splitWords("كمّل الدفع الأول", "Finish the payments first");
  ask.message = splitWords("فيه ضيوف دفعوا نصيبهم. كمّل باقي الضيوف عشان الطلب يتقفل — الفلوس اتسجلت على الطلب.",
                           "Some guests already paid. Collect the rest so the order closes — the payments are on the order.");
  ask.confirmLabel = splitWords("تمام", "OK");
  ask.cancelLabel = splitWords("رجوع", "Back");
  ask.icon = QStringLiteral("warning");
  ask.tone = VoTone::warning;
  // The local copy keeps the presenter alive if the sheet is destroyed while the question is open.
  const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
  if (dialogs) co_await dialogs->confirm(std::move(ask));
}

// Only the first call counts, so finished() is emitted once and the first result stands.
void SplitByItemsSheet::finish(bool settled) {
  if (done_) return;
  done_ = true;
  settled_ = settled;
  emit finished();
}

// ---- The host ----

SplitSheets::SplitSheets(HttpHelper& http, QObject* parent)
    : QObject(parent), remote_(std::make_unique<CheckoutRemoteDs>(http)) {}

SplitSheets::~SplitSheets() = default;

QCoro::Task<SplitSheets::Outcome> SplitSheets::show(std::shared_ptr<VoDialogPresenter> dialogs, Orders order,
                                                    QString currencyCode) {
  // A second request while a sheet is open gets a default Outcome at once.
  if (current_) co_return Outcome{};
  QPointer<SplitSheets> self(this);
  auto* sheet = new SplitByItemsSheet(*remote_, std::move(dialogs), std::move(order), std::move(currencyCode), this);
  const auto ended = notifierForEndOf(sheet, &SplitByItemsSheet::finished);
  current_ = sheet;
  emit changed();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  // The sheet is a child of the host and goes with it, so nothing here may be touched after that.
  if (!self) co_return Outcome{};
  Outcome out;
  if (current_) out = Outcome{current_->settled(), current_->leftUnconfirmed()};
  // Cleared before changed(), so listeners no longer find the ended sheet.
  current_ = nullptr;
  emit changed();
  // Deletion waits for the event loop, as this may be resumed from within the sheet's own signal.
  sheet->deleteLater();
  co_return out;
}

void SplitSheets::dismissAll() {
  // A split with payments on the order is never dropped by the dialog; one
  // without is simply left.
  if (current_ && !current_->anyPaid()) current_->back();
}

}  // namespace vel
