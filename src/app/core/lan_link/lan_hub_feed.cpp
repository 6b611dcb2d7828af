// What the hub puts into the ticket log for the kitchen screens (a ticket
// per placed or offline sale, an add-on ticket per fire), the back-end id an
// offline sale learns once uploaded, and the statuses the screens reported
// sent on to the back end.
#include "core/lan_link/lan_hub.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/kitchen_send/kitchen_send.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using LanFeedJson = nlohmann::ordered_json;

std::optional<QString> lanFeedTrimmed(const std::optional<QString>& v)
{
  if (!v) return std::nullopt;
  QString t = v->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

// A member as text, trimmed (a number as it is written); none when missing,
// null, a list, an object or blank.
std::optional<QString> lanFeedText(const LanFeedJson& obj, const char* key)
{
  if (!obj.is_object()) return std::nullopt;
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_object() || it->is_array()) return std::nullopt;
  return lanFeedTrimmed(coerceString(*it));
}

LanFeedJson lanFeedPlacedLine(const LanPlacedLine& l)
{
  LanFeedJson line;
  line["name"] = l.name.toStdString();
  line["qty"] = l.quantity;
  LanFeedJson mods = LanFeedJson::array();
  for (const QString& m : l.addonLabels) mods.push_back(m.toStdString());
  line["modifiers"] = std::move(mods);
  line["note"] = l.note.trimmed().toStdString();
  if (l.weight) line["weight"] = l.weight->toJson();
  if (l.weightUnit && !l.weightUnit->isEmpty()) line["weight_unit"] = l.weightUnit->toStdString();
  if (l.variantSize && !l.variantSize->isEmpty()) line["size"] = l.variantSize->toStdString();
  return line;
}

LanFeedJson lanFeedFiredLine(const LanFeedJson& item)
{
  LanFeedJson line;
  const auto product = item.find("product");
  std::optional<QString> name = product != item.end() ? lanFeedText(*product, "name") : std::nullopt;
  if (!name) name = lanFeedText(item, "line_label_ar");
  line["name"] = name.value_or(QString()).toStdString();
  const auto qty = item.find("quantity");
  line["qty"] = qty != item.end() ? coerceInt(*qty).value_or(1) : 1;
  LanFeedJson mods = LanFeedJson::array();
  if (const auto options = item.find("options"); options != item.end()) {
    for (const LanFeedJson& o : coerceMapList(*options)) {
      std::optional<QString> label = lanFeedText(o, "name");
      if (!label) label = lanFeedText(o, "name_ar");
      if (!label) label = lanFeedText(o, "option_name");
      if (label) mods.push_back(label->toStdString());
    }
  }
  line["modifiers"] = std::move(mods);
  line["note"] = lanFeedText(item, "note").value_or(QString()).toStdString();
  if (const auto weight = item.find("weight"); weight != item.end() && (weight->is_number() || weight->is_string()))
    line["weight"] = *weight;
  return line;
}

}  // namespace

void LanHub::recordPlaced(const LanPlacedOrder& draft, const std::optional<KitchenFirePlan>& plan, bool offline,
                          const std::optional<QString>& orderId, const std::optional<QString>& orderNo)
{
  try {
    if (!state_.enabled || !active_ || !ports_.kitchenOn()) return;
    if (draft.heldForApproval || draft.status == u"completed" || draft.status == u"canceled") return;
    // Held for the kitchen as a whole until the upload places it.
    if (offline && plan && plan->anyFreshUnticked()) return;
    const QString clientId = draft.clientOrderId.trimmed();
    if (clientId.isEmpty()) return;
    const bool manual = kitchen_.isManual();
    LanFeedJson lines = LanFeedJson::array();
    std::size_t fresh = 0;
    for (const LanPlacedLine& l : draft.lines) {
      if (l.ref.isServerLine) continue;
      if (kitchen_.stateOf(l.ref) == KitchenLineState::counter) continue;
      // The plan holds the ticks of the cart's own lines, one entry per new
      // line in cart order; the placed draft's lines are copies without them.
      const std::size_t index = fresh++;
      if (manual) {
        const bool ticked = plan && index < plan->freshEntries.size() ? plan->freshEntries[index].ticked
                                                                     : kitchen_.isTicked(l.ref);
        if (!ticked) continue;
      }
      lines.push_back(lanFeedPlacedLine(l));
    }
    if (lines.empty()) return;
    QString number = lanFeedTrimmed(draft.badger).value_or(clientId.left(8));
    if (const auto given = lanFeedTrimmed(orderNo)) number = *given;
    const std::optional<QString> tableId = lanFeedTrimmed(draft.tableId);
    const std::optional<LanTableNames> names = tableId ? tableNames(*tableId) : std::nullopt;
    std::optional<QString> serverId = lanFeedTrimmed(orderId);
    if (!serverId && draft.continuing) serverId = lanFeedTrimmed(draft.serverOrderId);
    const QDateTime now = Clock::now();
    log_.add([&](qint64 seq) {
      LanTicket t;
      t.seq = seq;
      t.clientOrderId = clientId;
      t.number = number;
      t.type = draft.orderType;
      if (names) t.table = !names->nameAr.isEmpty() ? names->nameAr : names->nameEn;
      t.tableId = tableId;
      if (names) {
        t.tableNameAr = names->nameAr;
        t.tableNameEn = names->nameEn;
      }
      t.lines = lines;
      t.note = draft.notes.value_or(QString()).trimmed();
      t.createdAt = now;
      t.updatedAt = now;
      t.addon = draft.continuing;
      t.serverOrderId = serverId;
      t.offline = offline;
      return t;
    });
  } catch (...) {
    // A ticket that cannot be made is not made; the sale is not the kitchen's.
  }
}

void LanHub::recordFired(const QString& orderId, const QStringList& firedItemIds,
                         const std::optional<nlohmann::ordered_json>& order, const QString& key)
{
  try {
    if (!state_.enabled || !active_ || !ports_.kitchenOn()) return;
    if (!order || !order->is_object() || firedItemIds.isEmpty() || key.trimmed().isEmpty()) return;
    const LanFeedJson& o = *order;
    LanFeedJson lines = LanFeedJson::array();
    if (const auto items = o.find("items"); items != o.end()) {
      for (const LanFeedJson& item : coerceMapList(*items)) {
        const auto id = item.find("id");
        if (id == item.end()) continue;
        const std::optional<QString> text = coerceString(*id);
        const std::optional<qint64> whole = coerceInt(*id);
        const bool fired = (text && firedItemIds.contains(*text)) ||
                           (whole && firedItemIds.contains(QString::number(*whole)));
        if (fired) lines.push_back(lanFeedFiredLine(item));
      }
    }
    if (lines.empty()) return;
    QString number = lanFeedText(o, "order_number_display").value_or(QString());
    if (number.isEmpty()) number = lanFeedText(o, "order_number").value_or(QString());
    if (number.isEmpty()) number = lanFeedText(o, "badger_number").value_or(QString());
    const std::optional<QString> tableId = lanFeedText(o, "table_qr_code");
    const std::optional<LanTableNames> names = tableId ? tableNames(*tableId) : std::nullopt;
    std::optional<QString> ownTable;
    if (const auto table = o.find("table"); table != o.end() && table->is_object()) {
      ownTable = lanFeedText(*table, "name");
      if (!ownTable) ownTable = lanFeedText(*table, "name_ar");
      if (!ownTable) ownTable = lanFeedText(*table, "name_en");
    }
    const QString clientId = QStringLiteral("fire:") + key.trimmed();
    const QString type = lanFeedText(o, "order_type").value_or(QString());
    const QDateTime now = Clock::now();
    log_.add([&](qint64 seq) {
      LanTicket t;
      t.seq = seq;
      t.clientOrderId = clientId;
      t.number = number;
      t.type = type;
      t.table = ownTable ? ownTable : names ? std::optional<QString>(names->nameAr) : std::nullopt;
      t.tableId = tableId;
      t.tableNameAr = names ? std::optional<QString>(names->nameAr) : ownTable;
      if (names) t.tableNameEn = names->nameEn;
      t.lines = lines;
      t.createdAt = now;
      t.updatedAt = now;
      t.addon = true;
      t.serverOrderId = orderId.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(orderId.trimmed());
      t.offline = false;
      return t;
    });
  } catch (...) {
    // As for a placed sale: no ticket, nothing said.
  }
}

void LanHub::noteSynced(const QString& clientOrderId, const QString& serverOrderId)
{
  const QString client = clientOrderId.trimmed();
  const QString server = serverOrderId.trimmed();
  if (client.isEmpty() || server.isEmpty()) return;
  if (syncedIds_.size() >= kMaxSyncedIds) syncedIds_.clear();
  syncedIds_.insert(client, server);
  try {
    log_.attachServerId(client, server);
  } catch (...) {
    return;
  }
  flushOutbox();
}

std::optional<QString> LanHub::serverOrderId(const QString& clientOrderId) const
{
  const auto it = syncedIds_.constFind(clientOrderId.trimmed());
  if (it == syncedIds_.cend()) return std::nullopt;
  return *it;
}

void LanHub::flushOutbox()
{
  if (!active_) return;
  // A status posted while a flush runs is sent by one more run of it, not
  // left for the next trigger, which may be a long way off.
  if (flushing_) {
    flushAgain_ = true;
    return;
  }
  runFlush();
}

QCoro::Task<void> LanHub::runFlush()
{
  flushing_ = true;
  const QPointer<LanHub> self(this);
  do {
    flushAgain_ = false;
    try {
      log_.load();
      const QList<LanStatusChange> entries = log_.outbox();
      for (const LanStatusChange& entry : entries) {
        const std::optional<LanTicket> ticket = log_.byClientId(entry.clientOrderId);
        if (!ticket) {
          log_.removeFromOutbox(entry);
          continue;
        }
        const QString serverId = ticket->serverOrderId.value_or(QString()).trimmed();
        // An offline sale's status waits for its upload.
        if (serverId.isEmpty()) continue;
        LanStatusPost sent;
        try {
          sent = co_await ports_.postStatus(serverId, entry.status);
        } catch (...) {
          sent = LanStatusPost{};
        }
        if (!self) co_return;
        const bool refused = sent.httpStatus && *sent.httpStatus < 500 && *sent.httpStatus != 401 && *sent.httpStatus != 429;
        if (sent.ok || refused) {
          log_.removeFromOutbox(entry);
          continue;
        }
        // Possibly passing (no answer, signed out, too many, the back end's
        // own trouble): this one and the rest wait for the next trigger.
        break;
      }
    } catch (...) {
      // What was sent stays sent; the rest waits.
    }
  } while (self && flushAgain_ && active_);
  if (self) flushing_ = false;
}

}  // namespace vel
