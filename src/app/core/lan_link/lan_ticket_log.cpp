/*
 * Keeps the kitchen tickets and the unreported status changes in memory and writes them to two
 * preferences after a change. add, setStatus and attachServerId first load the stored state, then
 * give the touched ticket a number above all earlier ones and save; since reads by that number,
 * which is how a changed ticket reaches a screen again. Each ticket's JSON text is cached by
 * client order id, so code that changes or removes a ticket must also drop its cached text, or the
 * old text would be saved.
 */
#include "core/lan_link/lan_ticket_log.h"

#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"

namespace vel {

namespace {

using LanJson = nlohmann::ordered_json;

// A scalar as text (a number as it is written); none for null, a list or an
// object.
std::optional<QString> lanText(const LanJson& obj, const char* key)
{
  // A number 12 reads as "12" and a true as "true", so an id written as a number is still
  // accepted.
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null() || it->is_object() || it->is_array()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

LanJson lanOptional(const std::optional<QString>& v)
{
  return v ? LanJson(v->toStdString()) : LanJson();
}

QDateTime lanTimeOrNow(const LanJson& obj, const char* key)
{
  const auto text = lanText(obj, key);
  if (text) {
    // A stored ticket with an unreadable "updated_at" therefore counts as just changed, and prune
    // keeps it for another day.
    if (auto t = lanParseTime(*text)) return *t;
  }
  return Clock::now();
}

std::optional<LanJson> lanParsed(const std::optional<QString>& text)
{
  if (!text || text->isEmpty()) return std::nullopt;
  // With exceptions turned off, broken JSON comes back as a discarded value, which is turned into
  // none below.
  LanJson doc = LanJson::parse(text->toStdString(), nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

}  // namespace

QString lanTime(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

std::optional<QDateTime> lanParseTime(const QString& text)
{
  // A text without a zone is read as local time; lanTime writes UTC, so its own output reads back
  // as the same instant.
  const QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  return t;
}

LanJson LanTicket::toWire() const
{
  LanJson j;
  j["seq"] = seq;
  j["client_order_id"] = clientOrderId.toStdString();
  j["number"] = number.toStdString();
  j["type"] = type.toStdString();
  j["table"] = lanOptional(table);
  // The table id and names are left out when absent, while "table" and "server_order_id" are
  // written as null.
  if (tableId) j["table_id"] = tableId->toStdString();
  if (tableNameAr) j["table_name_ar"] = tableNameAr->toStdString();
  if (tableNameEn) j["table_name_en"] = tableNameEn->toStdString();
  j["server_order_id"] = lanOptional(serverOrderId);
  j["lines"] = lines.is_array() ? lines : LanJson::array();
  if (!note.isEmpty()) j["note"] = note.toStdString();
  j["created_at"] = lanTime(createdAt).toStdString();
  j["status"] = status.toStdString();
  j["updated_at"] = lanTime(updatedAt).toStdString();
  if (addon) j["addon"] = true;
  j["offline"] = offline;
  return j;
}

std::optional<LanTicket> LanTicket::fromJson(const LanJson& value)
{
  if (!value.is_object()) return std::nullopt;
  const auto client = lanText(value, "client_order_id");
  if (!client || client->isEmpty()) return std::nullopt;
  const auto seq = value.find("seq");
  // A number with a fraction part, even 5.0, is not an integer in JSON terms here and costs the
  // whole ticket.
  if (seq == value.end() || !seq->is_number_integer()) return std::nullopt;
  LanTicket t;
  t.seq = seq->get<qint64>();
  t.clientOrderId = *client;
  t.number = lanText(value, "number").value_or(QString());
  t.type = lanText(value, "type").value_or(QString());
  t.table = lanText(value, "table");
  t.serverOrderId = lanText(value, "server_order_id");
  t.tableId = lanText(value, "table_id");
  t.tableNameAr = lanText(value, "table_name_ar");
  t.tableNameEn = lanText(value, "table_name_en");
  if (const auto lines = value.find("lines"); lines != value.end() && lines->is_array()) {
    for (const LanJson& line : *lines)
      if (line.is_object()) t.lines.push_back(line);
  }
  t.note = lanText(value, "note").value_or(QString());
  t.createdAt = lanTimeOrNow(value, "created_at");
  t.updatedAt = lanTimeOrNow(value, "updated_at");
  t.status = lanText(value, "status").value_or(QStringLiteral("placed"));
  // Only a JSON true counts; 1, "true", null or a missing member all read as false.
  t.addon = value.value("addon", LanJson()) == true;
  t.offline = value.value("offline", LanJson()) == true;
  return t;
}

LanJson LanStatusChange::toJson() const
{
  LanJson j;
  j["client_order_id"] = clientOrderId.toStdString();
  j["status"] = status.toStdString();
  j["at"] = lanTime(at).toStdString();
  return j;
}

std::optional<LanStatusChange> LanStatusChange::fromJson(const LanJson& value)
{
  if (!value.is_object()) return std::nullopt;
  const auto client = value.find("client_order_id");
  const auto status = value.find("status");
  if (client == value.end() || !client->is_string() || client->get<std::string>().empty()) return std::nullopt;
  if (status == value.end() || !status->is_string() || status->get<std::string>().empty()) return std::nullopt;
  // The time is turned to local for use in memory; toJson turns it back to UTC, so the instant is
  // kept.
  return LanStatusChange{QString::fromStdString(client->get<std::string>()),
                         QString::fromStdString(status->get<std::string>()),
                         lanTimeOrNow(value, "at").toLocalTime()};
}

void LanTicketLog::load()
{
  if (loaded_) return;
  // Each preference on its own: a damaged outbox must not cost the tickets
  // still on the kitchen's screens, nor damaged tickets the statuses the
  // back end has not heard of yet.
  try {
    if (const auto doc = lanParsed(prefs_.getDataString(kTicketsKey)); doc && doc->is_object()) {
      const auto seq = doc->find("seq");
      seq_ = seq != doc->end() && seq->is_number_integer() ? seq->get<qint64>() : 0;
      store_ = lanText(*doc, "store");
      branch_ = lanText(*doc, "branch");
      if (const auto list = doc->find("tickets"); list != doc->end() && list->is_array()) {
        for (const LanJson& item : *list)
          if (auto t = LanTicket::fromJson(item)) tickets_.push_back(std::move(*t));
      }
    }
  } catch (...) {
    // Drops the tickets read so far, while a number, store and branch already read stay in place.
    tickets_.clear();
  }
  try {
    if (const auto doc = lanParsed(prefs_.getDataString(kOutboxKey)); doc && doc->is_array()) {
      for (const LanJson& item : *doc)
        if (auto c = LanStatusChange::fromJson(item)) outbox_.push_back(std::move(*c));
    }
  } catch (...) {
    outbox_.clear();
  }
  // The next number must lie above every ticket's: with a stored 7 and a ticket numbered 9,
  // counting goes on from 9 and the next change gets 10.
  for (const LanTicket& t : tickets_) seq_ = std::max(seq_, t.seq);
  // Set even when a preference could not be read, so it is not tried again and the next save
  // replaces it.
  loaded_ = true;
}

void LanTicketLog::add(const std::function<LanTicket(qint64 seq)>& build)
{
  load();
  // `build` must put the number it is given into the ticket, because `seq_` is taken from the
  // ticket afterwards.
  LanTicket ticket = build(seq_ + 1);
  const bool known = std::any_of(tickets_.cbegin(), tickets_.cend(),
                                 [&](const LanTicket& t) { return t.clientOrderId == ticket.clientOrderId; });
  if (known) return;
  seq_ = ticket.seq;
  tickets_.push_back(std::move(ticket));
  prune();
  saveTickets();
}

void LanTicketLog::prune()
{
  // Age is counted from the last change, not from creation, so a status change or a new server id
  // gives a ticket another day.
  const QDateTime cutoff = Clock::now().addSecs(-kKeepSecs);
  tickets_.removeIf([&](const LanTicket& t) {
    if (t.updatedAt >= cutoff) return false;
    wireTexts_.remove(t.clientOrderId);
    return true;
  });
  if (tickets_.size() > kMaxTickets) {
    // Changed tickets keep their place in the list but take higher numbers, so it is sorted before
    // cutting. Of 303 tickets, the three with the lowest numbers go.
    std::stable_sort(tickets_.begin(), tickets_.end(), [](const LanTicket& a, const LanTicket& b) { return a.seq < b.seq; });
    for (qsizetype i = 0; i < tickets_.size() - kMaxTickets; ++i) wireTexts_.remove(tickets_.at(i).clientOrderId);
    tickets_.remove(0, tickets_.size() - kMaxTickets);
  }
}

// The returned reference points into the cache and holds only until the cache changes, so use or
// copy it at once.
const std::string& LanTicketLog::wireText(const LanTicket& ticket)
{
  auto it = wireTexts_.find(ticket.clientOrderId);
  if (it == wireTexts_.end()) it = wireTexts_.insert(ticket.clientOrderId, ticket.toWire().dump());
  return *it;
}

// Reads only what is in memory and does not load, so before load it finds nothing. With 250
// tickets above `n` the first 100 are returned, and asking again with the last number received
// gives the next 100.
QList<LanTicket> LanTicketLog::since(qint64 n) const
{
  QList<LanTicket> out;
  for (const LanTicket& t : tickets_)
    if (t.seq > n) out.push_back(t);
  std::stable_sort(out.begin(), out.end(), [](const LanTicket& a, const LanTicket& b) { return a.seq < b.seq; });
  if (out.size() > kPageSize) out.resize(kPageSize);
  return out;
}

std::optional<bool> LanTicketLog::setStatus(const QString& clientOrderId, const QString& status, const QDateTime& at)
{
  load();
  const auto it = std::find_if(tickets_.begin(), tickets_.end(),
                               [&](const LanTicket& t) { return t.clientOrderId == clientOrderId; });
  if (it == tickets_.end()) return false;
  if (it->status == status) return std::nullopt;
  // The cached text holds the old number and status; it must go before saveTickets runs.
  wireTexts_.remove(it->clientOrderId);
  it->seq = ++seq_;
  it->status = status;
  it->updatedAt = at;
  LanStatusChange change{clientOrderId, status, at};
  // One entry is kept per order and status, placed at its latest report. Reports A, B, A for one
  // order leave B, then A.
  outbox_.removeIf([&](const LanStatusChange& c) { return c.key() == change.key(); });
  outbox_.push_back(std::move(change));
  // Beyond 500 entries the oldest are given up, whether or not they were reported.
  if (outbox_.size() > kMaxOutbox) outbox_.remove(0, outbox_.size() - kMaxOutbox);
  saveTickets();
  saveOutbox();
  return true;
}

void LanTicketLog::attachServerId(const QString& clientOrderId, const QString& serverOrderId)
{
  load();
  const auto it = std::find_if(tickets_.begin(), tickets_.end(),
                               [&](const LanTicket& t) { return t.clientOrderId == clientOrderId; });
  // An id the ticket already has changes nothing, so screens are not sent the ticket again.
  if (it == tickets_.end() || it->serverOrderId == serverOrderId) return;
  wireTexts_.remove(it->clientOrderId);
  it->seq = ++seq_;
  it->serverOrderId = serverOrderId;
  it->updatedAt = Clock::now();
  saveTickets();
}

std::optional<LanTicket> LanTicketLog::byClientId(const QString& clientOrderId) const
{
  for (const LanTicket& t : tickets_)
    if (t.clientOrderId == clientOrderId) return t;
  return std::nullopt;
}

void LanTicketLog::bindScope(const QString& store, const std::optional<QString>& branch)
{
  load();
  if (store_ == store && branch_ == branch) return;
  // Taken before `store_` is overwritten, as it tells a first binding from a move to another
  // scope.
  const bool hadScope = store_.has_value();
  store_ = store;
  branch_ = branch;
  if (hadScope) {
    // `seq_` is left alone: a screen that holds number 40 would not be given new tickets numbered
    // from 1.
    tickets_.clear();
    wireTexts_.clear();
    outbox_.clear();
  }
  saveTickets();
  saveOutbox();
}

void LanTicketLog::removeFromOutbox(const LanStatusChange& change)
{
  const QString key = change.key();
  // Matches by order and status and ignores the time; nothing is written when no entry matches.
  if (outbox_.removeIf([&](const LanStatusChange& c) { return c.key() == key; }) == 0) return;
  saveOutbox();
}

// An exception while saving is swallowed, so the callers finish normally and the change stays in
// memory.
void LanTicketLog::saveTickets()
{
  try {
    // The document {"seq","store","branch","tickets"} as its JSON text, the
    // tickets' texts as they were made at their last change.
    std::string text = "{\"seq\":" + std::to_string(seq_) + ",\"store\":" + lanOptional(store_).dump() +
                       ",\"branch\":" + lanOptional(branch_).dump() + ",\"tickets\":[";
    for (qsizetype i = 0; i < tickets_.size(); ++i) {
      if (i > 0) text += ',';
      text += wireText(tickets_.at(i));
    }
    text += "]}";
    // The store writes in order and the memory is what counts meanwhile; a
    // failed write is not retried, the next change writes the whole log.
    (void)prefs_.putString(kTicketsKey, QString::fromStdString(text));
  } catch (...) {
  }
}

void LanTicketLog::saveOutbox()
{
  try {
    // An empty outbox is stored as no preference at all, which load reads as an empty list.
    if (outbox_.isEmpty()) {
      (void)prefs_.removeData(kOutboxKey);
      return;
    }
    LanJson list = LanJson::array();
    for (const LanStatusChange& c : outbox_) list.push_back(c.toJson());
    (void)prefs_.putString(kOutboxKey, QString::fromStdString(list.dump()));
  } catch (...) {
  }
}

}  // namespace vel
