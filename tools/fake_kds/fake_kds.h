#pragma once
// The fake kitchen screen: the peer of the till's LAN link, on 127.0.0.1
// only. It hears the till's beacon (store, branch, till and port), is typed
// the pairing code the till shows, signs its requests with a key of its own
// making (HMAC-SHA256, as the kitchen screens do), fetches tickets page by
// page from the number it holds, and posts statuses. It can also send any
// request, signed or not, or any bytes, for the link's bad-input cases.
// Every request goes on a connection of its own ("Connection: close").
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QUdpSocket;

namespace vtest {

struct FakeKdsAnswer {
  int status = 0;  // 0: the connection closed without an answer
  QByteArray raw;
  nlohmann::ordered_json body;
};

// One request as the screen sends it.
struct FakeKdsRequest {
  QByteArray method = "GET";
  QString target;  // path and query
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  // Signed with the screen's key (or `key`), over the path with its query.
  bool sign = true;
  std::optional<QByteArray> key;
};

class FakeKds : public QObject {
  Q_OBJECT

 public:
  explicit FakeKds(QObject* parent = nullptr);
  ~FakeKds() override;

  // Listens for beacons on 127.0.0.1 at `port` (0: one the system picks).
  bool listen(quint16 port = 0);
  quint16 beaconPort() const;
  bool heardTill() const { return tillPort_ != 0; }
  quint16 tillPort() const { return tillPort_; }
  QString store() const { return store_; }
  std::optional<QString> branch() const { return branch_; }
  QString pos() const { return pos_; }

  // Types the code the till shows; blanks between the digits are ignored.
  void typeCode(const QString& code);
  QString code() const { return code_; }
  // The id the screen names itself by ("x-vlm-device"); empty sends none.
  void setDeviceId(const QString& id) { deviceId_ = id; }
  // The screen's key: HMAC-SHA256 under the code of "store|branch|pos".
  QByteArray key() const;
  static QByteArray deriveKey(const QString& code, const QString& store, const std::optional<QString>& branch,
                              const QString& pos);
  static QString sign(const QByteArray& key, const QString& method, const QString& path, const QString& ts,
                      const QString& body);
  // Milliseconds since the epoch of the screen's clock.
  std::function<qint64()> clock;

  // Each returns the request's number; its answer comes with answered().
  int ping();
  // Tickets after the number the screen holds, and the next page while the
  // till says there is more; a reset starts from the beginning.
  int poll();
  int postStatus(const QString& clientOrderId, const QString& status,
                 const std::optional<nlohmann::ordered_json>& at = std::nullopt);
  int send(const FakeKdsRequest& request);
  int sendBytes(const QByteArray& bytes);
  std::optional<FakeKdsAnswer> answer(int request) const;
  // Every page of the last poll is in.
  bool polling() const { return polling_; }

  // The tickets seen, by client order id, as last served.
  const QHash<QString, nlohmann::ordered_json>& tickets() const { return tickets_; }
  qint64 seq() const { return seq_; }
  int resets() const { return resets_; }

 signals:
  void tillHeard();
  void answered(int request);
  void ticketsChanged();

 private:
  void readBeacons();
  void pageIn(const FakeKdsAnswer& a);

  QUdpSocket* udp_ = nullptr;
  quint16 tillPort_ = 0;
  QString store_;
  std::optional<QString> branch_;
  QString pos_;
  QString code_;
  QString deviceId_ = QStringLiteral("fake-kds");
  qint64 lastTs_ = 0;
  int nextRequest_ = 0;
  QHash<int, FakeKdsAnswer> answers_;
  QHash<QString, nlohmann::ordered_json> tickets_;
  qint64 seq_ = 0;
  int resets_ = 0;
  bool polling_ = false;
  int pollRequest_ = 0;
};

}  // namespace vtest
