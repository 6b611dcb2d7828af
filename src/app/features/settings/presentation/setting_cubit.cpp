#include "features/settings/presentation/setting_cubit.h"

#include "core/helpers/cache_helper.h"

namespace vel {

namespace {
SettingState initialSettings() {
  SettingState s;
  s.notificationsEnabled = CacheHelper::getDataBool(QStringLiteral("notificationsEnabled")).value_or(true);
  return s;
}
}  // namespace

SettingCubit::SettingCubit(QObject* parent) : Cubit(initialSettings(), parent) {}

void SettingCubit::getMyStoreData(bool) {
  const auto token = CacheHelper::getDataString(QStringLiteral("token"));
  if (!token || token->isEmpty()) return;
  ++requests_;
}

}  // namespace vel
