#pragma once
// The pairing dialog's rules: what may be typed, how the typed text becomes
// the 6-digit code, the pairing request and the message for each failure.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/env/app_info.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct TransportError;

class PairDeviceModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  // The till's helper the pairing goes through (the view gives HttpHelper);
  // without one a pairing fails as with no connection and nothing is sent.
  Q_PROPERTY(vel::HttpHelper* http READ http WRITE setHttp NOTIFY httpChanged)
  // The till's store the device id is read from (the view gives Prefs);
  // without one a pairing fails as with no connection and nothing is sent.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)

 public:
  static constexpr int kMaxTyped = 24;

  // The version it sends is the built-in package information's, as the
  // till's; a test gives its own.
  explicit PairDeviceModel(QObject* parent = nullptr);
  explicit PairDeviceModel(AppInfo appInfo, QObject* parent = nullptr);

  // What the field keeps of a typed text: ASCII, Arabic-Indic and Extended
  // Arabic-Indic digits, a to z, ":" and "-", at most 24 of them.
  Q_INVOKABLE static QString filterTyped(const QString& text);
  // The digits only, each Arabic-Indic digit as its ASCII digit; the last 6
  // when there are more.
  static QString normalize(const QString& text);
  // The message key (or the server's own message) for a failed pairing.
  static QString messageFor(const TransportError& error);
  // The request body, keys in the order the back end logs them; the device
  // id is the one in `prefs`.
  static QCoro::Task<nlohmann::ordered_json> body(CacheHelper& prefs, QString code, AppInfo appInfo);

  QString code() const { return code_; }
  // Keeps only what filterTyped keeps.
  void setCode(const QString& v);
  bool busy() const { return busy_; }
  QString error() const { return error_; }
  HttpHelper* http() const { return http_; }
  void setHttp(HttpHelper* http);
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);

  // Ignored while busy. A code that is not 6 digits shows the format error
  // and sends nothing; otherwise the device is paired, `paired` fires on
  // success and the error shows on failure.
  Q_INVOKABLE void submit();
  QCoro::Task<bool> submitAsync();

 signals:
  void changed();
  void paired();
  void httpChanged();
  void prefsChanged();

 private:
  QPointer<HttpHelper> http_;
  QPointer<CacheHelper> prefs_;
  QString code_;
  bool busy_ = false;
  QString error_;
  AppInfo appInfo_;
};

}  // namespace vel
