/*
 * Runs the two refund sheets as questions a coroutine can await. RefundSheets creates a sheet,
 * publishes it through choice_ or lines_, and suspends until the sheet emits finished(); it then
 * copies the result, clears the pointer and schedules the sheet's deletion. In both sheets done_
 * latches on the first answer or dismissal, so later calls change nothing. result_ has to be
 * filled before finished() is emitted, because the waiting coroutine reads it afterwards, and an
 * empty result_ means dismissed. Accepted edits rebuild the row model first and then emit
 * changed().
 */
#include "features/orders/presentation/refund/refund_sheets.h"

#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/utils/uuid_v4.h"

namespace vel {
namespace {

QString refundSheetWords(const char* arabic, const char* english) {
  return I18n::instance().isArabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

}  // namespace

// ---- The choice ----

RefundChoiceSheet::RefundChoiceSheet(QObject* parent)
    : QObject(parent),
      chips_([](const RefundTenderChip& c) { return c.key; },
             {{"key", [](const RefundTenderChip& c) { return QVariant(c.key); }},
              {"label", [](const RefundTenderChip& c) { return QVariant(c.label); }},
              {"selected", [](const RefundTenderChip& c) { return QVariant(c.selected); }}}) {
  refill();
}

void RefundChoiceSheet::refill() {
  struct Option {
    const char* key;
    const char* ar;
    const char* en;
  };
  static constexpr Option kRefundTenderOptions[] = {
      {"auto", "زي ما اتدفع", "As paid"}, {"cash", "كاش", "Cash"}, {"card", "كارت", "Card"}, {"wallet", "محفظة", "Wallet"}};
  std::vector<RefundTenderChip> chips;
  // The selected flag is worked out here from selected_, so the chips have to be rebuilt whenever
  // selected_ changes.
  for (const Option& o : kRefundTenderOptions)
    chips.push_back({QString::fromLatin1(o.key), refundSheetWords(o.ar, o.en), selected_ == QLatin1String(o.key)});
  chips_.replace(std::move(chips));
}

QString RefundChoiceSheet::hint() const {
  if (selected_ == u"auto")
    return refundSheetWords("لو الطلب اتدفع بأكتر من طريقة، كل طريقة بترجع لها حصتها (الكاش في الآخر).",
                            "A split payment goes back to each tender by its share (cash last).");
  return refundSheetWords("هيرجع على الطريقة دي الأول، والباقي على باقي طرق الدفع.",
                          "Refunded to this tender first, the rest to the other tenders.");
}

void RefundChoiceSheet::select(const QString& key) {
  if (done_ || key == selected_) return;
  // Accepts only the keys of kRefundTenderOptions, so exactly one chip stays selected. A new
  // tender has to be added both there and here.
  if (key != u"auto" && key != u"cash" && key != u"card" && key != u"wallet") return;
  selected_ = key;
  refill();
  emit changed();
}

void RefundChoiceSheet::finish(RefundChoice choice) {
  if (done_) return;
  done_ = true;
  RefundPlan plan;
  plan.choice = choice;
  // "auto" names no tender, so tenderMethod keeps its default; with "cash" selected the plan
  // carries "cash".
  if (selected_ != u"auto") plan.tenderMethod = selected_;
  result_ = plan;
  emit finished();
}

void RefundChoiceSheet::dismiss() {
  if (done_) return;
  done_ = true;
  // result_ is left empty, which showChoice() hands on as no plan.
  emit finished();
}

// ---- The lines ----

PartialRefundSheet::PartialRefundSheet(const Orders& order, QString currencyCode, QObject* parent)
    : QObject(parent),
      currencyCode_(std::move(currencyCode)),
      decimals_(AppCurrency::decimalsForCode(currencyCode_)),
      shares_(order, decimals_, I18n::instance().isArabic()),
      rows_([](const PartialRefundRow& r) { return r.lineId; },
            {{"lineId", [](const PartialRefundRow& r) { return QVariant(r.lineId); }},
             {"name", [](const PartialRefundRow& r) { return QVariant(r.name); }},
             {"detail", [](const PartialRefundRow& r) { return QVariant(r.detail); }},
             {"picked", [](const PartialRefundRow& r) { return QVariant(r.picked); }},
             {"units", [](const PartialRefundRow& r) { return QVariant(r.units); }}}) {
  // The initialisers above feed one another: currencyCode_ gives decimals_, and decimals_ goes
  // into shares_. Members initialise in declaration order, so those three fields must keep their
  // order in the class.
  refill();
}

QString PartialRefundSheet::money(const Decimal& amount) const {
  return amount.roundHalfAwayFromZero(decimals_).toFixed(decimals_) + QLatin1Char(' ') +
         currencyLabel(currencyCode_, I18n::instance().isArabic());
}

// A line that was never touched has no entry in picked_ and counts as 0 units.
qint64 PartialRefundSheet::picked(const QString& lineId) const {
  const auto it = picked_.find(lineId);
  return it == picked_.end() ? 0 : it->second;
}

Decimal PartialRefundSheet::total() const {
  Decimal sum;
  for (const RefundableLine& line : shares_.lines()) sum += shares_.amountFor(line, picked(line.id));
  return sum;
}

QString PartialRefundSheet::totalText() const { return money(total()); }

void PartialRefundSheet::refill() {
  std::vector<PartialRefundRow> rows;
  for (const RefundableLine& line : shares_.lines()) {
    PartialRefundRow row;
    row.lineId = line.id;
    row.name = line.name;
    // The amount shown is the share of all the line's units, so it does not move as units are
    // picked; only the total does.
    row.detail = refundSheetWords("الكمية", "Qty") + QLatin1Char(' ') + QString::number(line.units) +
                 QStringLiteral(" · ") + money(shares_.amountFor(line, line.units));
    row.picked = picked(line.id);
    row.units = line.units;
    rows.push_back(std::move(row));
  }
  rows_.replace(std::move(rows));
}

void PartialRefundSheet::setPicked(const QString& lineId, qint64 quantity) {
  if (done_) return;
  const auto line = std::find_if(shares_.lines().begin(), shares_.lines().end(),
                                 [&](const RefundableLine& l) { return l.id == lineId; });
  if (line == shares_.lines().end()) return;
  // With 3 units on the line, 5 becomes 3 and -1 becomes 0. A step past either end therefore
  // equals the present pick and returns below without a signal.
  const qint64 kept = std::clamp<qint64>(quantity, 0, line->units);
  if (kept == picked(lineId)) return;
  picked_[lineId] = kept;
  refill();
  emit changed();
}

void PartialRefundSheet::confirm() {
  if (done_) return;
  std::vector<RefundLinePick> picks;
  for (const RefundableLine& line : shares_.lines()) {
    const qint64 q = picked(line.id);
    if (q <= 0) continue;
    const Decimal amount = shares_.amountFor(line, q);
    // A picked line whose share comes to nothing is left out, so each pick sent carries a positive
    // amount.
    if (amount <= Decimal(0)) continue;
    picks.push_back({line.id, line.name, q, amount, generateUuidV4()});
  }
  // done_ is still false here, so the sheet can go on taking picks after a confirm that yields
  // none.
  if (picks.empty()) return;
  done_ = true;
  result_ = std::move(picks);
  emit finished();
}

void PartialRefundSheet::dismiss() {
  if (done_) return;
  done_ = true;
  emit finished();
}

// ---- The host ----

QCoro::Task<std::optional<RefundPlan>> RefundSheets::showChoice() {
  // One sheet of either kind at a time; a second request gets an empty answer at once and leaves
  // the open sheet alone.
  if (choice_ || lines_) co_return std::nullopt;
  // The host can be destroyed while the coroutine is suspended, so this guard is checked before
  // any member is touched again.
  QPointer<RefundSheets> self(this);
  auto* sheet = new RefundChoiceSheet(this);
  // Tied to the sheet before changed() publishes it, so the notifier is in place by the time the
  // interface can end the sheet.
  const auto ended = notifierForEndOf(sheet, &RefundChoiceSheet::finished);
  choice_ = sheet;
  emit changed();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  if (!self) co_return std::nullopt;
  const std::optional<RefundPlan> plan = choice_ ? choice_->result() : std::nullopt;
  choice_ = nullptr;
  emit changed();
  // Deferred to the event loop because the sheet's own emit of finished() may still be on the call
  // stack.
  sheet->deleteLater();
  co_return plan;
}

// Follows the same steps as showChoice(). The order is taken by value, so the coroutine owns its
// copy whatever the caller does with theirs.
QCoro::Task<std::optional<std::vector<RefundLinePick>>> RefundSheets::showLines(Orders order, QString currencyCode) {
  if (choice_ || lines_) co_return std::nullopt;
  QPointer<RefundSheets> self(this);
  auto* sheet = new PartialRefundSheet(order, std::move(currencyCode), this);
  const auto ended = notifierForEndOf(sheet, &PartialRefundSheet::finished);
  lines_ = sheet;
  emit changed();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  if (!self) co_return std::nullopt;
  std::optional<std::vector<RefundLinePick>> picks = lines_ ? lines_->result() : std::nullopt;
  lines_ = nullptr;
  emit changed();
  sheet->deleteLater();
  co_return picks;
}

// Each dismissal emits finished() with no result, which lets the waiting showChoice() or
// showLines() come back empty.
void RefundSheets::dismissAll() {
  if (choice_) choice_->dismiss();
  if (lines_) lines_->dismiss();
}

}  // namespace vel
