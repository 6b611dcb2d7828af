#pragma once
// The notification preferences page while it is shown: each event the back
// end lists, in its order, switched on or off for the in-app inbox and for
// push messages. Every switch sends the whole map at once; a save the back
// end refuses puts that switch back to the value it last took, with a
// notice. The page makes one and gives it the till's side.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "core/state/list_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class NotificationsRepo;

// What the page asks of the till: the notifications' requests.
class NotificationPreferencesPorts : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using QObject::QObject;
  virtual NotificationsRepo& repo() = 0;
};

struct NotificationPreferenceRow {
  QString key;
  QString title;
  bool on = true;
  bool operator==(const NotificationPreferenceRow&) const = default;
};

// An event key as the page titles it: its translation when there is one,
// else its words (split at ".", "_" and "-") each with a capital first.
QString humanizeNotificationKey(const QString& key);
// Whether the event's channel is on: "in_app", or "fcm" with "push" read
// when "fcm" is absent. A flag that is missing, or no JSON boolean, counts
// as absent; an event that is no object is on.
bool notificationChannelOn(const nlohmann::ordered_json& event, bool push);

class NotificationPreferencesModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::NotificationPreferencesPorts* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* inApp READ inApp CONSTANT)
  Q_PROPERTY(QAbstractListModel* push READ push CONSTANT)

 public:
  explicit NotificationPreferencesModel(QObject* parent = nullptr);
  ~NotificationPreferencesModel() override;

  NotificationPreferencesPorts* till() const { return till_; }
  // The first till loads the map.
  void setTill(NotificationPreferencesPorts* till);
  bool loading() const { return loading_; }
  QAbstractListModel* inApp() const { return inApp_.get(); }
  QAbstractListModel* push() const { return push_.get(); }
  const nlohmann::ordered_json& preferences() const { return shown_; }

  // A switch of the in-app (false) or push (true) section.
  Q_INVOKABLE void setOn(bool push, const QString& key, bool on);

 signals:
  void tillChanged();
  void changed();

 private:
  QCoro::Task<void> load();
  QCoro::Task<void> save(nlohmann::ordered_json sent, std::string key, const char* channel);
  void rebuild();

  QPointer<NotificationPreferencesPorts> till_;
  bool started_ = false;
  bool loading_ = true;
  // What the page shows, and the map the back end took last.
  nlohmann::ordered_json shown_ = nlohmann::ordered_json::object();
  nlohmann::ordered_json taken_ = nlohmann::ordered_json::object();
  std::unique_ptr<ListModel<NotificationPreferenceRow>> inApp_;
  std::unique_ptr<ListModel<NotificationPreferenceRow>> push_;
};

}  // namespace vel
