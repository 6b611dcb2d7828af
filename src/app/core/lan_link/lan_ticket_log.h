#pragma once
// The kitchen tickets the till serves to kitchen screens on the shop's
// network, each stamped with the log's next number whenever it is added or
// changed, so that a screen asks only for what changed after the number it
// holds; and the outbox of the statuses the screens reported, kept until the
// back end has them. The ticket JSON is at once the stored form and the wire
// form. Both lists survive restarts, each in a preference of its own: a
// damaged one does not cost the other.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <QtCore/QHash>

#include <functional>
#include <optional>
#include <string>

namespace vel {

class CacheHelper;

struct LanTicket {
  qint64 seq = 0;
  QString clientOrderId;
  QString number;
  QString type;
  std::optional<QString> table;
  std::optional<QString> tableId;
  std::optional<QString> tableNameAr;
  std::optional<QString> tableNameEn;
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  QString note;
  QDateTime createdAt;
  QString status = QStringLiteral("placed");
  QDateTime updatedAt;
  bool addon = false;
  std::optional<QString> serverOrderId;
  bool offline = false;

  nlohmann::ordered_json toWire() const;
  nlohmann::ordered_json toJson() const { return toWire(); }
  // None unless an object with a non-empty "client_order_id" and an integer
  // "seq"; odd fields read as their defaults, unreadable times as now.
  static std::optional<LanTicket> fromJson(const nlohmann::ordered_json& value);
};

struct LanStatusChange {
  QString clientOrderId;
  QString status;
  QDateTime at;

  QString key() const { return clientOrderId + u'|' + status; }
  nlohmann::ordered_json toJson() const;
  // None unless an object whose "client_order_id" and "status" are
  // non-empty texts.
  static std::optional<LanStatusChange> fromJson(const nlohmann::ordered_json& value);
};

// Times on the link: ISO-8601 in UTC, milliseconds, a trailing "Z".
QString lanTime(const QDateTime& t);
// Any ISO-8601 time; none when the text is not one.
std::optional<QDateTime> lanParseTime(const QString& text);

class LanTicketLog {
 public:
  static inline const QString kTicketsKey = QStringLiteral("lan_link_tickets_v1");
  static inline const QString kOutboxKey = QStringLiteral("lan_link_status_outbox_v1");
  static constexpr int kMaxTickets = 300;
  static constexpr int kMaxOutbox = 500;
  static constexpr int kPageSize = 100;
  static constexpr qint64 kKeepSecs = 86'400;

  // Reads and writes its two preferences in `prefs`, which outlives it.
  explicit LanTicketLog(CacheHelper& prefs) : prefs_(prefs) {}

  // Reads both preferences, once; later calls do nothing. The operations
  // that change the log load first.
  void load();
  bool loaded() const { return loaded_; }
  // `build` gets the next number and makes the ticket; it is kept unless a
  // ticket of the same client order id is there (the number is then not
  // used). Tickets unchanged for a day, and all but the newest 300, go.
  void add(const std::function<LanTicket(qint64 seq)>& build);
  // Up to 100 tickets numbered above `n`, lowest first.
  QList<LanTicket> since(qint64 n) const;
  // True when the ticket changed (it takes a new number, the change enters
  // the outbox), none when it already had that status, false when there is
  // no such ticket.
  std::optional<bool> setStatus(const QString& clientOrderId, const QString& status, const QDateTime& at);
  void attachServerId(const QString& clientOrderId, const QString& serverOrderId);
  std::optional<LanTicket> byClientId(const QString& clientOrderId) const;
  // Ties the log to a store and branch: another scope than the stored one
  // empties the tickets and the outbox (the numbering goes on); the first
  // binding keeps what is there.
  void bindScope(const QString& store, const std::optional<QString>& branch);
  QList<LanStatusChange> outbox() const { return outbox_; }
  void removeFromOutbox(const LanStatusChange& change);
  qint64 seq() const { return seq_; }
  std::optional<QString> store() const { return store_; }
  std::optional<QString> branch() const { return branch_; }

 private:
  void prune();
  void saveTickets();
  void saveOutbox();
  // A ticket's wire JSON as text, made once per change of the ticket: a
  // full log is written whole at every change, and a ticket's text would
  // otherwise be made again 300 times for one new ticket.
  const std::string& wireText(const LanTicket& ticket);

  CacheHelper& prefs_;
  bool loaded_ = false;
  qint64 seq_ = 0;
  std::optional<QString> store_;
  std::optional<QString> branch_;
  QList<LanTicket> tickets_;
  QList<LanStatusChange> outbox_;
  QHash<QString, std::string> wireTexts_;
};

}  // namespace vel
