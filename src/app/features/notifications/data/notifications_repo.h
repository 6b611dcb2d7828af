#pragma once
// The store's notification feed on the back end: page 1 of the feed, the
// quiet unread count, marking read, the user's notification preferences.
// Every call carries the session token.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/network/http_types.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

// A request that failed; the transport's error when there was one.
struct NotificationsRequestError : std::runtime_error {
  explicit NotificationsRequestError(std::optional<TransportError> e, const char* what = "notifications request failed")
      : std::runtime_error(what), error(std::move(e)) {}
  std::optional<TransportError> error;
};

class NotificationsRepo {
 public:
  NotificationsRepo(HttpHelper& http, CacheHelper& prefs);
  virtual ~NotificationsRepo() = default;

  // The feed's items, as the back end lists them: objects, each of which
  // may still hold a field of the wrong kind.
  virtual QCoro::Task<nlohmann::ordered_json> fetchList();
  virtual QCoro::Task<qint64> quietUnreadCount();
  virtual QCoro::Task<void> markRead(QString id);
  virtual QCoro::Task<void> markAllRead();
  // The user's choice per event and channel: the answer's "preferences"
  // object, else the answer without its event lists.
  QCoro::Task<nlohmann::ordered_json> fetchPreferences();
  // The whole map, sent back as it stands.
  QCoro::Task<void> updatePreferences(nlohmann::ordered_json preferences);
  bool hasSession() const;
  static qint64 unreadCountOf(const nlohmann::ordered_json& body);

 private:
  QString token() const;
  QPointer<HttpHelper> http_;
  CacheHelper& prefs_;
};

}  // namespace vel
