/*
 * Asks the update server whether this build is current and turns whatever happens into one
 * AppUpdateOutcome. The check collects package, device, locale and patch facts into a request,
 * sends it through the AppUpdateApi, and passes the reply to outcomeForReply. Which exception the
 * API throws decides what follows: an unreachable server leads to a question to the code-push
 * updater alone, an unreadable reply to a failed check. Opening an update link is a separate path
 * that shares no state with the check.
 */
#include "core/updates/app_update_service.h"

#include <QCoroTask>
#include <QtCore/QLocale>
#include <QtCore/QSysInfo>
#include <QtGui/QDesktopServices>
#include <QtNetwork/QHostAddress>
#include <nlohmann/json.hpp>

#include "core/env/app_environment.h"
#include "core/network/http_client.h"
#include "core/env/device_identity.h"
#include "core/updates/shorebird_update_service.h"
#include "core/observability/report_caught.h"
#include "core/env/app_info.h"

namespace vel {

using OK = AppUpdateOutcome::Kind;

HttpQuery AppUpdateRequest::query() const {
  HttpQuery q;
  q.append({QStringLiteral("app"), QStringLiteral("pos")});
  q.append({QStringLiteral("platform"), QString::fromLatin1(kTillPlatform)});
  q.append({QStringLiteral("version"), version});
  q.append({QStringLiteral("build"), QString::number(build)});
  auto add = [&q](const char* key, const std::optional<QString>& v) {
    if (v && !v->isEmpty()) q.append({QString::fromLatin1(key), *v});
  };
  add("os_version", osVersion);
  add("device_model", deviceModel);
  // Tested for presence, not for value, so a patch number of 0 is still sent.
  if (shorebirdPatch) q.append({QStringLiteral("shorebird_patch"), QString::number(*shorebirdPatch)});
  add("install_source", installSource);
  add("locale", locale);
  return q;
}

QString HttpAppUpdateApi::defaultBaseUrl(const CacheHelper& prefs) {
  // Only staging is kept; every other stored choice asks the production server.
  const AppEnvironment env =
      EnvRepository::current(prefs) == AppEnvironment::staging ? AppEnvironment::staging : AppEnvironment::prod;
  return ApiConfig::apiBaseUrl(env);
}

HttpAppUpdateApi::HttpAppUpdateApi(QString baseUrl) {
  HttpClientSettings settings;
  settings.baseUrl = baseUrl.isEmpty() ? ApiConfig::apiBaseUrl(AppEnvironment::prod) : baseUrl;
  settings.connectTimeoutMs = kTimeoutMs;
  settings.receiveTimeoutMs = kTimeoutMs;
  client_ = std::make_unique<HttpClient>(settings);
}

HttpAppUpdateApi::~HttpAppUpdateApi() = default;

// The request is taken by value so that the coroutine owns its copy while suspended. The two error
// types are not interchangeable: check() answers a transport error with the patch-only check and a
// read error with a failed outcome.
QCoro::Task<AppUpdateResponse> HttpAppUpdateApi::checkForUpdate(AppUpdateRequest request) {
  HttpResult result = co_await client_->get(QStringLiteral("/home/app-update"), request.query());
  if (!result.ok()) {
    const TransportError& e = result.error();
    // The server did answer here, so an undecodable body counts as a bad reply and not as a lost
    // connection.
    if (e.cause == TransportErrorCause::undecodableBody) throw AppUpdateReadError("Empty app-update response");
    throw AppUpdateTransportError(e.describe().toStdString());
  }
  const HttpResponse& response = result.response();
  if (response.status < 200 || response.status > 299) throw AppUpdateTransportError("app-update status refused");
  if (!response.data.is_object()) throw AppUpdateReadError("Empty app-update response");
  co_return AppUpdateResponse::fromJson(response.data);
}

ShorebirdAppUpdater::ShorebirdAppUpdater(ShorebirdUpdateService& service) : service_(&service) {}

bool ShorebirdAppUpdater::isAvailable() const { return service_ && service_->isAvailable(); }

QCoro::Task<bool> ShorebirdAppUpdater::checkForPatch() {
  // The local QPointer lives in the coroutine frame and turns null if the service is destroyed.
  const QPointer<ShorebirdUpdateService> service = service_;
  if (!service) co_return false;
  co_return co_await service->isPatchAvailable();
}

QCoro::Task<bool> ShorebirdAppUpdater::downloadLatestPatch() {
  const QPointer<ShorebirdUpdateService> service = service_;
  if (!service || !service->isAvailable()) co_return false;
  co_await service->checkAndDownload(true);
  // The service may have gone during the await, so it is tested again before use. The download
  // itself returns nothing; true means that a patch is waiting for a restart.
  co_return service && service->restartReady();
}

std::optional<int> ShorebirdAppUpdater::currentPatchNumber() const {
  return service_ ? service_->patchNumber() : std::nullopt;
}

QCoro::Task<bool> NoCodePushUpdater::checkForPatch() { co_return false; }
QCoro::Task<bool> NoCodePushUpdater::downloadLatestPatch() { co_return false; }

bool SystemBrowser::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

// Refuses a link with no host or with user information before looking at the scheme. Plain http
// passes only for localhost, in any letter case, or a loopback IP literal; QHostAddress does no
// name lookup, so any other host name gives a null address and is refused.
bool LaunchUpdateUrlOpener::isAllowed(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == u"https") return true;
  if (scheme != u"http") return false;
  const QString host = url.host();
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

// Every failure, exceptions included, comes back as false. A malformed link or one without a
// scheme is dropped silently; a refused one is logged with its scheme only, not the whole link.
bool LaunchUpdateUrlOpener::open(const QString& link) {
  try {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    if (!isAllowed(url)) {
      qWarning("Update link refused: only https links are opened (scheme \"%s\")", qPrintable(url.scheme()));
      return false;
    }
    return browser_ ? browser_->openUrl(url) : false;
  } catch (...) {
    return false;
  }
}

AppUpdatePlatform AppUpdatePlatform::system(AppInfo package) {
  AppUpdatePlatform p;
  p.package = std::move(package);
  p.osVersion = []() -> std::optional<QString> {
    const QString v = QSysInfo::productVersion();
    // Both values count as no version, so query() leaves os_version out.
    if (v.isEmpty() || v == u"unknown") return std::nullopt;
    return v;
  };
  p.localeName = []() -> std::optional<QString> {
    const QString name = QLocale::system().name();
    // "C" is the neutral locale and names no user language, so it is not sent.
    if (name.isEmpty() || name == u"C") return std::nullopt;
    return name;
  };
  p.installerId = []() -> std::optional<QString> { return std::nullopt; };
  p.deviceModel = []() { return DeviceIdentity::model(); };
  return p;
}

// Null arguments are replaced here, so the other methods use api_ and updater_ without a null
// test.
AppUpdateService::AppUpdateService(std::shared_ptr<AppUpdateApi> api, std::shared_ptr<AppUpdater> updater,
                                   AppUpdatePlatform platform)
    : api_(api ? std::move(api) : std::make_shared<HttpAppUpdateApi>()),
      updater_(updater ? std::move(updater) : std::make_shared<NoCodePushUpdater>()),
      platform_(std::move(platform)) {}

QCoro::Task<std::optional<PackageInfo>> AppUpdateService::packageInfo() { co_return co_await platform_.package.packageInfo(); }

// Only missing package information ends the check before the request. The device model, locale and
// system version are optional, and a failure to read one merely leaves it out.
QCoro::Task<AppUpdateOutcome> AppUpdateService::check() {
  const AppUpdateOutcome failed{OK::AppUpdateCheckFailed, {}, UpdateMessages::checkFailed(), {}};
  std::optional<PackageInfo> info;
  try {
    info = co_await packageInfo();
  } catch (...) {
    reportCaught(u"reading the package information for the update check");
  }
  if (!info) co_return failed;

  AppUpdateRequest request;
  request.version = info->version;
  bool ok = false;
  // A build number that is not a plain integer is sent as 0: " 42 " gives 42, while "42-beta"
  // gives 0.
  const int build = info->buildNumber.trimmed().toInt(&ok);
  request.build = ok ? build : 0;
  try {
    if (platform_.deviceModel) request.deviceModel = co_await platform_.deviceModel();
  } catch (...) {
    request.deviceModel.reset();
  }
  // An unset function and one that throws both give no value, so one bad platform fact can't stop
  // the check.
  auto safe = [](const std::function<std::optional<QString>()>& f) -> std::optional<QString> {
    try {
      return f ? f() : std::nullopt;
    } catch (...) {
      return std::nullopt;
    }
  };
  // With true for a direct download the result is "download_page" whatever the installer id says.
  request.installSource = installSourceWireValueFor(safe(platform_.installerId), true);
  request.locale = safe(platform_.localeName);
  request.osVersion = safe(platform_.osVersion);
  request.shorebirdPatch = updater_->currentPatchNumber();

  // C++ does not allow co_await inside a catch handler, so the flag carries the transport failure
  // out to the fallback below.
  bool transport = false;
  try {
    AppUpdateResponse reply = co_await api_->checkForUpdate(request);
    co_return outcomeForReply(reply, updater_->isAvailable());
  } catch (const AppUpdateTransportError&) {
    transport = true;
  } catch (...) {
    reportCaught(u"the update check");
  }
  if (!transport) co_return failed;
  co_return co_await patchOnlyCheck();
}

// Runs when the server could not be reached. No updater, no patch or a failed patch check all end
// as up to date, so being offline does not by itself show as a failed check.
QCoro::Task<AppUpdateOutcome> AppUpdateService::patchOnlyCheck() {
  const AppUpdateOutcome upToDate{OK::AppUpdateUpToDate, {}, UpdateMessages::upToDate(), {}};
  if (!updater_->isAvailable()) co_return upToDate;
  try {
    if (co_await updater_->checkForPatch())
      co_return AppUpdateOutcome{OK::AppUpdatePatchAvailable, {}, UpdateMessages::patchAvailable(), {}};
  } catch (...) {
    reportCaught(u"the code-push patch check");
  }
  co_return upToDate;
}

// An exception becomes false without a report, so the caller can't tell a failed download from one
// that left nothing to install.
QCoro::Task<bool> AppUpdateService::downloadPatch() {
  try {
    co_return co_await updater_->downloadLatestPatch();
  } catch (...) {
    co_return false;
  }
}

}  // namespace vel
