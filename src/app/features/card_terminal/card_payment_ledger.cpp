/*
 * Keeps the till's card attempts in memory beside their serialised texts and writes them as one
 * padded JSON array to a single preference. The first query loads the stored text; later queries
 * filter the same shared objects by store, state, binding or reversal. Changes go through upsert,
 * which stamps the attempt, refreshes its text, applies retention and then awaits the write. The
 * list of attempts and the list of texts are parallel by index, so whatever adds, replaces or
 * drops an entry must do so in both.
 */
#include "features/card_terminal/card_payment_ledger.h"

#include <QCoroFuture>
#include <QCoroTask>

#include <algorithm>
#include <utility>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using LedgerJson = nlohmann::ordered_json;

std::optional<QString> ledgerText(const LedgerJson& json, std::string_view key)
{
  return coerceString(jsonField(json, key));
}

// Stored in UTC with milliseconds, whatever zone the value carried. An invalid time is written as
// the present moment, so the key is there even for an attempt that was never stamped.
QString ledgerTime(const QDateTime& at)
{
  const QDateTime when = at.isValid() ? at : Clock::now();
  return when.toUTC().toString(Qt::ISODateWithMs);
}

// Gives back local time. A missing or unparsable text reads as now, so an entry whose update time
// cannot be read counts as fresh when retention compares ages.
QDateTime ledgerTimeFrom(const LedgerJson& json, std::string_view key)
{
  const QDateTime parsed = QDateTime::fromString(ledgerText(json, key).value_or(QString()), Qt::ISODateWithMs);
  return parsed.isValid() ? parsed.toLocalTime() : Clock::now();
}

// A number as it is, and a text that reads as one (the documents this
// till writes hold numbers there).
std::optional<Decimal> ledgerAmount(const LedgerJson& value)
{
  // A boolean, null, object or missing value falls through both tests and gives none, which the
  // callers read as an amount of zero.
  if (value.is_number()) return coerceDecimal(value);
  if (value.is_string()) return Decimal::parse(QString::fromStdString(value.get<std::string>()).trimmed());
  return std::nullopt;
}

// An absent value leaves the key out instead of writing null. A present but empty text is still
// written, so the two stay distinct in the stored form.
void ledgerPutText(LedgerJson& out, const char* key, const std::optional<QString>& value)
{
  if (value) out[key] = value->toStdString();
}

bool ledgerFilled(const std::optional<QString>& id) { return id && !id->isEmpty(); }

}  // namespace

// These texts are the stored form of the state and cardPaymentStateFrom compares against them, so
// changing one makes entries already saved under the old text read back as unknown.
QString cardPaymentStateName(CardPaymentState state)
{
  switch (state) {
    case CardPaymentState::pendingCard: return QStringLiteral("pendingCard");
    case CardPaymentState::approved: return QStringLiteral("approved");
    case CardPaymentState::declined: return QStringLiteral("declined");
    case CardPaymentState::unknown: break;
    case CardPaymentState::cancelled: return QStringLiteral("cancelled");
  }
  return QStringLiteral("unknown");
}

// Stored in the same way as the payment state; a changed text would turn saved reversals into none
// when they are read back.
QString cardReversalStateName(CardReversalState state)
{
  switch (state) {
    case CardReversalState::none: break;
    case CardReversalState::pending: return QStringLiteral("pending");
    case CardReversalState::done: return QStringLiteral("done");
    case CardReversalState::failed: return QStringLiteral("failed");
  }
  return QStringLiteral("none");
}

CardPaymentState cardPaymentStateFrom(const std::optional<QString>& name)
{
  // The reverse lookup goes through cardPaymentStateName, so the texts are spelled in one place. A
  // new state has to join this list as well, or it is written by name and read back as unknown.
  for (const auto s : {CardPaymentState::pendingCard, CardPaymentState::approved, CardPaymentState::declined,
                       CardPaymentState::unknown, CardPaymentState::cancelled})
    if (name && *name == cardPaymentStateName(s)) return s;
  return CardPaymentState::unknown;
}

CardReversalState cardReversalStateFrom(const std::optional<QString>& name)
{
  // This list must likewise hold every reversal state; one left out would be stored correctly and
  // lost at the next load.
  for (const auto s : {CardReversalState::none, CardReversalState::pending, CardReversalState::done,
                       CardReversalState::failed})
    if (name && *name == cardReversalStateName(s)) return s;
  return CardReversalState::none;
}

// Either id is enough: a sale made offline may hold only the client id until attachServerId adds
// the other. An empty id does not count as a binding.
bool CardAttempt::isBound() const { return ledgerFilled(clientOrderId) || ledgerFilled(serverOrderId); }

bool CardAttempt::isUnresolved() const
{
  return state == CardPaymentState::unknown || state == CardPaymentState::pendingCard;
}

Decimal CardAttempt::reversedAmount() const
{
  Decimal out;
  for (const CardEarlierReversal& e : earlierReversals) out += e.amount;
  if (reversal == CardReversalState::done) {
    // A done void returns the whole charge at once, replacing the sum of earlier refunds instead
    // of adding to it, so nothing is counted twice.
    if (reversalType == TerminalTxnType::voidSale) return amount;
    // Without a terminal result the last refund is taken to be whatever was left. For a charge of
    // 100 with an earlier refund of 30 and no result, 100 - 30 = 70 is added and the total is 100;
    // with a result of 20 the total is 50.
    out += reversalResult ? reversalResult->amount : amount - out;
  }
  return out;
}

// The attempt's ref goes out as the idempotency key, so the same attempt gives the same key each
// time. The slip details are there only when the terminal gave a result, and each only when it has
// a value.
LedgerJson CardAttempt::tenderMeta() const
{
  LedgerJson out = LedgerJson::object();
  out["provider"] = provider.toStdString();
  out["terminal_id"] = terminalId.toStdString();
  out["idempotency_key"] = ref.toStdString();
  if (result) {
    ledgerPutText(out, "rrn", result->rrn);
    ledgerPutText(out, "auth_code", result->authCode);
    ledgerPutText(out, "last4", result->last4);
    ledgerPutText(out, "scheme", result->scheme);
  }
  // The terminal's own time is preferred. Without a result the last update stands in for it, and
  // upsert moves that time forward on every write.
  out["captured_at"] = ledgerTime(result ? result->timestamp : updatedAt).toStdString();
  return out;
}

// Optional fields are left out when unset, and the ordered JSON type keeps keys as inserted here,
// so moving a line changes the stored text. The dump of this object is what the ledger keeps
// beside the attempt and joins into the document.
LedgerJson CardAttempt::toJson() const
{
  LedgerJson out = LedgerJson::object();
  out["ref"] = ref.toStdString();
  out["order_ref"] = orderRef.toStdString();
  out["attempt"] = attempt;
  out["amount"] = amount.toJsonReal();
  out["currency"] = currency.toStdString();
  out["provider"] = provider.toStdString();
  out["terminal_id"] = terminalId.toStdString();
  out["state"] = cardPaymentStateName(state).toStdString();
  out["created_at"] = ledgerTime(createdAt).toStdString();
  out["updated_at"] = ledgerTime(updatedAt).toStdString();
  ledgerPutText(out, "store_id", storeId);
  ledgerPutText(out, "shift_id", shiftId);
  if (result) out["result"] = result->toJson();
  ledgerPutText(out, "client_order_id", clientOrderId);
  ledgerPutText(out, "server_order_id", serverOrderId);
  out["reversal"] = cardReversalStateName(reversal).toStdString();
  if (reversalType) out["reversal_type"] = terminalTypeName(*reversalType).toStdString();
  ledgerPutText(out, "reversal_ref", reversalRef);
  if (reversalResult) out["reversal_result"] = reversalResult->toJson();
  ledgerPutText(out, "reversal_key", reversalKey);
  ledgerPutText(out, "cart_key", cartKey);
  if (!earlierReversals.empty()) {
    LedgerJson list = LedgerJson::array();
    for (const CardEarlierReversal& e : earlierReversals) {
      LedgerJson one = LedgerJson::object();
      one["ref"] = e.ref.toStdString();
      ledgerPutText(one, "key", e.key);
      one["amount"] = e.amount.toJsonReal();
      list.push_back(std::move(one));
    }
    out["earlier_reversals"] = std::move(list);
  }
  return out;
}

std::optional<CardAttempt> CardAttempt::fromJson(const LedgerJson& json)
{
  if (!json.is_object()) return std::nullopt;
  CardAttempt a;
  a.ref = ledgerText(json, "ref").value_or(QString());
  // The ref is the identity by which upsert finds an attempt, so an entry without one could not be
  // replaced later and is refused.
  if (a.ref.isEmpty()) return std::nullopt;
  a.orderRef = ledgerText(json, "order_ref").value_or(QString());
  // Truncated; a count below one is the first attempt.
  a.attempt = int(std::clamp<qint64>(coerceInt(jsonField(json, "attempt")).value_or(1), 1, 1'000'000));
  a.amount = ledgerAmount(jsonField(json, "amount")).value_or(Decimal());
  a.currency = ledgerText(json, "currency").value_or(QString());
  a.provider = ledgerText(json, "provider").value_or(QString());
  a.terminalId = ledgerText(json, "terminal_id").value_or(QString());
  a.state = cardPaymentStateFrom(ledgerText(json, "state"));
  a.createdAt = ledgerTimeFrom(json, "created_at");
  a.updatedAt = ledgerTimeFrom(json, "updated_at");
  a.storeId = ledgerText(json, "store_id");
  a.shiftId = ledgerText(json, "shift_id");
  // Only an object is handed on to the result reader; a null, text or missing value leaves the
  // attempt without a result.
  if (const LedgerJson& r = jsonField(json, "result"); r.is_object()) a.result = TerminalResult::fromJson(r);
  a.clientOrderId = ledgerText(json, "client_order_id");
  a.serverOrderId = ledgerText(json, "server_order_id");
  a.reversal = cardReversalStateFrom(ledgerText(json, "reversal"));
  // The type stays unset when the key is missing, which lets reconciliation fall back to the type
  // in the reversal's own result.
  if (const std::optional<QString> type = ledgerText(json, "reversal_type")) a.reversalType = terminalTypeFrom(type);
  a.reversalRef = ledgerText(json, "reversal_ref");
  if (const LedgerJson& r = jsonField(json, "reversal_result"); r.is_object())
    a.reversalResult = TerminalResult::fromJson(r);
  a.reversalKey = ledgerText(json, "reversal_key");
  a.cartKey = ledgerText(json, "cart_key");
  for (const LedgerJson& e : coerceMapList(jsonField(json, "earlier_reversals"))) {
    CardEarlierReversal earlier;
    earlier.ref = ledgerText(e, "ref").value_or(QString());
    earlier.key = ledgerText(e, "key");
    earlier.amount = ledgerAmount(jsonField(e, "amount")).value_or(Decimal());
    a.earlierReversals.push_back(std::move(earlier));
  }
  return a;
}

CardPaymentLedger::CardPaymentLedger(CacheHelper& prefs) : prefs_(prefs) {}

// Worked out anew at each call, so a change of user shows in the next query without reloading the
// ledger. A failure is reported and treated as having no store, which lists every attempt rather
// than none.
std::optional<QString> CardPaymentLedger::currentStore() const
{
  try {
    const auto login = CachingData::getCachedUserData(prefs_);
    if (!login || !login->user) return std::nullopt;
    if (login->user->storeId && !login->user->storeId->isEmpty()) return login->user->storeId;
    // Some sign-in answers name the store only in the store record.
    if (login->user->store && login->user->store->id && !login->user->store->id->isEmpty())
      return login->user->store->id;
  } catch (...) {
    reportCaught(u"reading the signed-in store for the card ledger");
  }
  return std::nullopt;
}

// The reference is to the live list, which upsert changes and retained() replaces, so a caller
// that suspends or upserts while walking it must take a copy first.
const std::vector<CardAttemptPtr>& CardPaymentLedger::all()
{
  if (!loaded_) read();
  return all_;
}

void CardPaymentLedger::read()
{
  // Set before reading, so an absent or unreadable text gives an empty ledger and later queries do
  // not parse it again.
  loaded_ = true;
  all_.clear();
  texts_.clear();
  try {
    const QString text = prefs_.getDataString(kPrefKey).value_or(QString());
    if (text.isEmpty()) return;
    // With exceptions switched off, a malformed text gives a discarded value, which is not an
    // array and so ends the read at the next line.
    const LedgerJson doc = LedgerJson::parse(text.toStdString(), nullptr, false);
    if (!doc.is_array()) return;
    for (const LedgerJson& e : doc) {
      std::optional<CardAttempt> a = CardAttempt::fromJson(e);
      if (!a) continue;
      // The text is made anew from the parsed attempt, so defaults and clamped values from
      // fromJson reach the next write. It is pushed together with the attempt to keep both lists
      // aligned.
      texts_.push_back(a->toJson().dump());
      all_.push_back(std::make_shared<CardAttempt>(std::move(*a)));
    }
  } catch (...) {
    reportCaught(u"reading the card attempt ledger");
    all_.clear();
    texts_.clear();
  }
}

bool CardPaymentLedger::mine(const CardAttempt& a, const std::optional<QString>& store) const
{
  return !store || !a.storeId || a.storeId->isEmpty() || *a.storeId == *store;
}

std::vector<CardAttemptPtr> CardPaymentLedger::attempts()
{
  const std::optional<QString> store = currentStore();
  std::vector<CardAttemptPtr> out;
  for (const CardAttemptPtr& a : all())
    if (mine(*a, store)) out.push_back(a);
  return out;
}

std::vector<CardAttemptPtr> CardPaymentLedger::unresolved()
{
  std::vector<CardAttemptPtr> out = attempts();
  std::erase_if(out, [](const CardAttemptPtr& a) { return !a->isUnresolved(); });
  return out;
}

std::vector<CardAttemptPtr> CardPaymentLedger::pendingReversals()
{
  std::vector<CardAttemptPtr> out = attempts();
  std::erase_if(out, [](const CardAttemptPtr& a) {
    return a->reversal != CardReversalState::pending && a->reversal != CardReversalState::failed;
  });
  return out;
}

std::vector<CardAttemptPtr> CardPaymentLedger::orphans(const std::optional<QString>& cartRef)
{
  std::vector<CardAttemptPtr> out = attempts();
  std::erase_if(out, [&](const CardAttemptPtr& a) {
    return a->state != CardPaymentState::approved || a->isBound() || a->reversal == CardReversalState::done ||
           (cartRef && a->orderRef == *cartRef);
  });
  return out;
}

CardAttemptPtr CardPaymentLedger::heldApproval(const QString& cartRef)
{
  const std::vector<CardAttemptPtr> mineNow = attempts();
  // Walked from the back so that the newest match wins. Upsert replaces in place, so newest means
  // last added, not last updated.
  for (auto it = mineNow.rbegin(); it != mineNow.rend(); ++it) {
    const CardAttempt& a = **it;
    if (a.orderRef == cartRef && a.state == CardPaymentState::approved && !a.isBound() &&
        a.reversal != CardReversalState::done)
      return *it;
  }
  return nullptr;
}

// Counts attempts in every state, so declined and cancelled tries are included and the number does
// not depend on who is signed in.
int CardPaymentLedger::attemptsFor(const QString& orderRef)
{
  return int(std::count_if(all().begin(), all().end(), [&](const CardAttemptPtr& a) { return a->orderRef == orderRef; }));
}

CardAttemptPtr CardPaymentLedger::forOrder(const QString& orderId)
{
  const QString id = orderId.trimmed();
  // Without this check an empty id would equal the empty text that stands for a missing id below,
  // and an approval bound to no order would be returned.
  if (id.isEmpty()) return nullptr;
  const std::vector<CardAttemptPtr>& list = all();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const CardAttempt& a = **it;
    if (a.state == CardPaymentState::approved &&
        (a.clientOrderId.value_or(QString()) == id || a.serverOrderId.value_or(QString()) == id))
      return *it;
  }
  return nullptr;
}

// Two passes choose what stays: first by age, then by count. The survivors are moved into new
// lists that replace the old ones, and their texts are joined into the document. Memory is
// therefore trimmed before the write is tried.
QString CardPaymentLedger::retained()
{
  const QDateTime cutOff = Clock::now().addSecs(-kKeepSeconds);
  // An open outcome or reversal is never dropped: it still needs the
  // cashier, however old it is or however many came after it.
  const auto open = [](const CardAttempt& a) { return a.isUnresolved() || a.reversal == CardReversalState::pending; };
  std::vector<bool> keep(all_.size(), true);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < all_.size(); ++i) {
    keep[i] = open(*all_[i]) || all_[i]->updatedAt > cutOff;
    if (keep[i]) ++kept;
  }
  // Runs from the oldest end and passes over open attempts. With 2,003 kept, the first three
  // settled ones are dropped; when too few are settled, the ledger stays above the limit.
  for (std::size_t i = 0; i < all_.size() && kept > kLimit; ++i)
    if (keep[i] && !open(*all_[i])) {
      keep[i] = false;
      --kept;
    }
  std::vector<CardAttemptPtr> list;
  std::vector<std::string> texts;
  list.reserve(kept);
  texts.reserve(kept);
  // Starts at two for the brackets, and each text adds its length and one comma. Texts of 10 and
  // 20 bytes give 2 + 11 + 21 = 34, while the joined document has 33, since the last text has no
  // comma after it.
  std::size_t size = 2;
  for (std::size_t i = 0; i < all_.size(); ++i) {
    if (!keep[i]) continue;
    size += texts_[i].size() + 1;
    list.push_back(std::move(all_[i]));
    texts.push_back(std::move(texts_[i]));
  }
  all_ = std::move(list);
  texts_ = std::move(texts);
  // Blanks after the list up to the next whole step: a ledger of one size
  // from write to write (a full one drops an attempt as it adds one) is
  // overwritten in place by the store, while a document that changes size
  // frees and allocates all its pages again, which took twice as long.
  const std::size_t padded = (size + kSizeStep - 1) / kSizeStep * kSizeStep;
  // The padded length is rounded up to whole steps: 20,000 bytes become (20,000 + 16,383) / 16,384
  // = 2 steps, or 32,768.
  std::string doc;
  doc.reserve(padded);
  doc += '[';
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (i > 0) doc += ',';
    doc += texts_[i];
  }
  doc += ']';
  // The estimate is never below the real length, so this subtraction cannot wrap around. JSON
  // allows blanks after the array, so the parse in read() is unaffected.
  doc.append(padded - doc.size(), ' ');
  return QString::fromStdString(doc);
}

QCoro::Task<void> CardPaymentLedger::upsert(CardAttemptPtr attempt)
{
  // Stamped before serialising, so that the text and the object carry the same time and retention
  // sees the attempt as fresh.
  attempt->updatedAt = Clock::now();
  // Loads the ledger if nothing has yet; otherwise the first write after a start would hold this
  // attempt alone and replace all the stored ones.
  all();
  std::string text = attempt->toJson().dump();
  const auto same = std::find_if(all_.begin(), all_.end(), [&](const CardAttemptPtr& a) { return a->ref == attempt->ref; });
  if (same == all_.end()) {
    all_.push_back(attempt);
    texts_.push_back(std::move(text));
  } else {
    // Replacing keeps the attempt's place in the ledger. The object is swapped too, as the caller
    // may pass a different one with the same ref.
    texts_[std::size_t(same - all_.begin())] = std::move(text);
    *same = attempt;
  }
  // The document is complete before the first suspension, so other work that runs during the write
  // cannot alter what is being written.
  const QString doc = retained();
  const bool written = co_await prefs_.putString(kPrefKey, doc);
  if (!written) throw CardLedgerWriteError();
}

QCoro::Task<void> CardPaymentLedger::bind(CardAttemptPtr attempt, std::optional<QString> clientOrderId,
                                          std::optional<QString> serverOrderId)
{
  // An empty or missing id leaves the one already held, so a later call with only the server id
  // does not undo the client binding.
  if (ledgerFilled(clientOrderId)) attempt->clientOrderId = clientOrderId;
  if (ledgerFilled(serverOrderId)) attempt->serverOrderId = serverOrderId;
  co_await upsert(std::move(attempt));
}

QCoro::Task<void> CardPaymentLedger::attachServerId(QString clientOrderId, QString serverOrderId)
{
  if (clientOrderId.isEmpty() || serverOrderId.isEmpty()) co_return;
  // A copy, because each upsert below replaces the ledger's list and suspends; iterators into the
  // live list would not survive that.
  const std::vector<CardAttemptPtr> list = all();
  for (const CardAttemptPtr& a : list) {
    // Attempts that already have a server id are passed over, so a repeated call writes nothing.
    // Each match costs one write of the whole ledger.
    if (a->clientOrderId.value_or(QString()) != clientOrderId || ledgerFilled(a->serverOrderId)) continue;
    a->serverOrderId = serverOrderId;
    co_await upsert(a);
  }
}

}  // namespace vel
