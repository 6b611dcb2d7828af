#pragma once
// Whether the branch's kitchen screens are there and reachable (least form:
// the presence value and its kitchen-capability switch).
#include <QtCore/QObject>
#include <functional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

enum class KitchenPresenceState { unknown, none, online, offline };

class KitchenPresenceService : public QObject {
  Q_OBJECT

 public:
  // Asks the back end for the presence; set by the device-setup code. While
  // it is empty a refresh with kitchen screens on keeps the current value.
  using Fetch = std::function<QCoro::Task<KitchenPresenceState>()>;

  explicit KitchenPresenceService(QObject* parent = nullptr) : QObject(parent) {}

  KitchenPresenceState current() const { return current_; }
  void setFetch(Fetch fetch) { fetch_ = std::move(fetch); }

  // The presence after asking: `none` at once, with nothing fetched, while
  // the store's "kds" capability is off; `unknown` when the asking fails.
  QCoro::Task<KitchenPresenceState> refresh();

 signals:
  void presenceChanged();

 private:
  void set(KitchenPresenceState state);

  KitchenPresenceState current_ = KitchenPresenceState::unknown;
  Fetch fetch_;
};

}  // namespace vel
