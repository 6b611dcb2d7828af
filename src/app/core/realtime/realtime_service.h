#pragma once
// The realtime channel of the branch (least form: the store-settings events
// and printer-settings events its listeners subscribe to; the channel itself arrives with the sync code).
#include <QtCore/QObject>
#include <QtCore/QString>

namespace vel {

struct StoreSettingsEvent {
  QString reason;  // "" when the event carried none
  bool operator==(const StoreSettingsEvent&) const = default;
};

class RealtimeService : public QObject {
  Q_OBJECT
 public:
  static RealtimeService& instance();
  // Hands one "store.settings_changed" event to the listeners.
  void publishStoreSettings(const StoreSettingsEvent& event) { emit storeSettingsEvent(event); }
  // Hands one "printer_settings.updated" event to the listeners.
  void publishPrinterSettingsUpdated() { emit printerSettingsUpdated(); }
  // (Re)joins the channel of the branch now chosen. Until the channel is
  // built this only counts the requests.
  void connectBranch() { ++connectRequests_; }
  int connectRequests() const { return connectRequests_; }

 signals:
  void storeSettingsEvent(const vel::StoreSettingsEvent& event);
  void printerSettingsUpdated();

 private:
  RealtimeService() = default;
  int connectRequests_ = 0;
};

}  // namespace vel
