#include "core/updates/update_required_screen.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <nlohmann/json.hpp>

#include "core/network/http_helper.h"
#include "core/routes/app_router.h"
#include "core/updates/app_update_service.h"
#include "core/updates/force_update_info.h"

namespace vel {

namespace {
bool g_shown = false;
QPointer<QObject>& hostSlot() {
  static QPointer<QObject> host;
  return host;
}
}  // namespace

UpdateRequiredModel::UpdateRequiredModel() : opener_(std::make_shared<LaunchUpdateUrlOpener>()) {}

UpdateRequiredModel& UpdateRequiredModel::instance() {
  static UpdateRequiredModel* model = new UpdateRequiredModel();
  return *model;
}

UpdateRequiredModel* UpdateRequiredModel::create(QQmlEngine*, QJSEngine*) {
  QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
  return &instance();
}

void UpdateRequiredModel::setOpener(std::shared_ptr<UpdateUrlOpener> opener) {
  opener_ = opener ? std::move(opener) : std::make_shared<LaunchUpdateUrlOpener>();
}

bool UpdateRequiredModel::openLink() {
  ++openAttempts_;
  const bool ok = opener_ && opener_->open(link_);
  emit opened(ok);
  return ok;
}

bool UpdateRequiredScreen::showOnce(QObject* context, const std::optional<QString>& messageAr,
                                    const std::optional<QString>& messageEn, const QString& link) {
  if (g_shown || !context || link.trimmed().isEmpty()) return false;
  g_shown = true;
  auto& model = UpdateRequiredModel::instance();
  model.shown_ = true;
  model.link_ = link.trimmed();
  model.messageAr_ = messageAr.value_or(kDefaultAr);
  model.messageEn_ = messageEn.value_or(kDefaultEn);
  emit model.changed();
  return true;
}

bool UpdateRequiredScreen::showFromReplyBody(const nlohmann::ordered_json& body) {
  auto info = ForceUpdateInfo::fromJson(body);
  if (!info) return false;
  QObject* context = PageName::ctx();
  if (!context) context = host();
  return showOnce(context, info->messageAr, info->messageEn, info->link);
}

void UpdateRequiredScreen::setHost(QObject* host) { hostSlot() = host; }
QObject* UpdateRequiredScreen::host() { return hostSlot().data(); }

bool UpdateRequiredScreen::wasShown() { return g_shown; }

void UpdateRequiredScreen::resetForTesting() {
  g_shown = false;
  auto& model = UpdateRequiredModel::instance();
  model.shown_ = false;
  model.link_.clear();
  model.messageAr_.clear();
  model.messageEn_.clear();
  model.openAttempts_ = 0;
  model.setOpener(nullptr);
  emit model.changed();
}

}  // namespace vel
