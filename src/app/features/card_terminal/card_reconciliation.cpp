/*
 * Compares the till's card attempts over a time window with the batch the terminal reports, and
 * keeps the outcome per shift. Attempts and settlement entries are first brought to one line type,
 * then paired by RRN and, failing that, by type, amount and nearness in time. Lines left over on
 * either side become open rows, listed first. Totals and counts are worked out from the rows
 * whenever asked for. The store builds a reconciliation without saving it; saving is a separate
 * call that returns whether the write succeeded.
 */
#include "features/card_terminal/card_reconciliation.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QHash>

#include <algorithm>
#include <utility>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/card_terminal/card_payment_controller.h"

namespace vel {

namespace {

using ReconJson = nlohmann::ordered_json;

// Everything goes out in UTC in one fixed format, which is what lets save() compare creation times
// as plain text.
std::string reconUtc(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

void reconPut(ReconJson& out, const char* key, const std::optional<QString>& value)
{
  if (value) out[key] = value->toStdString();
}

// Both ends are included, and an invalid time is never within, so a line without a usable
// timestamp is left out of the window.
bool reconWithin(const QDateTime& at, const QDateTime& from, const QDateTime& to)
{
  return at.isValid() && at >= from && at <= to;
}

// A missing RRN and a blank one both become empty, which the matching treats as having none;
// otherwise two blank ones would pair up.
QString reconTrimmed(const std::optional<QString>& value) { return value ? value->trimmed() : QString(); }

}  // namespace

QString reconMatchName(ReconMatch match)
{
  switch (match) {
    case ReconMatch::matched: return QStringLiteral("matched");
    case ReconMatch::posOnly: return QStringLiteral("posOnly");
    case ReconMatch::terminalOnly: return QStringLiteral("terminalOnly");
  }
  return QString();
}

ReconJson ReconLine::toJson() const
{
  ReconJson out = ReconJson::object();
  out["type"] = terminalTypeName(type).toStdString();
  out["amount"] = amount.toDouble();
  out["timestamp"] = reconUtc(timestamp);
  reconPut(out, "rrn", rrn);
  reconPut(out, "auth_code", authCode);
  reconPut(out, "last4", last4);
  reconPut(out, "scheme", scheme);
  reconPut(out, "order_id", orderId);
  return out;
}

// The till's time wins when both sides are present. A row with neither gives an invalid time.
QDateTime ReconRow::time() const { return pos ? pos->timestamp : terminal ? terminal->timestamp : QDateTime(); }

ReconJson ReconRow::toJson() const
{
  ReconJson out = ReconJson::object();
  out["match"] = reconMatchName(match).toStdString();
  out["by_rrn"] = byRrn;
  if (pos) out["pos"] = pos->toJson();
  if (terminal) out["terminal"] = terminal->toJson();
  return out;
}

int CardReconciliation::matched() const
{
  return int(std::count_if(rows.begin(), rows.end(), [](const ReconRow& r) { return r.match == ReconMatch::matched; }));
}
int CardReconciliation::posOnly() const
{
  return int(std::count_if(rows.begin(), rows.end(), [](const ReconRow& r) { return r.match == ReconMatch::posOnly; }));
}
int CardReconciliation::terminalOnly() const
{
  return int(
      std::count_if(rows.begin(), rows.end(), [](const ReconRow& r) { return r.match == ReconMatch::terminalOnly; }));
}

// A matched row counts here and in terminalNet, each with its own side's amount, so the two nets
// can differ slightly even when every row is matched.
Decimal CardReconciliation::posNet() const
{
  Decimal net;
  for (const ReconRow& r : rows)
    if (r.pos) net += r.pos->signedAmount();
  return net;
}

Decimal CardReconciliation::terminalNet() const
{
  Decimal net;
  for (const ReconRow& r : rows)
    if (r.terminal) net += r.terminal->signedAmount();
  return net;
}

bool CardReconciliation::hasRed() const
{
  // An unreachable terminal is red by itself, even when the till has no lines, because an empty
  // list then proves nothing about the terminal's side.
  if (!terminalReachable) return true;
  return std::any_of(rows.begin(), rows.end(), [](const ReconRow& r) { return r.match != ReconMatch::matched; });
}

// Works on a copy, so the reconciliation shown for approval stays as it was and the caller has to
// save the returned one.
CardReconciliation CardReconciliation::withApproval(const QString& approver, const QString& reason) const
{
  CardReconciliation copy = *this;
  copy.approverId = approver;
  copy.managerReason = reason;
  return copy;
}

ReconJson CardReconciliation::toJson() const
{
  ReconJson out = ReconJson::object();
  out["shift_id"] = shiftId.toStdString();
  out["terminal_id"] = terminalId.toStdString();
  out["provider"] = provider.toStdString();
  out["from"] = reconUtc(from);
  out["to"] = reconUtc(to);
  out["created_at"] = reconUtc(createdAt);
  out["terminal_reachable"] = terminalReachable;
  ReconJson summary = ReconJson::object();
  summary["matched"] = matched();
  summary["pos_only"] = posOnly();
  summary["terminal_only"] = terminalOnly();
  // Only the net is rounded, after exact decimal summing: 12.3455 becomes 12.346 and -12.3455
  // becomes -12.346. The rows keep their amounts unrounded.
  summary["pos_net"] = posNet().roundHalfAwayFromZero(3).toDouble();
  summary["terminal_net"] = terminalNet().roundHalfAwayFromZero(3).toDouble();
  out["summary"] = std::move(summary);
  reconPut(out, "manager_reason", managerReason);
  reconPut(out, "approver_id", approverId);
  ReconJson list = ReconJson::array();
  for (const ReconRow& r : rows) list.push_back(r.toJson());
  out["rows"] = std::move(list);
  return out;
}

// One attempt can give two lines, a sale and its reversal, each tested against the window by its
// own time. A sale from before the window that was refunded within it gives the refund line alone.
std::vector<ReconLine> CardReconciler::posLines(const std::vector<CardAttemptPtr>& attempts, const QDateTime& from,
                                                const QString& terminalId, const QDateTime& to)
{
  std::vector<ReconLine> lines;
  for (const CardAttemptPtr& a : attempts) {
    if (!a || a->terminalId != terminalId) continue;
    // The back end's id is preferred; the client id serves while the order has no other.
    const std::optional<QString> orderId =
        a->serverOrderId && !a->serverOrderId->isEmpty() ? a->serverOrderId : a->clientOrderId;
    // An approval that neither paid an order nor went back gives no sale line here, so if the
    // terminal reports it, it can surface as terminal only.
    const bool boundOrBack = a->isBound() || a->reversal == CardReversalState::done;
    if (a->state == CardPaymentState::approved && a->result && boundOrBack &&
        reconWithin(a->result->timestamp, from, to)) {
      const TerminalResult& r = *a->result;
      ReconLine line;
      line.type = TerminalTxnType::sale;
      // A result without a positive amount falls back to the amount the attempt was started with.
      line.amount = r.amount > Decimal() ? r.amount : a->amount;
      line.timestamp = r.timestamp;
      line.rrn = r.rrn;
      line.authCode = r.authCode;
      line.last4 = r.last4;
      line.scheme = r.scheme;
      line.orderId = orderId;
      lines.push_back(std::move(line));
    }
    if (a->reversal == CardReversalState::done && a->reversalResult &&
        reconWithin(a->reversalResult->timestamp, from, to)) {
      const TerminalResult& r = *a->reversalResult;
      ReconLine line;
      // The type that was requested takes precedence over the one in the result, since matching
      // compares types exactly.
      line.type = a->reversalType.value_or(r.type);
      line.amount = r.amount;
      line.timestamp = r.timestamp;
      line.rrn = r.rrn;
      line.authCode = r.authCode;
      // A reversal's answer may lack the card details; those of the original sale are then used,
      // if it has a result.
      line.last4 = r.last4 ? r.last4 : a->result ? a->result->last4 : std::nullopt;
      line.scheme = r.scheme ? r.scheme : a->result ? a->result->scheme : std::nullopt;
      line.orderId = orderId;
      lines.push_back(std::move(line));
    }
  }
  // Lines of equal time keep ledger order, which makes the result repeatable and settles who
  // chooses first in the matching.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ReconLine& a, const ReconLine& b) { return a.timestamp < b.timestamp; });
  return lines;
}

std::vector<ReconLine> CardReconciler::terminalLines(const SettlementReport& report)
{
  std::vector<ReconLine> lines;
  lines.reserve(report.entries.size());
  for (const SettlementEntry& e : report.entries) {
    ReconLine line;
    line.type = e.type;
    line.amount = e.amount;
    line.timestamp = e.timestamp;
    line.rrn = e.rrn;
    line.authCode = e.authCode;
    line.last4 = e.last4;
    line.scheme = e.scheme;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Pairs one to one in two passes. All RRN matches are made first, so a line with a firm match
// cannot lose its partner to another that merely has a similar amount and time.
std::vector<ReconRow> reconMatchLines(const std::vector<ReconLine>& pos, const std::vector<ReconLine>& terminal)
{
  std::vector<bool> taken(terminal.size(), false);
  std::vector<ReconRow> rows;
  rows.reserve(pos.size() + terminal.size());
  // The terminal's lines by trimmed RRN, in report order, so that the first
  // pass looks only at its candidates.
  QHash<QString, std::vector<std::size_t>> byRrn;
  for (std::size_t i = 0; i < terminal.size(); ++i) {
    const QString key = reconTrimmed(terminal[i].rrn);
    if (!key.isEmpty()) byRrn[key].push_back(i);
  }
  std::vector<std::size_t> waiting;
  // For each till line, the index of the terminal line it was paired with; unset means still open.
  std::vector<std::optional<std::size_t>> partner(pos.size());
  for (std::size_t p = 0; p < pos.size(); ++p) {
    const QString key = reconTrimmed(pos[p].rrn);
    if (!key.isEmpty()) {
      const auto found = byRrn.constFind(key);
      if (found != byRrn.constEnd())
        for (const std::size_t t : *found)
          if (!taken[t] && terminal[t].type == pos[p].type) {
            taken[t] = true;
            partner[p] = t;
            break;
          }
    }
    // Lines whose RRN found no partner wait for the second pass along with those that have none.
    if (!partner[p]) waiting.push_back(p);
  }
  std::vector<bool> byAmount(pos.size(), false);
  // The terminal's lines of each type in time order, read once: the second
  // pass looks only at those within the time bound of each waiting line.
  std::vector<qint64> terminalMs(terminal.size());
  for (std::size_t t = 0; t < terminal.size(); ++t) terminalMs[t] = terminal[t].timestamp.toMSecsSinceEpoch();
  QHash<int, std::vector<std::size_t>> byTime;
  for (std::size_t t = 0; t < terminal.size(); ++t) byTime[int(terminal[t].type)].push_back(t);
  for (auto it = byTime.begin(); it != byTime.end(); ++it)
    std::stable_sort(it->begin(), it->end(),
                     [&terminalMs](std::size_t a, std::size_t b) { return terminalMs[a] < terminalMs[b]; });
  const qint64 slackMs = CardReconciler::kTimeSlackSeconds * 1000;
  for (const std::size_t p : waiting) {
    const ReconLine& line = pos[p];
    const auto sameType = byTime.constFind(int(line.type));
    if (sameType == byTime.constEnd()) continue;
    const std::vector<std::size_t>& order = *sameType;
    const qint64 at = line.timestamp.toMSecsSinceEpoch();
    // Finds the first line no earlier than the slack before this one. The search relies on the
    // list having been sorted by these same millisecond values.
    auto first = std::lower_bound(order.begin(), order.end(), at - slackMs,
                                  [&terminalMs](std::size_t t, qint64 ms) { return terminalMs[t] < ms; });
    std::optional<std::size_t> best;
    qint64 bestGap = 0;
    // The list is in time order, so the walk can stop at the first line beyond the slack; a line
    // exactly on the bound still counts.
    for (auto it = first; it != order.end() && terminalMs[*it] <= at + slackMs; ++it) {
      const std::size_t t = *it;
      if (taken[t]) continue;
      // Say a till line at 100 s meets terminal lines at 90 s (index 3) and 110 s (index 1), both
      // within the slack and of the right amount. Index 3 is taken first with a gap of 10 s; index
      // 1 has the same gap but a lower index, so it replaces it.
      const qint64 gap = qAbs(terminalMs[t] - at);
      // Equally near: the one earlier in the report.
      if (best && (gap > bestGap || (gap == bestGap && t > *best))) continue;
      // A line that fails on amount must not become the best, or it would shut out a farther one
      // that fits. A difference equal to the slack is accepted.
      if ((terminal[t].amount - line.amount).abs() > CardReconciler::kAmountSlack) continue;
      best = t;
      bestGap = gap;
    }
    // Claimed at once, so a later waiting line cannot use it. Each line takes its best free
    // partner in turn, so the order of the till's lines can affect the pairing.
    if (best) {
      taken[*best] = true;
      partner[p] = *best;
      byAmount[p] = true;
    }
  }
  for (std::size_t p = 0; p < pos.size(); ++p) {
    ReconRow row;
    row.pos = pos[p];
    if (partner[p]) {
      row.match = ReconMatch::matched;
      row.terminal = terminal[*partner[p]];
      // True only for pairs from the first pass; a pair found by amount and time is marked as the
      // weaker kind.
      row.byRrn = !byAmount[p];
    } else {
      row.match = ReconMatch::posOnly;
    }
    rows.push_back(std::move(row));
  }
  for (std::size_t t = 0; t < terminal.size(); ++t) {
    if (taken[t]) continue;
    ReconRow row;
    row.match = ReconMatch::terminalOnly;
    row.terminal = terminal[t];
    rows.push_back(std::move(row));
  }
  // Open rows come before matched ones, each group by time. A till-only row at 14:00 therefore
  // stands above a matched row at 09:00.
  std::stable_sort(rows.begin(), rows.end(), [](const ReconRow& a, const ReconRow& b) {
    const bool aOpen = a.match != ReconMatch::matched;
    const bool bOpen = b.match != ReconMatch::matched;
    if (aOpen != bOpen) return aOpen;
    return a.time() < b.time();
  });
  return rows;
}

CardReconciliationStore::CardReconciliationStore(CacheHelper& prefs, CardPaymentLedger& ledger,
                                                 CardTerminalSource& terminals)
    : prefs_(prefs), ledger_(ledger), terminals_(terminals)
{
}

// The till's lines are gathered before the terminal is asked, so attempts added to the ledger
// while its answer is awaited are not in the result.
QCoro::Task<CardReconciliation> CardReconciliationStore::build(QDateTime from, QString shiftId,
                                                              std::shared_ptr<PaymentTerminal> terminal, QDateTime to)
{
  CardReconciliation rec;
  rec.shiftId = shiftId;
  rec.from = from;
  rec.to = to;
  // With no terminal the id is empty, and posLines then takes only attempts whose own terminal id
  // is empty.
  const QString terminalId = terminal ? terminal->terminalId() : QString();
  rec.terminalId = terminalId;
  const std::vector<ReconLine> pos = CardReconciler::posLines(ledger_.attempts(), from, terminalId, to);
  std::vector<ReconLine> fromTerminal;
  bool reachable = false;
  if (terminal) {
    try {
      const SettlementReport report = co_await terminal->settlementReport(from, to, terminalId);
      fromTerminal = CardReconciler::terminalLines(report);
      // Set only after the report has arrived and been converted, so a failure at either step
      // counts as unreachable and not as an empty batch.
      reachable = true;
    } catch (...) {
      reportCaught(u"asking the card terminal for its batch");
    }
  }
  rec.terminalReachable = reachable;
  if (reachable) {
    rec.rows = CardReconciler::match(pos, fromTerminal);
  } else {
    // Nothing can be compared, so every till line is listed as open, in the time order posLines
    // gave.
    for (const ReconLine& line : pos) {
      ReconRow row;
      row.match = ReconMatch::posOnly;
      row.pos = line;
      rec.rows.push_back(std::move(row));
    }
  }
  rec.createdAt = Clock::now();
  co_return rec;
}

QCoro::Task<bool> CardReconciliationStore::save(CardReconciliation reconciliation)
{
  ReconJson stored = ReconJson::object();
  if (const std::optional<QString> text = prefs_.getDataString(kPrefKey)) {
    ReconJson read = ReconJson::parse(text->toStdString(), nullptr, false);
    if (read.is_object()) stored = std::move(read);
  }
  // Keyed by shift, so saving the same shift again replaces its earlier record instead of adding
  // one.
  stored[reconciliation.shiftId.toStdString()] = reconciliation.toJson();
  // Trimming comes after the new record is in, and the loop repeats until the count fits, so a
  // stored document well over the limit is cut down in one save.
  while (stored.size() > kKept) {
    // The oldest "created_at" text goes first (ISO-8601 reads in order).
    auto oldest = stored.end();
    std::string oldestAt;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
      const std::string at = it->is_object() && (*it).contains("created_at") && (*it)["created_at"].is_string()
                                 ? (*it)["created_at"].get<std::string>()
                                 : std::string();
      // A record without a readable creation time has an empty text, which sorts before any time,
      // so it goes first. Among equals the one met first goes.
      if (oldest == stored.end() || at < oldestAt) {
        oldest = it;
        oldestAt = at;
      }
    }
    stored.erase(oldest);
  }
  const QString doc = QString::fromStdString(stored.dump());
  co_return co_await prefs_.putString(kPrefKey, doc);
}

// The terminal in use now is preferred. Otherwise the latest approval in the window names the
// provider, so a shift can still be checked after the terminal setting was removed.
std::shared_ptr<PaymentTerminal> CardReconciliationStore::terminalFor(const QDateTime& from, const QDateTime& to)
{
  if (std::shared_ptr<PaymentTerminal> current = terminals_.current()) return current;
  const std::vector<CardAttemptPtr> attempts = ledger_.attempts();
  for (auto it = attempts.rbegin(); it != attempts.rend(); ++it) {
    const CardAttempt& a = **it;
    if (a.state != CardPaymentState::approved) continue;
    // An approval without a result is placed by its last update.
    const QDateTime at = a.result ? a.result->timestamp : a.updatedAt;
    if (!reconWithin(at, from, to)) continue;
    // The first approval found from the newest end decides; older ones with another provider are
    // not tried.
    return terminals_.forProvider(a.provider);
  }
  return nullptr;
}

}  // namespace vel
