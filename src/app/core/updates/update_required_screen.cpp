/*
 * Latches a blocking notice: the call that is accepted stores the link and both texts and emits
 * changed, and nothing here lowers the flag again. A reply body is read by ForceUpdateInfo first
 * and then takes the same path as a direct call.
 */
#include "core/updates/update_required_screen.h"

#include <nlohmann/json.hpp>

#include "core/routes/app_router.h"
#include "core/updates/app_update_service.h"
#include "core/updates/force_update_info.h"

namespace vel {

UpdateRequiredModel::UpdateRequiredModel(std::shared_ptr<UpdateUrlOpener> opener, AppRouter* router, QObject* parent)
    : QObject(parent), opener_(opener ? std::move(opener) : std::make_shared<LaunchUpdateUrlOpener>()), router_(router) {}

QObject* UpdateRequiredModel::currentPage() const { return router_ ? router_->currentPageItem() : nullptr; }

UpdateRequiredModel::~UpdateRequiredModel() = default;

bool UpdateRequiredModel::openLink() {
  ++openAttempts_;
  const bool ok = opener_ && opener_->open(link_);
  emit opened(ok);
  return ok;
}

bool UpdateRequiredModel::showOnce(QObject* context, const std::optional<QString>& messageAr,
                                   const std::optional<QString>& messageEn, const QString& link) {
  // A refused call writes nothing, so later calls leave the shown link and texts alone. A link of
  // blanks keeps the flag down, and a usable link can still show afterwards.
  if (shown_ || !context || link.trimmed().isEmpty()) return false;
  shown_ = true;
  link_ = link.trimmed();
  // Only an absent text gets the default; a present but empty one stays empty.
  messageAr_ = messageAr.value_or(kDefaultAr);
  messageEn_ = messageEn.value_or(kDefaultEn);
  emit changed();
  return true;
}

bool UpdateRequiredModel::showFromReplyBody(const nlohmann::ordered_json& body) {
  auto info = ForceUpdateInfo::fromJson(body);
  if (!info) return false;
  QObject* context = currentPage();
  if (!context) context = host();
  return showOnce(context, info->messageAr, info->messageEn, info->link);
}

}  // namespace vel
