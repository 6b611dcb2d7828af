/*
 * Holds the decisions of a retail quick sale, from the chosen tab to the draft fields a charge
 * writes. chargeAllowed builds on canCharge and adds the InstaPay conditions; applyCharge asks
 * neither, so the check has to come before it. The receipt choice goes through the preferences,
 * where a failure is reported and not passed on.
 */
#include "features/checkout/domain/retail_sale.h"

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"

namespace vel {

QString retailTabName(RetailTenderTab tab)
{
  switch (tab) {
    case RetailTenderTab::cash: return QStringLiteral("cash");
    case RetailTenderTab::card: return QStringLiteral("card");
    case RetailTenderTab::qr: return QStringLiteral("qr");
    case RetailTenderTab::instapay: return QStringLiteral("instapay");
  }
  return QString();
}

std::vector<Decimal> RetailQuickAmounts::forCurrency(const QString& code)
{
  if (code.trimmed().compare(QStringLiteral("SAR"), Qt::CaseInsensitive) == 0) return {10, 50, 100, 500};
  return {50, 100, 200, 500};
}

std::optional<RetailReceiptChoice> RetailReceiptPreference::load(const CacheHelper& prefs)
{
  try {
    const std::optional<QString> v = prefs.getDataString(QString::fromLatin1(kKey));
    if (v == u"print") return RetailReceiptChoice::print;
    if (v == u"skip") return RetailReceiptChoice::skip;
  } catch (...) {
    reportCaught(u"reading the remembered receipt choice");
  }
  return std::nullopt;
}

void RetailReceiptPreference::remember(CacheHelper& prefs, RetailReceiptChoice choice)
{
  try {
    prefs.putString(QString::fromLatin1(kKey),
                    choice == RetailReceiptChoice::print ? QStringLiteral("print") : QStringLiteral("skip"));
  } catch (...) {
    reportCaught(u"remembering the receipt choice");
  }
}

namespace retail_sale {

QString methodFor(RetailTenderTab tab, bool redeemPoints)
{
  switch (tab) {
    case RetailTenderTab::cash: return QStringLiteral("cash");
    case RetailTenderTab::card: return QStringLiteral("credit");
    case RetailTenderTab::qr: return redeemPoints ? QStringLiteral("points") : QStringLiteral("cash");
    case RetailTenderTab::instapay: return QStringLiteral("instapay");
  }
  // Reached only by a value outside the enum.
  return QStringLiteral("cash");
}

bool canCharge(const RetailChargeState& s)
{
  if (s.placing) return false;
  if (s.payLater && !s.cartHasCustomer) return false;
  // Only cash depends on the amount entered, also when paying later; the other tabs pass with
  // validPaid false.
  if (s.tab == RetailTenderTab::cash) return s.validPaid;
  return true;
}

bool chargeAllowed(const RetailChargeState& s)
{
  if (!canCharge(s)) return false;
  // A total of 0 is refused for InstaPay alone: the same sale on the card tab goes ahead.
  if (s.tab == RetailTenderTab::instapay && (!s.instapayAvailable || s.total <= Decimal())) return false;
  return true;
}

void applyCharge(PayDraftFields& fields, QString& pagerText, const RetailChargeState& s)
{
  fields.method = methodFor(s.tab, s.redeemPoints);
  // Changes the caller's own text, so the pager number it holds and the draft's `badger` stay the
  // same.
  if (pagerText.trimmed().isEmpty()) pagerText = QStringLiteral("1");
  fields.status = s.counterSale ? QStringLiteral("pending") : QStringLiteral("completed");
  // InstaPay ignores payLater: with it set, a card charge is written as "pending" and an InstaPay
  // charge as "paid".
  const bool later = s.payLater && s.tab != RetailTenderTab::instapay;
  fields.paymentStatus = later ? QStringLiteral("pending") : QStringLiteral("paid");
  fields.badger = pagerText;
}

}  // namespace retail_sale

}  // namespace vel
