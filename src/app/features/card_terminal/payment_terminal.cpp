/*
 * Converts terminal results to JSON and back, and settlement entries to JSON. Each enum has a pair
 * of functions, one giving its name and one looking the name up through the first, so both
 * directions share one spelling. Reading is lenient: a missing or unreadable status, type, amount
 * or time falls back to a default instead of failing. The terminal's raw data goes through
 * TerminalSanitizer both when a result is written and when it is read.
 */
#include "features/card_terminal/payment_terminal.h"

#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "features/card_terminal/terminal_sanitizer.h"

namespace vel {

namespace {

using TerminalJson = nlohmann::ordered_json;

std::optional<QString> terminalText(const TerminalJson& json, std::string_view key)
{
  return coerceString(jsonField(json, key));
}

// A number as it is, any other value read from its text, else 0.
Decimal terminalAmount(const TerminalJson& value)
{
  if (value.is_number()) return coerceDecimal(value).value_or(Decimal());
  // Text such as "12.50" is parsed, and text that is not a number gives 0; null, booleans, lists
  // and objects fall through to 0 as well.
  if (value.is_string()) return Decimal::parse(QString::fromStdString(value.get<std::string>())).value_or(Decimal());
  return Decimal();
}

// Writes UTC with milliseconds, so 14:30 at UTC+3 becomes 11:30:00.000Z. An invalid time is
// replaced by the current one, so the text can still be parsed when read back.
QString terminalTimeText(const QDateTime& at)
{
  const QDateTime when = at.isValid() ? at : Clock::now();
  return when.toUTC().toString(Qt::ISODateWithMs);
}

}  // namespace

QString terminalStatusName(TerminalTxnStatus status)
{
  switch (status) {
    case TerminalTxnStatus::approved: return QStringLiteral("approved");
    case TerminalTxnStatus::declined: return QStringLiteral("declined");
    // Leaves the switch for the shared return, which also covers a value outside the enum.
    case TerminalTxnStatus::unknown: break;
    case TerminalTxnStatus::cancelled: return QStringLiteral("cancelled");
  }
  return QStringLiteral("unknown");
}

// These names are what the JSON holds; after a renaming, terminalTypeFrom would read text written
// earlier as a sale.
QString terminalTypeName(TerminalTxnType type)
{
  switch (type) {
    case TerminalTxnType::sale: break;
    case TerminalTxnType::refund: return QStringLiteral("refund");
    case TerminalTxnType::voidSale: return QStringLiteral("voidSale");
  }
  return QStringLiteral("sale");
}

QString declineReasonName(TerminalDeclineReason reason)
{
  switch (reason) {
    case TerminalDeclineReason::insufficientFunds: return QStringLiteral("insufficientFunds");
    case TerminalDeclineReason::cardBlocked: return QStringLiteral("cardBlocked");
    case TerminalDeclineReason::notFound: return QStringLiteral("notFound");
    case TerminalDeclineReason::notAllowed: return QStringLiteral("notAllowed");
    case TerminalDeclineReason::other: break;
  }
  return QStringLiteral("other");
}

// The match is exact, so "Approved" or a missing name gives unknown and not an approval. A new
// status must join this list, or its own name reads back as unknown.
TerminalTxnStatus terminalStatusFrom(const std::optional<QString>& name)
{
  for (const auto s : {TerminalTxnStatus::approved, TerminalTxnStatus::declined, TerminalTxnStatus::unknown,
                       TerminalTxnStatus::cancelled})
    if (name && *name == terminalStatusName(s)) return s;
  return TerminalTxnStatus::unknown;
}

// A missing or unfamiliar name counts as a sale, the same fallback terminalTypeName uses.
TerminalTxnType terminalTypeFrom(const std::optional<QString>& name)
{
  for (const auto t : {TerminalTxnType::sale, TerminalTxnType::refund, TerminalTxnType::voidSale})
    if (name && *name == terminalTypeName(t)) return t;
  return TerminalTxnType::sale;
}

std::optional<TerminalDeclineReason> declineReasonFrom(const std::optional<QString>& name)
{
  // No name means no reason was recorded, which stays distinct from a reason that is not
  // recognised; that one becomes other.
  if (!name) return std::nullopt;
  // The value other is absent from the list because the final return already covers its name.
  for (const auto r : {TerminalDeclineReason::insufficientFunds, TerminalDeclineReason::cardBlocked,
                       TerminalDeclineReason::notFound, TerminalDeclineReason::notAllowed})
    if (*name == declineReasonName(r)) return r;
  return TerminalDeclineReason::other;
}

TerminalJson TerminalResult::toJson() const
{
  TerminalJson out = TerminalJson::object();
  out["status"] = terminalStatusName(status).toStdString();
  out["type"] = terminalTypeName(type).toStdString();
  out["ref"] = ref.toStdString();
  out["terminal_id"] = terminalId.toStdString();
  out["timestamp"] = terminalTimeText(timestamp).toStdString();
  out["amount"] = amount.toJsonReal();
  out["currency"] = currency.toStdString();
  // Details that are not set are left out instead of written as null, while ref and terminal_id
  // above are written even when empty.
  if (rrn) out["rrn"] = rrn->toStdString();
  if (authCode) out["auth_code"] = authCode->toStdString();
  if (last4) out["last4"] = last4->toStdString();
  if (scheme) out["scheme"] = scheme->toStdString();
  if (declineReason) out["decline_reason"] = declineReasonName(*declineReason).toStdString();
  if (raw.is_object() && !raw.empty()) out["raw"] = TerminalSanitizer::sanitize(raw);
  return out;
}

TerminalResult TerminalResult::fromJson(const TerminalJson& json)
{
  TerminalResult r;
  r.status = terminalStatusFrom(terminalText(json, "status"));
  r.type = terminalTypeFrom(terminalText(json, "type"));
  r.declineReason = declineReasonFrom(terminalText(json, "decline_reason"));
  r.ref = terminalText(json, "ref").value_or(QString());
  r.terminalId = terminalText(json, "terminal_id").value_or(QString());
  r.currency = terminalText(json, "currency").value_or(QString());
  const QString at = terminalText(json, "timestamp").value_or(QString());
  const QDateTime parsed = QDateTime::fromString(at, Qt::ISODateWithMs);
  // Text ending in Z keeps its instant and only changes to local time: 11:30Z becomes 14:30 at
  // UTC+3. Missing or unreadable text gives the moment of reading, so such a result gets a new
  // time at each load.
  r.timestamp = parsed.isValid() ? parsed.toLocalTime() : Clock::now();
  r.amount = terminalAmount(jsonField(json, "amount"));
  r.rrn = terminalText(json, "rrn");
  r.authCode = terminalText(json, "auth_code");
  r.scheme = terminalText(json, "scheme");
  // Goes through the sanitizer on reading, unlike the other card details, so the stored value is
  // not taken as it stands.
  r.last4 = TerminalSanitizer::last4(terminalText(json, "last4"));
  // Repeats the step toJson takes, so raw data from JSON that toJson did not write is sanitized
  // too.
  r.raw = TerminalSanitizer::sanitize(jsonField(json, "raw"));
  return r;
}

// The amount is written without a sign change for refunds or voids, so a reader needs the type
// beside it to tell the direction. Here ref is optional and left out when unset, unlike in
// TerminalResult.
TerminalJson SettlementEntry::toJson() const
{
  TerminalJson out = TerminalJson::object();
  out["type"] = terminalTypeName(type).toStdString();
  out["amount"] = amount.toJsonReal();
  out["timestamp"] = terminalTimeText(timestamp).toStdString();
  if (ref) out["ref"] = ref->toStdString();
  if (originalRef) out["original_ref"] = originalRef->toStdString();
  if (rrn) out["rrn"] = rrn->toStdString();
  if (authCode) out["auth_code"] = authCode->toStdString();
  if (last4) out["last4"] = last4->toStdString();
  if (scheme) out["scheme"] = scheme->toStdString();
  return out;
}

}  // namespace vel
