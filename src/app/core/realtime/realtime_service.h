#pragma once
// The realtime channel of the branch (least form: the events its listeners
// subscribe to and the connect and disconnect requests; the socket itself
// arrives with the sync code, which publishes what the channel delivers).
// The composition root makes the till's one and hands it to every listener.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <vector>

namespace vel {

struct StoreSettingsEvent {
  QString reason;  // "" when the event carried none
  bool operator==(const StoreSettingsEvent&) const = default;
};

// One "order.changed" event of the branch, with the members the till reads;
// a member the event did not carry is an empty text.
struct OrderChangedEvent {
  QString type;
  QString orderId;
  QString status;
  QString paymentStatus;
  QString deliveryUuid;
  QString deliveryStatus;
  QString driverName;
  QString driverPhone;
  QString pickupCode;
  QString itemId;
  QString itemStatus;
  QString version;  // "v"
  QString updatedAt;
  bool operator==(const OrderChangedEvent&) const = default;

  // Read leniently from the event's data: numbers become their text, other
  // kinds count as absent.
  static OrderChangedEvent fromJson(const nlohmann::ordered_json& data);
};

// One "product.availability_changed" event: its availability records.
struct InventoryEvent {
  QString type = QStringLiteral("product.availability_changed");
  std::vector<nlohmann::ordered_json> products;
  bool operator==(const InventoryEvent&) const = default;
};

class RealtimeService : public QObject {
  Q_OBJECT
 public:
  explicit RealtimeService(QObject* parent = nullptr) : QObject(parent) {}
  // Hands one "store.settings_changed" event to the listeners.
  void publishStoreSettings(const StoreSettingsEvent& event) { emit storeSettingsEvent(event); }
  // Hands one "printer_settings.updated" event to the listeners.
  void publishPrinterSettingsUpdated() { emit printerSettingsUpdated(); }
  void publishOrderEvent(const OrderChangedEvent& event) { emit orderEvent(event); }
  void publishInventoryEvent(const InventoryEvent& event) { emit inventoryEvent(event); }
  // Hands one "printer.test_requested" event to the listeners; a payload
  // that is not a JSON object is dropped.
  void publishPrinterTestRequest(const nlohmann::ordered_json& payload) {
    if (payload.is_object()) emit printerTestRequested(payload);
  }
  // (Re)joins the channel of the branch now chosen. Until the channel is
  // built this only counts the requests.
  void connectBranch() { ++connectRequests_; }
  int connectRequests() const { return connectRequests_; }
  // Asked while the main screen is shown and the till in the foreground;
  // nothing when already asked. The link is up only once the socket says so
  // (setConnected), never on the request alone.
  void connectChannel();
  void disconnectChannel();
  bool isWanted() const { return wanted_; }
  bool isConnected() const { return connected_; }
  void setConnected(bool connected);

 signals:
  void storeSettingsEvent(const vel::StoreSettingsEvent& event);
  void printerSettingsUpdated();
  void orderEvent(const vel::OrderChangedEvent& event);
  void inventoryEvent(const vel::InventoryEvent& event);
  void printerTestRequested(const nlohmann::ordered_json& payload);
  void connectedChanged();

 private:
  int connectRequests_ = 0;
  bool wanted_ = false;
  bool connected_ = false;
};

}  // namespace vel
