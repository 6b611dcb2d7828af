#pragma once
// The update check: its own HTTP request, the code-push updater behind it,
// the opener of update links, and the service that turns all of it into an
// outcome that never fails.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "core/env/app_info.h"
#include "core/network/http_types.h"
#include "core/updates/app_update_types.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class HttpClient;
class ShorebirdUpdateService;

struct AppUpdateRequest {
  QString version;
  int build = 0;
  std::optional<QString> osVersion;
  std::optional<QString> deviceModel;
  std::optional<int> shorebirdPatch;
  QString installSource;
  std::optional<QString> locale;

  // The query parameters in their order; optional ones only when present
  // and non-empty.
  HttpQuery query() const;
};

class AppUpdateApi {
 public:
  virtual ~AppUpdateApi() = default;
  // Throws AppUpdateTransportError (unreachable, time-out, status outside
  // 200..299) or AppUpdateReadError (no JSON object, a badly typed key).
  virtual QCoro::Task<AppUpdateResponse> checkForUpdate(AppUpdateRequest request) = 0;
};

// GET "/home/app-update" on a client of its own: no common headers, no
// token, no interceptors; 8 s to connect and 8 s to receive.
class HttpAppUpdateApi : public AppUpdateApi {
 public:
  static constexpr qint64 kTimeoutMs = 8000;
  // Empty: the production API address (the root passes defaultBaseUrl).
  explicit HttpAppUpdateApi(QString baseUrl = {});
  ~HttpAppUpdateApi() override;
  QCoro::Task<AppUpdateResponse> checkForUpdate(AppUpdateRequest request) override;
  // The update server of the environment chosen in `prefs`.
  static QString defaultBaseUrl(const CacheHelper& prefs);

 private:
  std::unique_ptr<HttpClient> client_;
};

class AppUpdater {
 public:
  virtual ~AppUpdater() = default;
  virtual bool isAvailable() const = 0;
  virtual QCoro::Task<bool> checkForPatch() = 0;
  virtual QCoro::Task<bool> downloadLatestPatch() = 0;
  virtual std::optional<int> currentPatchNumber() const = 0;
};

// Over the root's code-push service; once it is gone, as a build without
// code push.
class ShorebirdAppUpdater : public AppUpdater {
 public:
  explicit ShorebirdAppUpdater(ShorebirdUpdateService& service);
  bool isAvailable() const override;
  QCoro::Task<bool> checkForPatch() override;
  QCoro::Task<bool> downloadLatestPatch() override;
  std::optional<int> currentPatchNumber() const override;

 private:
  QPointer<ShorebirdUpdateService> service_;
};

// A build without code push: no patch to check, download or report.
class NoCodePushUpdater : public AppUpdater {
 public:
  bool isAvailable() const override { return false; }
  QCoro::Task<bool> checkForPatch() override;
  QCoro::Task<bool> downloadLatestPatch() override;
  std::optional<int> currentPatchNumber() const override { return std::nullopt; }
};

class UpdateUrlOpener {
 public:
  virtual ~UpdateUrlOpener() = default;
  virtual bool open(const QString& link) = 0;
};

// The system's browser; the base hands the link to the desktop. Tests give
// their own, so nothing is opened for real.
class SystemBrowser {
 public:
  virtual ~SystemBrowser() = default;
  virtual bool openUrl(const QUrl& url);
};

// Hands https links (http only for a loopback host) to the system's browser;
// anything else is refused and reported.
class LaunchUpdateUrlOpener : public UpdateUrlOpener {
 public:
  explicit LaunchUpdateUrlOpener(std::shared_ptr<SystemBrowser> browser = std::make_shared<SystemBrowser>())
      : browser_(std::move(browser)) {}
  bool open(const QString& link) override;
  static bool isAllowed(const QUrl& url);

 private:
  std::shared_ptr<SystemBrowser> browser_;
};

struct AppUpdatePlatform {
  std::function<std::optional<QString>()> osVersion;
  std::function<std::optional<QString>()> localeName;
  std::function<std::optional<QString>()> installerId;
  std::function<QCoro::Task<QString>()> deviceModel;
  // The version and build the check sends.
  AppInfo package;
  // This machine's facts and the given package information (the built-in
  // one without it).
  static AppUpdatePlatform system(AppInfo package = AppInfo{});
};

class AppUpdateService {
 public:
  // No updater: a build without code push (the root gives the till's own).
  AppUpdateService(std::shared_ptr<AppUpdateApi> api = nullptr, std::shared_ptr<AppUpdater> updater = nullptr,
                   AppUpdatePlatform platform = AppUpdatePlatform::system());

  // Never fails.
  QCoro::Task<AppUpdateOutcome> check();
  QCoro::Task<bool> downloadPatch();
  std::optional<int> currentPatchNumber() const { return updater_->currentPatchNumber(); }
  QCoro::Task<std::optional<PackageInfo>> packageInfo();

 private:
  QCoro::Task<AppUpdateOutcome> patchOnlyCheck();

  std::shared_ptr<AppUpdateApi> api_;
  std::shared_ptr<AppUpdater> updater_;
  AppUpdatePlatform platform_;
};

}  // namespace vel
