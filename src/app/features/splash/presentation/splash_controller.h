#pragma once
// The logic of SplashScreen.qml: the version line and the one step on to
// the PIN screen (a token is cached) or the sign-in page.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class SplashController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
  Q_PROPERTY(bool navigated READ navigated NOTIFY navigatedChanged)
  // False once the page is no longer shown.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  Q_PROPERTY(bool arabic READ arabic CONSTANT)
  // The system draws windows dark.
  Q_PROPERTY(bool systemDark READ systemDark CONSTANT)
  // The root's router the splash hands over to (the view gives it).
  Q_PROPERTY(vel::AppRouter* router READ router WRITE setRouter)
  // The till's preference store the cached token is read from (the view
  // gives Prefs); without one the splash goes on to the sign-in page.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs)

 public:
  static constexpr int kAnimationMs = 220;

  // Reads the version from the built-in package information, as the till
  // does; a test gives its own.
  explicit SplashController(QObject* parent = nullptr);
  explicit SplashController(AppInfo appInfo, QObject* parent = nullptr);

  // "1.2.0 (45)", "1.2.0" without a build number, "" without a version.
  static QString versionLine(const std::optional<PackageInfo>& info);
  // Where the splash sends the user.
  QString nextLocation() const;
  // The page at nextLocation(): {source: its QML file, properties: its
  // arguments}; an empty source without a router or for a location that
  // does not resolve.
  Q_INVOKABLE QVariantMap nextPage() const;

  QString versionText() const { return versionText_; }
  bool navigated() const { return navigated_; }
  bool shown() const { return shown_; }
  void setShown(bool shown);
  bool arabic() const;
  static bool systemDark();
  AppRouter* router() const { return router_; }
  void setRouter(AppRouter* router) { router_ = router; }
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs) { prefs_ = prefs; }

  // Starts reading the version (not waited for).
  Q_INVOKABLE void loadVersion();
  // Go next: once, while shown; a failed navigation may be tried again.
  Q_INVOKABLE bool goNext();

 signals:
  void versionTextChanged();
  void navigatedChanged();
  void shownChanged();

 private:
  QCoro::Task<void> readVersion();

  QString versionText_;
  bool navigated_ = false;
  bool shown_ = true;
  QPointer<AppRouter> router_;
  QPointer<CacheHelper> prefs_;
  AppInfo appInfo_;
};

}  // namespace vel
