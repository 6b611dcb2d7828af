/*
 * Builds the exact texts that both ends of the link must agree on, and remembers which signed
 * requests were already accepted. deriveKey turns the pairing code into the signing key, sign
 * makes a request's hex signature under that key, and sameHex compares two such signatures.
 * LanReplayCache holds its pairs in arrival order in a deque and by key in a map, so the two must
 * change together.
 */
#include "core/lan_link/lan_link_protocol.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMessageAuthenticationCode>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace vel {

QString lanAuthErrorWord(LanAuthResult result)
{
  switch (result) {
    case LanAuthResult::ok: return QString();
    case LanAuthResult::unsigned_: return QStringLiteral("unsigned");
    case LanAuthResult::staleTs: return QStringLiteral("stale_ts");
    case LanAuthResult::replay: return QStringLiteral("replay");
    case LanAuthResult::badSig: return QStringLiteral("bad_sig");
  }
  return QString();
}

bool LanProtocol::isPairingCode(const QString& code)
{
  if (code.size() != 6) return false;
  // Compared with '0' to '9' rather than by Unicode class, so digits of other scripts are refused.
  return std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QByteArray LanProtocol::deriveKey(const QString& code, const QString& store, const std::optional<QString>& branch,
                                  const QString& pos)
{
  // Store "s1" without a branch at pos "2" gives "s1||2": the empty middle part keeps its
  // separator.
  const QString message = store + u'|' + branch.value_or(QString()) + u'|' + pos;
  return QMessageAuthenticationCode::hash(message.toUtf8(), code.toUtf8(), QCryptographicHash::Sha256);
}

QString LanProtocol::sign(const QByteArray& key, const QString& method, const QString& path, const QString& ts,
                          const QString& body)
{
  const QString canonical = method.toUpper() + u'|' + path + u'|' + ts + u'|' + body;
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(canonical.toUtf8(), key, QCryptographicHash::Sha256).toHex());
}

bool LanProtocol::sameHex(const QString& a, const QString& b)
{
  if (a.size() != b.size()) return false;
  const auto lower = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  char16_t diff = 0;
  // Differences are gathered without an early exit; one unequal pair leaves a bit set in `diff`
  // for good.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= char16_t(lower(a.at(i).unicode()) ^ lower(b.at(i).unicode()));
  return diff == 0;
}

QString LanProtocol::beacon(const QString& store, const std::optional<QString>& branch, const QString& pos,
                            quint16 port)
{
  nlohmann::ordered_json doc;
  doc["t"] = "vlm-pos";
  doc["v"] = kVersion;
  doc["store"] = store.toStdString();
  // An absent branch is sent as null here, not as the empty text deriveKey uses.
  doc["branch"] = branch ? nlohmann::ordered_json(branch->toStdString()) : nlohmann::ordered_json();
  doc["port"] = port;
  doc["pos"] = pos.toStdString();
  return QString::fromStdString(doc.dump());
}

void LanReplayCache::prune(qint64 nowMs)
{
  if (nowMs < earliest_) return;
  qint64 earliest = std::numeric_limits<qint64>::max();
  std::deque<Entry> kept;
  for (Entry& e : order_) {
    if (nowMs >= e.expiresMs) {
      expiry_.erase(e.key);
      continue;
    }
    earliest = std::min(earliest, e.expiresMs);
    kept.push_back(std::move(e));
  }
  order_.swap(kept);
  earliest_ = earliest;
}

bool LanReplayCache::claim(const QString& ts, const QString& sig, qint64 nowMs)
{
  prune(nowMs);
  // sameHex ignores case, so the signature is lowered here; otherwise the same one in capitals
  // would count as a new pair.
  std::string key = (ts + u'|' + sig.toLower()).toStdString();
  if (expiry_.count(key) != 0) return false;
  if (int(order_.size()) >= kMaxKeys) {
    for (int i = 0; i < kDropOnFull && !order_.empty(); ++i) {
      expiry_.erase(order_.front().key);
      order_.pop_front();
    }
    // The dropped entries may have held the earliest expiry, so it is worked out again from the
    // 10,000 left.
    earliest_ = std::numeric_limits<qint64>::max();
    for (const Entry& e : order_) earliest_ = std::min(earliest_, e.expiresMs);
  }
  const qint64 expires = nowMs + kKeepMs;
  // The map copies the key before the next line moves it into the deque, so this order matters.
  expiry_.emplace(key, expires);
  order_.push_back(Entry{std::move(key), expires});
  earliest_ = std::min(earliest_, expires);
  return true;
}

void LanReplayCache::clear()
{
  order_.clear();
  expiry_.clear();
  earliest_ = std::numeric_limits<qint64>::max();
}

}  // namespace vel
