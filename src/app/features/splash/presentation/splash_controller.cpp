/*
 * Gives the splash page its version text and takes the user on to the next page. The version is
 * read in a coroutine that navigation does not wait for, and its result is dropped once the page
 * is no longer shown. The view has to set the router before goNext() can succeed; without
 * preferences the way leads to the sign-in page.
 */
#include "features/splash/presentation/splash_controller.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <QCoroTask>

#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/widgets/loader/dovik_loader_state.h"

namespace vel {

SplashController::SplashController(QObject* parent) : QObject(parent) {}

SplashController::SplashController(AppInfo appInfo, QObject* parent) : QObject(parent), appInfo_(std::move(appInfo)) {}

QString SplashController::versionLine(const std::optional<PackageInfo>& info) {
  if (!info) return {};
  const QString version = info->version.trimmed();
  const QString build = info->buildNumber.trimmed();
  if (version.isEmpty()) return {};
  return build.isEmpty() ? version : QStringLiteral("%1 (%2)").arg(version, build);
}

QString SplashController::nextLocation() const {
  // Only the presence of a token counts here; whether it is still valid is not checked.
  const auto token = prefs_ ? prefs_->getDataString(QStringLiteral("token")) : std::nullopt;
  return token && !token->isEmpty() ? QStringLiteral("/pinCodeScreen") : QStringLiteral("/LoginScreen");
}

QVariantMap SplashController::nextPage() const {
  const std::optional<RouteEntry> entry = router_ ? router_->resolve(nextLocation()) : std::nullopt;
  if (!entry) return {{QStringLiteral("source"), QUrl()}, {QStringLiteral("properties"), QVariantMap()}};
  return {{QStringLiteral("source"), AppRouter::pageSource(entry->page)}, {QStringLiteral("properties"), entry->properties}};
}

void SplashController::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  emit shownChanged();
}

bool SplashController::arabic() const { return DovikLoaderState::isArabic(); }

bool SplashController::systemDark() {
  // Qt 6.4 has no colour-scheme hint: read it from the system palette.
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void SplashController::loadVersion() { readVersion(); }

QCoro::Task<void> SplashController::readVersion() {
  // The controller may be destroyed during the wait, so after it members are reached only through
  // this guarded pointer.
  QPointer<SplashController> self(this);
  std::optional<PackageInfo> info;
  try {
    info = co_await appInfo_.packageInfo();
  } catch (...) {
    co_return;
  }
  if (!self || !self->shown_) co_return;
  const QString text = versionLine(info);
  if (text.isEmpty() || text == self->versionText_) co_return;
  self->versionText_ = text;
  emit self->versionTextChanged();
}

bool SplashController::goNext() {
  if (!shown_ || navigated_) return false;
  // Set before the router is called, so that a second call arriving during the navigation returns
  // false. A refusal or an exception sets it back, and both changes are signalled.
  navigated_ = true;
  emit navigatedChanged();
  bool ok = false;
  try {
    ok = router_ && router_->replace(nextLocation());
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    navigated_ = false;
    emit navigatedChanged();
  }
  return ok;
}

}  // namespace vel
