#pragma once
// The push-messaging client and the desktop notifications the push service
// shows through. No push service reaches this till: the running till's
// client is the quiet one below, a test's is scripted.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <stdexcept>

#include "features/notifications/domain/push_data.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

enum class PushPermission { notDetermined, denied, authorized, provisional };

// A failure of the push client itself (not of the back end).
struct PushClientError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PushHeadsUp {
  int id = 0;
  QString title;
  QString body;
  QString channel;
  QString payloadJson;
  bool brandVariant = false;  // the "smile-ve" brand's look
};

class PushClient : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~PushClient() override = default;

  virtual QCoro::Task<void> initLocalNotifications() = 0;
  virtual QCoro::Task<PushPermission> permission() = 0;
  virtual QCoro::Task<PushPermission> requestPermission() = 0;
  virtual QCoro::Task<void> setForegroundPresentation(bool on) = 0;
  // The device's push token; none when the platform gives none.
  virtual QCoro::Task<std::optional<QString>> token() = 0;
  virtual QCoro::Task<void> deleteToken() = 0;
  // The message whose notification started the app, once.
  virtual QCoro::Task<std::optional<PushMessage>> initialMessage() = 0;
  virtual void showHeadsUp(const PushHeadsUp& headsUp) = 0;

 signals:
  void tokenRefreshed(const QString& token);
  void messageReceived(const vel::PushMessage& message);
  void messageOpened(const vel::PushMessage& message);
};

// No push service on this platform: permission needs no asking, there is
// no token, nothing arrives and nothing is shown.
class NoPushClient final : public PushClient {
  Q_OBJECT
 public:
  using PushClient::PushClient;
  QCoro::Task<void> initLocalNotifications() override;
  QCoro::Task<PushPermission> permission() override;
  QCoro::Task<PushPermission> requestPermission() override;
  QCoro::Task<void> setForegroundPresentation(bool on) override;
  QCoro::Task<std::optional<QString>> token() override;
  QCoro::Task<void> deleteToken() override;
  QCoro::Task<std::optional<PushMessage>> initialMessage() override;
  void showHeadsUp(const PushHeadsUp&) override {}
};

}  // namespace vel
