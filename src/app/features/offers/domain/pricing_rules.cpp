/*
 * Works out discount amounts and percentages for cart lines, and tidies what is typed or scanned
 * for them. The functions share no changing state and can be called in any order. Money stays in
 * Decimal throughout; the spread works on raw integers so that its shares add up exactly. Text
 * that does not parse becomes zero in readAmount but stays absent in parseTyped.
 */
#include "features/offers/domain/pricing_rules.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <numeric>

#include "features/sale/cart_line.h"

namespace vel {

namespace {

// Raw value of one minor unit, with raw amounts counting millionths: 2 decimals give 10000, 0 give
// 1000000, 6 give 1.
Decimal::Raw pricingRulesUnitRaw(int decimals)
{
  Decimal::Raw unit = 1;
  for (int i = decimals; i < 6; ++i) unit *= 10;
  return unit;
}

}  // namespace

QString lineAmountText(const Decimal& amount)
{
  QString t = amount.toString();
  if (amount.isWhole()) t += QStringLiteral(".0");
  return t;
}

// Unreadable text counts as zero, which makes projectedReductionPct skip a line whose catalog
// price cannot be read.
Decimal readAmount(const QString& text) { return Decimal::parse(text).value_or(Decimal()); }

namespace PricingRules {

// Shares the discount by largest remainder, one share per line in input order; lines at or below
// zero get zero. Three lines of 10 with a discount of 1.00 at 2 decimals: 100 units give 33 each,
// one is left over, and the shares are 0.33, 0.33 and 0.34.
std::vector<Decimal> spread(const std::vector<Decimal>& lineTotals, Decimal discount, int decimals)
{
  decimals = std::clamp(decimals, 0, 6);
  const Decimal::Raw unit = pricingRulesUnitRaw(decimals);
  std::vector<Decimal> shares(lineTotals.size());
  Decimal::Raw weightSum = 0;
  Decimal::Raw capacity = 0;  // whole minor units the lines can take
  for (const Decimal& t : lineTotals) {
    if (t.raw() <= 0) continue;
    weightSum += t.raw();
    capacity += t.raw() / unit;
  }
  if (weightSum <= 0 || discount.raw() <= 0) return shares;
  Decimal::Raw units = discount.roundHalfAwayFromZero(decimals).raw() / unit;
  // Capped at what the lines can hold in whole units, so no share exceeds its line and the
  // leftover can be placed in full.
  units = std::min(units, capacity);
  if (units <= 0) return shares;

  std::vector<Decimal::Raw> given(lineTotals.size(), 0);
  std::vector<Decimal::Raw> remainder(lineTotals.size(), 0);
  Decimal::Raw left = units;
  for (std::size_t i = 0; i < lineTotals.size(); ++i) {
    const Decimal::Raw w = lineTotals[i].raw();
    if (w <= 0) continue;
    // Multiplied before dividing, so the remainder is exact and can rank the lines.
    const Decimal::Raw exact = units * w;
    given[i] = exact / weightSum;
    remainder[i] = exact % weightSum;
    left -= given[i];
  }
  std::vector<std::size_t> order(lineTotals.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // On equal remainders the later line goes first, which keeps the result the same for the same
    // cart.
    if (remainder[a] != remainder[b]) return remainder[a] > remainder[b];
    return a > b;
  });
  // One pass by remainder, then (for totals off the currency's grid) any
  // line that still has room, so the leftover always finds a place.
  for (int pass = 0; pass < 2 && left > 0; ++pass) {
    for (std::size_t i : order) {
      if (left <= 0) break;
      const Decimal::Raw w = lineTotals[i].raw();
      if (w <= 0 || (pass == 0 && remainder[i] == 0)) continue;
      // For totals 0.019, 0.019 and 0.10 with a discount of 0.12, the floors are 1, 1 and 8. The
      // first two have no room, so the third takes one unit in each pass and ends at 10.
      const Decimal::Raw room = w / unit - given[i];
      if (room <= 0) continue;
      const Decimal::Raw add = pass == 0 ? 1 : std::min(room, left);
      given[i] += add;
      left -= add;
    }
  }
  for (std::size_t i = 0; i < shares.size(); ++i) shares[i] = Decimal::fromRaw(given[i] * unit);
  return shares;
}

Decimal discountAmount(const QString& mode, const Decimal& value, const Decimal& subtotal)
{
  Decimal amount = mode == u"percent" ? value * subtotal / Decimal(100) : value;
  // Capped first and floored at zero second, so a negative subtotal also ends at zero.
  if (amount > subtotal) amount = subtotal;
  if (amount.isNegative()) amount = Decimal();
  return amount;
}

Decimal projectedReductionPct(const std::vector<SelectOrderProductModel>& lines, const Decimal& orderPct,
                              std::optional<int> editIndex, std::optional<Decimal> editUnit)
{
  Decimal deepest;
  const Decimal keep = Decimal(1) - orderPct / Decimal(100);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    const Decimal catalog = readAmount(line.catalogUnitPrice.value_or(line.initialPrice));
    if (catalog <= Decimal()) continue;
    // The edited price replaces the line's own only when both index and price are given.
    const bool edited = editIndex && editUnit && *editIndex == int(i);
    const Decimal unitPrice = edited ? *editUnit : readAmount(line.initialPrice);
    const Decimal cut = (Decimal(1) - unitPrice / catalog * keep) * Decimal(100);
    deepest = std::max(deepest, cut);
  }
  return deepest;
}

// A price of 15 against a catalog price of 20 gives 25; a missing price, or one at or above
// catalog, gives zero.
Decimal cutPct(const Decimal& catalog, const std::optional<Decimal>& price)
{
  if (!price || catalog <= Decimal() || *price >= catalog) return Decimal();
  return (catalog - *price) / catalog * Decimal(100);
}

// A comma counts as the decimal point, so "12,5" reads as 12.5. Empty input gives no value, which
// callers can tell from a typed zero.
std::optional<Decimal> parseTyped(const QString& text)
{
  QString t = text.trimmed();
  t.replace(u',', u'.');
  if (t.isEmpty()) return std::nullopt;
  return Decimal::parse(t);
}

// Limits characters, not form: empty text and "1..2" both match, so the text still has to be
// parsed. There are no anchors, so the user of the pattern must ask for a full match.
QRegularExpression typedAmountPattern()
{
  return QRegularExpression(QStringLiteral("[0-9\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}.,\\x{066B}]*"));
}

QString normalizeVoucherCode(const QString& raw)
{
  QString s = raw.trimmed();
  if (s.isEmpty()) return {};
  if (s.toLower().startsWith(QStringLiteral("voucher:"))) s = s.mid(8);
  // A slash marks a link or path: "x/y?code=ab12" yields AB12. "code" wins over "voucher", and a
  // blank value falls through to the path.
  if (s.contains(u'/')) {
    const QUrl url(s, QUrl::StrictMode);
    std::optional<QString> q;
    if (url.isValid()) {
      const QUrlQuery query(url);
      if (query.hasQueryItem(QStringLiteral("code")))
        q = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
      else if (query.hasQueryItem(QStringLiteral("voucher")))
        q = query.queryItemValue(QStringLiteral("voucher"), QUrl::FullyDecoded);
    }
    if (q && !q->trimmed().isEmpty()) {
      s = *q;
    } else {
      // The last segment that is not blank is taken, so "v/ab12/" also gives AB12; with no such
      // segment the text stays as it was.
      const QStringList parts = url.isValid() ? url.path().split(u'/') : s.split(u'/');
      QString last;
      for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) last = p;
      if (!last.isEmpty()) s = last;
    }
  }
  static const QRegularExpression kVoucherSpaces(QStringLiteral("\\s+"));
  s.remove(kVoucherSpaces);
  return s.toUpper();
}

std::optional<QString> offerErrorKey(const std::optional<QString>& code)
{
  if (!code) return std::nullopt;
  // A cancelled voucher shares the text of an invalid one. Codes outside the list, such as the
  // lookup's own "error", give no key, and the caller has to choose another text.
  if (*code == u"voucher_cancelled") return QStringLiteral("offers.err_voucher_invalid");
  static const QStringList kOwnTexts{QStringLiteral("voucher_invalid"),     QStringLiteral("voucher_expired"),
                                     QStringLiteral("voucher_used"),        QStringLiteral("voucher_wrong_store"),
                                     QStringLiteral("voucher_min_order"),   QStringLiteral("one_code_only"),
                                     QStringLiteral("offers_disabled")};
  if (kOwnTexts.contains(*code)) return QStringLiteral("offers.err_") + *code;
  return std::nullopt;
}

}  // namespace PricingRules

}  // namespace vel
