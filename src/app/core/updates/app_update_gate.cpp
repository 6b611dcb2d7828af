/*
 * Starts update checks when the first frame is shown and whenever the application becomes active
 * again, and turns the cubit's final states into something visible. Patches and links lead to a
 * banner, a forced update to the update-required model. A check needs both the active flag and a
 * cubit; without them the triggers do nothing.
 */
#include "core/updates/app_update_gate.h"

#include <QtGui/QGuiApplication>

#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"

namespace vel {

using SK = AppUpdateState::Kind;

namespace {

// A translation equal to its key is taken as missing, and the built-in text for the current
// language is used instead.
QString translated(const char* key, const QString& en, const QString& ar) {
  const QString k = QString::fromLatin1(key);
  const QString t = translate(k);
  if (t != k) return t;
  return I18n::instance().isArabic() ? ar : en;
}
}  // namespace

AppUpdateGateController::AppUpdateGateController(QObject* parent) : QObject(parent) {
  // The cast gives null when there is no QGuiApplication; resumed() is then not called from here,
  // but the gate still works.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
      if (s == Qt::ApplicationActive) resumed();
    });
  }
}

AppUpdateGateController::~AppUpdateGateController() {
  // The model is let go only if it still names this controller as host; another one may have taken
  // it over since.
  if (updateRequired_ && updateRequired_->host() == this) updateRequired_->setHost(nullptr);
}

void AppUpdateGateController::setUpdateRequired(UpdateRequiredModel* model) {
  if (model == updateRequired_) return;
  if (updateRequired_ && updateRequired_->host() == this) updateRequired_->setHost(nullptr);
  updateRequired_ = model;
  if (updateRequired_) updateRequired_->setHost(this);
  emit updateRequiredChanged();
}

void AppUpdateGateController::setCubit(AppUpdateCubit* cubit) {
  if (cubit == cubit_) return;
  // Without this the previous cubit would keep triggering handleState, which would then read the
  // new cubit's state. The new cubit's present state is not replayed: only its next change is
  // handled.
  disconnect(stateConnection_);
  cubit_ = cubit;
  if (cubit_) stateConnection_ = connect(cubit_, &CubitBase::stateChanged, this, &AppUpdateGateController::handleState);
  emit cubitChanged();
}

void AppUpdateGateController::setActive(bool v) {
  if (v == active_) return;
  active_ = v;
  emit activeChanged();
}

QString AppUpdateGateController::updateNowLabel() {
  return translated("update_now", QStringLiteral("Update now"), QStringLiteral("تحديث الآن"));
}

QString AppUpdateGateController::closeLabel() const {
  return translated("close", QStringLiteral("Close"), QStringLiteral("إغلاق"));
}

void AppUpdateGateController::runCheck() {
  if (!active_) return;
  if (!cubit_) return;
  // Counted after both guards, so it tells the checks really started, not the triggers received.
  ++checksStarted_;
  cubit_->check();
}

void AppUpdateGateController::firstFrameShown() { runCheck(); }
void AppUpdateGateController::resumed() { runCheck(); }

void AppUpdateGateController::showBanner(const QString& message, const QString& link) {
  // One banner at a time: a new one replaces whatever is shown.
  bannerVisible_ = true;
  bannerMessage_ = message;
  bannerLink_ = link;
  emit bannerChanged();
}

void AppUpdateGateController::handleState() {
  if (!cubit_) return;
  const AppUpdateState& s = cubit_->state();
  const bool ar = I18n::instance().isArabic();
  const QString message = ar ? s.messages.ar : s.messages.en;
  switch (s.kind) {
    case SK::AppUpdatePatchReady:
      showBanner(message, QString());
      break;
    case SK::AppUpdateStoreReady:
    case SK::AppUpdateLinkReady:
      // Each return to the application checks again and may find the same link, so this banner
      // comes up once in the controller's life, even after being closed. The patch banner has no
      // such limit.
      if (linkBannerShown_) break;
      linkBannerShown_ = true;
      // A null link marks a banner whose button only closes it, as for a ready patch. Here null is
      // replaced by a non-null string, so the press still reaches the opener.
      showBanner(message, s.link.isNull() ? QStringLiteral("") : s.link);
      break;
    case SK::AppUpdateForceReady: {
      QObject* context = updateRequired_ ? updateRequired_->currentPage() : nullptr;
      // The controller itself stands in as context when there is no current page.
      if (!context) context = this;
      if (updateRequired_) updateRequired_->showOnce(context, s.messages.ar, s.messages.en, s.link);
      break;
    }
    // Checking, downloading and the remaining states show nothing and leave a visible banner in
    // place.
    default:
      break;
  }
}

void AppUpdateGateController::pressBannerAction() {
  // Copied first because closeBanner resets bannerLink_.
  const QString link = bannerLink_;
  closeBanner();
  if (!link.isNull() && cubit_) cubit_->openUpdateUrl(link);
}

void AppUpdateGateController::closeBanner() {
  // A second close emits no further signal.
  if (!bannerVisible_) return;
  bannerVisible_ = false;
  bannerMessage_.clear();
  bannerLink_ = QString();
  emit bannerChanged();
}

}  // namespace vel
