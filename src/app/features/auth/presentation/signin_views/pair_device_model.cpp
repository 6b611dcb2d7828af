/*
 * Turns typed text into a six-digit pairing code, posts it with a description of the device and
 * maps a failed post to a message. Text enters through setCode, which stores what filterTyped
 * leaves; submitAsync then normalizes it, awaits body for the payload and sends that through the
 * HTTP helper. A failed result goes through messageFor into error_, while success is told by the
 * paired signal. busy_ is the gate: it is set before the first suspension, so a second submit
 * during a run returns at once.
 */
#include "features/auth/presentation/signin_views/pair_device_model.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/env/app_info.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/env/device_identity.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {
// The value of an Arabic-Indic or Extended Arabic-Indic digit, else -1.
int easternDigit(QChar c)
{
  const char16_t u = c.unicode();
  // Each block is contiguous, so the offset from its zero is the value: U+0663 gives 3.
  if (u >= 0x0660 && u <= 0x0669) return u - 0x0660;
  if (u >= 0x06F0 && u <= 0x06F9) return u - 0x06F0;
  return -1;
}

// Capital letters are refused. The small letters, ":" and "-" that pass here are dropped later by
// normalize, so they never reach the code.
bool typable(QChar c)
{
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u == ':' || u == '-' || easternDigit(c) >= 0;
}

// Null, fractions, arrays and objects give an empty string, which matches none of the codes
// messageFor compares with.
QString codeText(const Json& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<long long>());
  if (v.is_boolean()) return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}
}  // namespace

PairDeviceModel::PairDeviceModel(QObject* parent) : QObject(parent) {}

PairDeviceModel::PairDeviceModel(AppInfo appInfo, QObject* parent) : QObject(parent), appInfo_(std::move(appInfo)) {}

QString PairDeviceModel::filterTyped(const QString& text)
{
  QString out;
  for (const QChar c : text) {
    // The limit counts kept characters, not typed ones: 30 spaces followed by "123456" still give
    // "123456".
    if (out.size() >= kMaxTyped) break;
    if (typable(c)) out.append(c);
  }
  return out;
}

QString PairDeviceModel::normalize(const QString& text)
{
  QString digits;
  for (const QChar c : text) {
    if (c.unicode() >= '0' && c.unicode() <= '9')
      digits.append(c);
    else if (const int d = easternDigit(c); d >= 0)
      digits.append(QChar(u'0' + d));
  }
  // "12-345678" becomes "12345678" and then "345678". A shorter result is returned as it is, and
  // submitAsync rejects it.
  return digits.size() > 6 ? digits.right(6) : digits;
}

QString PairDeviceModel::messageFor(const TransportError& error)
{
  if (error.response) {
    const Json& body = error.response->data;
    if (body.is_object()) {
      // The key is looked for first because operator[] on a const JSON object requires it to
      // exist.
      const QString code = body.contains("code") ? codeText(body["code"]) : QString();
      if (code == QLatin1String("code_invalid")) return QStringLiteral("pairDevice.errInvalid");
      if (code == QLatin1String("code_expired")) return QStringLiteral("pairDevice.errExpired");
      if (code == QLatin1String("device_not_found")) return QStringLiteral("pairDevice.errNotFound");
      if (code == QLatin1String("device_revoked")) return QStringLiteral("pairDevice.errRevoked");
      // When the server's text is missing, not a string or blank, control falls through to the
      // status check below.
      if (code == QLatin1String("device_app_mismatch") || code == QLatin1String("app_update_required")) {
        const QString message = body.contains("message") && body["message"].is_string()
                                    ? QString::fromStdString(body["message"].get<std::string>())
                                    : QString();
        if (!message.trimmed().isEmpty()) return message;
      }
    }
    // Comes after the codes, so a 429 whose body says code_expired still shows the expired
    // message.
    if (error.response->status == 429) return QStringLiteral("pairDevice.errThrottle");
    return QStringLiteral("pairDevice.errGeneric");
  }
  // No answer at all: the connection failed, broke or timed out.
  if (error.kind == TransportErrorKind::cancel || error.kind == TransportErrorKind::badCertificate ||
      error.cause == TransportErrorCause::invalidRequest || error.cause == TransportErrorCause::undecodableBody)
    return QStringLiteral("pairDevice.errGeneric");
  return QStringLiteral("pairDevice.errNetwork");
}

// `code` and `appInfo` are taken by value so the coroutine frame owns them across suspensions;
// `prefs` is only a reference and must not be used after the first co_await.
QCoro::Task<Json> PairDeviceModel::body(CacheHelper& prefs, QString code, AppInfo appInfo)
{
  Json out = Json::object();
  out["code"] = code.toStdString();
  // Both asked before the first suspension, while `prefs` surely lives.
  auto id = DeviceIdentity::id(prefs);
  auto mac = DeviceIdentity::pseudoMac(prefs);
  // Stands outside the try: an exception here reaches submitAsync, which shows the generic error,
  // so no request goes out without device_id.
  out["device_id"] = (co_await std::move(id)).toStdString();
  try {
    out["app"] = "pos";
    out["platform"] = kTillPlatform;
    out["form_factor"] = DeviceIdentity::formFactor().toStdString();
    out["screen_sw_dp"] = DeviceIdentity::shortestSideDp();
    // Looked up together, each sent only when it says something.
    auto model = DeviceIdentity::model();
    auto modelOnly = DeviceIdentity::modelOnly();
    auto manufacturer = DeviceIdentity::manufacturer();
    auto osVersion = DeviceIdentity::osVersion();
    // Values and keys are matched by index, so a new entry needs the same position in both arrays
    // and a larger loop bound.
    const QString values[] = {co_await std::move(model), co_await std::move(modelOnly),
                              co_await std::move(manufacturer), co_await std::move(osVersion)};
    const char* keys[] = {"device_name", "model", "manufacturer", "os_version"};
    for (int i = 0; i < 4; ++i)
      if (!values[i].trimmed().isEmpty()) out[keys[i]] = values[i].trimmed().toStdString();
    const QString macText = co_await std::move(mac);
    if (!DeviceIdentity::isPlaceholderMac(macText)) out["mac_address"] = macText.toStdString();
    out["app_version"] = (co_await appInfo.versionWithBuild()).toStdString();
  } catch (...) {
    // What was gathered so far is sent.
  }
  co_return out;
}

void PairDeviceModel::setCode(const QString& v)
{
  // error_ is left alone here; an old message stays until a later submit clears or replaces it.
  const QString kept = filterTyped(v);
  if (kept == code_) {
    if (kept != v) emit changed();  // the field shows the kept text again
    return;
  }
  code_ = kept;
  emit changed();
}

void PairDeviceModel::setHttp(HttpHelper* http)
{
  if (http_ == http) return;
  http_ = http;
  emit httpChanged();
}

void PairDeviceModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
}

void PairDeviceModel::submit()
{
  // Dropping a QCoro task does not stop its coroutine; the outcome arrives through the signals.
  auto task = submitAsync();
  (void)task;
}

QCoro::Task<bool> PairDeviceModel::submitAsync()
{
  if (busy_) co_return false;
  const QString code = normalize(code_);
  if (code.size() != 6) {
    error_ = QStringLiteral("pairDevice.errFormat");
    emit changed();
    co_return false;
  }
  busy_ = true;
  error_.clear();
  emit changed();
  // The model, the helper and the store can each be destroyed during an await, so guarded pointers
  // are taken before the first one.
  QPointer<PairDeviceModel> self(this);
  const QPointer<HttpHelper> http = http_;
  const QPointer<CacheHelper> prefs = prefs_;
  QString failure;
  try {
    if (prefs) {
      const Json payload = co_await body(*prefs, code, appInfo_);
      // Tested only now because the helper may have gone while the body was gathered.
      if (http) {
        const HttpResult result = co_await http->postData(payload, QStringLiteral("/pos-devices/pair"));
        if (!result.ok()) failure = messageFor(result.error());
      } else {
        // No helper to send it through: as with no connection.
        failure = QStringLiteral("pairDevice.errNetwork");
      }
    } else {
      // No store to read the device id from: as with no connection.
      failure = QStringLiteral("pairDevice.errNetwork");
    }
  } catch (...) {
    failure = QStringLiteral("pairDevice.errGeneric");
  }
  // With the model gone no member may be touched; `failure` lives in the coroutine frame and still
  // gives the result.
  if (!self) co_return failure.isEmpty();
  // busy_ stays true after a success, so this model accepts no further submit. Nothing is touched
  // after the signal.
  if (failure.isEmpty()) {
    emit self->paired();
    co_return true;
  }
  // Both fields are set before the signal, so a listener never sees the new error with the old
  // busy state.
  self->busy_ = false;
  self->error_ = failure;
  emit self->changed();
  co_return false;
}

}  // namespace vel
