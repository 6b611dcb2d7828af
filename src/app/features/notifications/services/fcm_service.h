#pragma once
// Push messages on this till: the push client's set-up, the device token
// the back end sends pushes to, the heads-up of a push that arrives while
// the till runs, the deep links of opened notifications and inbox items,
// the user's opt-in and the first-run pre-prompt. One for the process,
// made by the composition root over the platform's push client.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "features/notifications/domain/push_data.h"
#include "features/notifications/services/push_client.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;
class PlatformBranding;

class FcmService : public QObject {
  Q_OBJECT
 public:
  static constexpr int kOwnOrders = 50;
  static constexpr qint64 kPrePromptSnoozeSecs = 259200;

  // The brand decides the look of the heads-up ("smile-ve" has its own).
  FcmService(PushClient& client, CacheHelper& prefs, HttpHelper& http, PlatformBranding& branding,
             QObject* parent = nullptr);

  QCoro::Task<void> init();
  bool isNotificationsEnabled() const;
  QCoro::Task<void> registerTokenWithBackend();
  QCoro::Task<void> setNotificationsEnabled(bool enabled);
  QCoro::Task<bool> isPermissionGranted();
  QCoro::Task<bool> shouldShowPrePrompt();
  QCoro::Task<void> snoozePrePrompt();
  QCoro::Task<bool> requestFromPrePrompt();
  void markOwnOrder(const std::optional<QString>& orderId);
  bool isOwnNewOrder(const PushData& data) const;
  // Read-and-clear slot of the last payload emitted.
  std::optional<PushData> takePendingDeepLink();
  const std::optional<PushData>& pendingDeepLink() const { return pending_; }
  void clearPendingDeepLink() { pending_.reset(); }
  void emitPayload(const PushData& payload);
  // Whether the till is in front: active, or no change of the app's state
  // heard yet. A window behind another program's is not in front, so its
  // in-app events still get a heads-up.
  bool appOnScreen() const;

  static PushData normalizedPayload(const PushData& payload);
  const QStringList& ownOrders() const { return ownOrders_; }

 signals:
  // Both are delivered on a later turn of the event loop.
  void deepLink(const vel::PushData& payload);
  void foregroundMessage(const vel::PushMessage& message);

 private:
  void onForeground(const PushMessage& message);
  void emitDeepLinkOf(const PushMessage& message);
  void publish(const PushData& payload);
  QCoro::Task<void> registerToken(std::optional<QString> token);
  QCoro::Task<std::optional<QString>> fetchToken();

  PushClient& client_;
  CacheHelper& prefs_;
  QPointer<HttpHelper> http_;
  QPointer<PlatformBranding> branding_;
  bool initialized_ = false;
  QStringList ownOrders_;
  std::optional<PushData> pending_;
  std::optional<Qt::ApplicationState> lifecycle_;
};

}  // namespace vel
