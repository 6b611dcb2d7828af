/*
 * Turns slip details typed on the card page into a card payment block, and keeps that block beside
 * the order's ids once the order is placed. Text passes through setField, is checked by validate
 * and becomes JSON in payload, which also holds it as pending_. onOrderPlaced then hands the
 * pending block to the store and empties the entry. Editing a field leaves pending_ as it was, so
 * payload has to run again after the last edit for the kept block to match the slip. The store
 * works on one list in memory and rewrites the whole preference when that list changes.
 */
#include "features/card_terminal/manual_card_entry.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <utility>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/utils/digits.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using ManualJson = nlohmann::ordered_json;

// An entry that is not an object and a value with no text both give an empty string, so callers
// need only an isEmpty check.
QString manualTrimmed(const ManualJson& meta, std::string_view key)
{
  if (!meta.is_object()) return QString();
  return coerceString(jsonField(meta, key)).value_or(QString()).trimmed();
}

// An id made of spaces counts as no id, so save cannot file an entry under a blank one.
std::optional<QString> manualId(const std::optional<QString>& id)
{
  const QString trimmed = id.value_or(QString()).trimmed();
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

// Unwanted characters go before the cut, so they use up none of the length: for last4, "12-345"
// becomes "12345" and then "1234".
QString ManualCardFormatter::formatEditUpdate(const QString& typed) const
{
  QString out;
  for (const QChar c : latinDigits(typed)) {
    const bool digit = c >= u'0' && c <= u'9';
    // Plain ASCII ranges drop the letters of other scripts, which QChar::isLetter would let
    // through.
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (digit || (!digitsOnly && letter)) out.append(c.toUpper());
  }
  // A maxLength of 0, the struct's default, means no limit.
  if (maxLength > 0 && out.size() > maxLength) out.truncate(maxLength);
  return out;
}

std::optional<ManualCardFormatter> ManualCardFormatter::forField(const QString& field)
{
  if (field == u"last4") return ManualCardFormatter{4, true};
  if (field == u"rrn") return ManualCardFormatter{12, false};
  if (field == u"terminalId") return ManualCardFormatter{16, false};
  if (field == u"authCode") return ManualCardFormatter{12, false};
  return std::nullopt;
}

ManualCardStore::ManualCardStore(CacheHelper& prefs) : prefs_(prefs) {}

const std::vector<ManualJson>& ManualCardStore::entries()
{
  if (loaded_) return entries_;
  // Set before the read, so a read that fails is not tried again and the list starts empty for
  // this run.
  loaded_ = true;
  try {
    const QString text = prefs_.getDataString(kPrefKey).value_or(QString());
    // With exceptions turned off, broken text parses to a discarded value; that is not an array,
    // so the list stays empty.
    const ManualJson doc = text.isEmpty() ? ManualJson() : ManualJson::parse(text.toStdString(), nullptr, false);
    if (doc.is_array())
      for (const ManualJson& e : doc)
        if (e.is_object()) entries_.push_back(e);
  } catch (...) {
    // A damaged store reads as empty.
    reportCaught(u"reading the manual card payments");
    // Drops entries added before the exception, so callers do not see half a list.
    entries_.clear();
  }
  return entries_;
}

QCoro::Task<void> ManualCardStore::persist()
{
  // The oldest entries sit at the front and go first, from memory as well: with 501 entries, one
  // is erased.
  if (entries_.size() > kLimit) entries_.erase(entries_.begin(), entries_.end() - std::ptrdiff_t(kLimit));
  ManualJson list = ManualJson::array();
  for (const ManualJson& e : entries_) list.push_back(e);
  const QString text = QString::fromStdString(list.dump());
  // A failed write leaves the entry in memory for this run.
  const bool written = co_await prefs_.putString(kPrefKey, text);
  if (!written) reportCaught(u"writing the manual card payments");
}

QCoro::Task<void> ManualCardStore::save(ManualJson meta, std::optional<QString> clientOrderId,
                                        std::optional<QString> serverOrderId)
{
  const std::optional<QString> client = manualId(clientOrderId);
  const std::optional<QString> server = manualId(serverOrderId);
  if (!client && !server) co_return;
  // The kept entries must be loaded before the append, because persist writes the whole list and
  // would otherwise replace them with this one entry.
  entries();
  ManualJson entry = ManualJson::object();
  if (client) entry["client_order_id"] = client->toStdString();
  if (server) entry["server_order_id"] = server->toStdString();
  entry["meta"] = std::move(meta);
  // An earlier entry for the same order stays in the list; forOrder searches from the end, so the
  // later one wins.
  entries_.push_back(std::move(entry));
  co_await persist();
}

QCoro::Task<void> ManualCardStore::attachServerId(QString clientOrderId, QString serverOrderId)
{
  if (clientOrderId.isEmpty() || serverOrderId.isEmpty()) co_return;
  entries();
  bool changed = false;
  for (ManualJson& e : entries_) {
    // An entry that already has a server id keeps it, so repeating the call changes nothing and
    // writes nothing.
    if (manualTrimmed(e, "client_order_id") != clientOrderId || !manualTrimmed(e, "server_order_id").isEmpty()) continue;
    e["server_order_id"] = serverOrderId.toStdString();
    changed = true;
  }
  if (changed) co_await persist();
}

std::optional<ManualJson> ManualCardStore::forOrder(const QString& orderId)
{
  const QString id = orderId.trimmed();
  if (id.isEmpty()) return std::nullopt;
  const std::vector<ManualJson>& list = entries();
  // Walks from the newest entry back, and the first one that matches decides: if its meta is not
  // an object the answer is none, even when an older entry would match too.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (manualTrimmed(*it, "client_order_id") != id && manualTrimmed(*it, "server_order_id") != id) continue;
    const ManualJson& meta = jsonField(*it, "meta");
    if (meta.is_object()) return meta;
    return std::nullopt;
  }
  return std::nullopt;
}

// With last4 "1234", scheme "VISA" and rrn "5678" the first row reads "**** 1234 VISA · Ref 5678".
// Empty parts are skipped, and a row without content is left out. ManualCardEntry::payload writes
// no scheme, so its blocks print without one.
std::vector<ReceiptCardLine> ManualCardStore::receiptLines(const ManualJson& meta, bool arabic)
{
  QStringList parts;
  if (const QString last4 = manualTrimmed(meta, "last4"); !last4.isEmpty()) parts << QStringLiteral("**** ") + last4;
  if (const QString scheme = manualTrimmed(meta, "scheme"); !scheme.isEmpty()) parts << scheme;
  if (const QString rrn = manualTrimmed(meta, "rrn"); !rrn.isEmpty())
    parts << (arabic ? QStringLiteral("· مرجع ") : QStringLiteral("· Ref ")) + rrn;
  std::vector<ReceiptCardLine> out;
  if (!parts.isEmpty()) out.push_back({arabic ? QStringLiteral("كارت") : QStringLiteral("Card"), parts.join(u' ')});
  if (const QString auth = manualTrimmed(meta, "auth_code"); !auth.isEmpty())
    out.push_back({arabic ? QStringLiteral("رقم الموافقة") : QStringLiteral("Auth code"), auth});
  if (const QString terminal = manualTrimmed(meta, "terminal_id"); !terminal.isEmpty())
    out.push_back({arabic ? QStringLiteral("الماكينة") : QStringLiteral("Terminal"), terminal});
  return out;
}

ManualCardEntry::ManualCardEntry(std::shared_ptr<ManualCardStore> store) : store_(std::move(store)) {}

ManualCardSlip ManualCardEntry::folded(const ManualCardSlip& typed)
{
  // The values follow the member order of ManualCardSlip; all four are QString, so a swapped pair
  // would still compile.
  return {latinDigits(typed.last4).trimmed(), latinDigits(typed.rrn).trimmed(), latinDigits(typed.terminalId).trimmed(),
          latinDigits(typed.authCode).trimmed()};
}

std::optional<QString> ManualCardEntry::validate(const ManualCardSlip& typed, bool detailsRequired, bool arabic)
{
  const ManualCardSlip s = folded(typed);
  // Passes even when other fields are filled in. A partly typed number such as "12" does not stop
  // here and is refused below.
  if (!detailsRequired && s.last4.isEmpty()) return std::nullopt;
  static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
  if (!fourDigits.match(s.last4).hasMatch())
    return arabic ? QStringLiteral("اكتب آخر 4 أرقام من الكارت (من إيصال الماكينة)")
                  : QStringLiteral("Enter the last 4 digits of the card (from the terminal slip)");
  if (detailsRequired && s.rrn.isEmpty())
    return arabic ? QStringLiteral("اكتب رقم المرجع (RRN) من إيصال الماكينة")
                  : QStringLiteral("Enter the reference (RRN) from the terminal slip");
  return std::nullopt;
}

void ManualCardEntry::setField(const QString& field, const QString& text)
{
  const std::optional<ManualCardFormatter> format = ManualCardFormatter::forField(field);
  if (!format) return;
  const QString clean = format->formatEditUpdate(text);
  // The last branch can assume authCode because forField has already turned unknown names away; a
  // new name there needs its own branch here.
  if (field == u"last4") slip_.last4 = clean;
  else if (field == u"rrn") slip_.rrn = clean;
  else if (field == u"terminalId") slip_.terminalId = clean;
  else slip_.authCode = clean;
}

bool ManualCardEntry::isEmpty() const
{
  const ManualCardSlip s = folded(slip_);
  return s.last4.isEmpty() && s.rrn.isEmpty() && s.terminalId.isEmpty() && s.authCode.isEmpty();
}

std::optional<ManualJson> ManualCardEntry::payload(const ManualCardSlip& typed, const QString& capturedAtUtc)
{
  const ManualCardSlip s = folded(typed);
  if (s.last4.isEmpty() && s.rrn.isEmpty() && s.terminalId.isEmpty() && s.authCode.isEmpty()) {
    // Drops a block built earlier, so a slip emptied since then is not kept for the order. The key
    // stays.
    pending_.reset();
    return std::nullopt;
  }
  // Made once and reused until clear, so building the block again after a correction keeps the
  // same key.
  if (key_.isEmpty()) key_ = QStringLiteral("manual-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  ManualJson out;
  out["provider"] = "manual";
  if (!s.last4.isEmpty()) out["last4"] = s.last4.toStdString();
  if (!s.rrn.isEmpty()) out["rrn"] = s.rrn.toStdString();
  if (!s.terminalId.isEmpty()) out["terminal_id"] = s.terminalId.toStdString();
  if (!s.authCode.isEmpty()) out["auth_code"] = s.authCode.toStdString();
  out["captured_at"] = capturedAtUtc.toStdString();
  out["idempotency_key"] = key_.toStdString();
  pending_ = out;
  return out;
}

QCoro::Task<void> ManualCardEntry::onOrderPlaced(std::optional<QString> clientOrderId, std::optional<QString> method,
                                                 std::optional<QString> serverOrderId)
{
  // Both are copied into the coroutine before clear and the wait: the block survives the reset,
  // and the store stays alive until the write ends.
  std::optional<ManualJson> pending = pending_;
  std::shared_ptr<ManualCardStore> store = store_;
  // Clearing before the wait means a slip typed while the write is running is not wiped when it
  // finishes.
  clear();
  if (pending && method && *method == u"credit" && store)
    co_await store->save(std::move(*pending), std::move(clientOrderId), std::move(serverOrderId));
}

void ManualCardEntry::clear()
{
  // Dropping the key gives the next slip a fresh one; the store is kept for later orders.
  key_.clear();
  pending_.reset();
  slip_ = {};
}

}  // namespace vel
