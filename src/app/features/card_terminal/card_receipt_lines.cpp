/*
 * Picks one source of card details for an order and turns it into label and value rows. The
 * ledger's approval is asked first, then the typed slip, then the first server payment; the latter
 * two share the formatter in ManualCardStore, while the approval's rows are built here. Sources
 * are never mixed.
 */
#include "features/card_terminal/card_receipt_lines.h"

#include <QtCore/QStringList>

#include "core/observability/report_caught.h"
#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/manual_card_entry.h"

namespace vel {

namespace {

// The back end's payment under the names a typed slip is kept with; it
// names some details more than one way.
nlohmann::ordered_json receiptServerMeta(const CardPayment& p)
{
  nlohmann::ordered_json meta = nlohmann::ordered_json::object();
  // Only the last four digits are taken, however many the payment holds; a shorter text is used
  // whole.
  if (const QString tail = p.cardDigits().right(4); !tail.isEmpty()) meta["last4"] = tail.toStdString();
  if (const QString rrn = p.referenceNumber(); !rrn.isEmpty()) meta["rrn"] = rrn.toStdString();
  if (const QString auth = p.approval(); !auth.isEmpty()) meta["auth_code"] = auth.toStdString();
  if (const QString terminal = p.terminal(); !terminal.isEmpty()) meta["terminal_id"] = terminal.toStdString();
  return meta;
}

}  // namespace

CardReceiptLines::CardReceiptLines(CardPaymentLedger& ledger, ManualCardStore& manual)
    : ledger_(ledger), manual_(manual)
{
}

std::vector<ReceiptCardLine> CardReceiptLines::fromServer(const std::vector<CardPayment>& server, bool arabic)
{
  if (server.empty()) return {};
  // Only the first payment is used, so an order paid by several cards shows one.
  return ManualCardStore::receiptLines(receiptServerMeta(server.front()), arabic);
}

std::vector<ReceiptCardLine> CardReceiptLines::forOrder(const QString& orderId, bool arabic,
                                                        const std::vector<CardPayment>& server)
{
  try {
    std::vector<ReceiptCardLine> out;
    const CardAttemptPtr attempt = ledger_.forOrder(orderId);
    // An approval bound to the order but without a terminal result falls through to the typed
    // slip.
    if (attempt && attempt->result) {
      const TerminalResult& r = *attempt->result;
      QStringList card;
      if (r.last4 && !r.last4->isEmpty()) card << QStringLiteral("**** ") + *r.last4;
      if (r.scheme && !r.scheme->isEmpty()) card << *r.scheme;
      if (!card.isEmpty()) out.push_back({arabic ? QStringLiteral("الكارت") : QStringLiteral("Card"), card.join(u' ')});
      if (r.authCode && !r.authCode->isEmpty())
        out.push_back({arabic ? QStringLiteral("رقم الموافقة") : QStringLiteral("Auth code"), *r.authCode});
      if (r.rrn && !r.rrn->isEmpty()) out.push_back({QStringLiteral("RRN"), *r.rrn});
      if (!attempt->terminalId.isEmpty())
        out.push_back({arabic ? QStringLiteral("الماكينة") : QStringLiteral("Terminal"), attempt->terminalId});
      if (attempt->provider == u"simulator")
        out.push_back({arabic ? QStringLiteral("تجريبي") : QStringLiteral("Demo"),
                       arabic ? QStringLiteral("مفيش فلوس حقيقية") : QStringLiteral("no real money")});
      // Returned even when no row was added: once a terminal result exists, the other sources are
      // not consulted.
      return out;
    }
    if (const std::optional<nlohmann::ordered_json> typed = manual_.forOrder(orderId))
      return ManualCardStore::receiptLines(*typed, arabic);
    return fromServer(server, arabic);
  } catch (...) {
    // The rows live inside the try block, so a failure part way prints none rather than half a
    // slip.
    reportCaught(u"gathering a receipt's card lines");
  }
  return {};
}

}  // namespace vel
