/*
 * Keeps the banner's shown flag, message and notice id in step with the pause flag and the cached
 * token. The setters, the pause signal and a locale change all end in refresh(), which signals
 * only when the flag or the text really differs.
 */
#include "core/widgets/notices/sync_only_banner_model.h"

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/store_sync_only.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

SyncOnlyBannerModel::SyncOnlyBannerModel(QObject* parent) : QObject(parent) {
  connect(&I18n::instance(), &I18n::localeChanged, this, &SyncOnlyBannerModel::refresh);
  refresh();
}

void SyncOnlyBannerModel::setSyncOnly(StoreSyncOnly* flag) {
  if (syncOnly_ == flag) return;
  // The old flag's connection goes before the pointer moves, so a replaced flag can no longer
  // trigger refresh().
  disconnect(pauseFollow_);
  syncOnly_ = flag;
  if (syncOnly_) pauseFollow_ = connect(syncOnly_, &StoreSyncOnly::untilChanged, this, &SyncOnlyBannerModel::refresh);
  emit syncOnlyChanged();
  refresh();
}

void SyncOnlyBannerModel::setPrefs(CacheHelper* prefs) {
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
  refresh();
}

bool SyncOnlyBannerModel::shouldShow() {
  if (!syncOnly_ || !syncOnly_->isActive() || !prefs_) return false;
  const auto token = prefs_->getDataString(QStringLiteral("token"));
  return token && !token->isEmpty();
}

void SyncOnlyBannerModel::refresh() {
  const bool show = shouldShow();
  const QString text = show ? syncOnly_->bannerMessage() : QString();
  if (show == shown_ && text == message_) return;
  // A new id is taken only when the banner comes up; a text change while it is up keeps the id.
  if (show && !shown_) noticeId_ = NoticeData::nextId();
  shown_ = show;
  message_ = text;
  emit changed();
}

}  // namespace vel
