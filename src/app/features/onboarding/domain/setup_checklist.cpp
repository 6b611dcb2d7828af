#include "features/onboarding/domain/setup_checklist.h"

#include <QCoroFuture>
#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "features/orders/data/parked_cart_store.h"

namespace vel {

namespace {
std::optional<QString> setupChecklistStore()
{
  auto id = ParkedCartStore::storeId();
  if (id && id->isEmpty()) return std::nullopt;
  return id;
}
bool flag(const QString& name) { return CacheHelper::getDataBool(SetupChecklist::key(name)).value_or(false); }
}  // namespace

SetupChecklist& SetupChecklist::instance()
{
  static SetupChecklist c;
  return c;
}

QString SetupChecklist::key(const QString& flagName)
{
  return QStringLiteral("setup_checklist_") + flagName + QLatin1Char('_') + setupChecklistStore().value_or(QStringLiteral("-"));
}

void SetupChecklist::raise()
{
  ++instance().changes_;
  emit instance().changed();
}

QCoro::Task<void> SetupChecklist::activate()
{
  if (!setupChecklistStore() || flag(QStringLiteral("active"))) co_return;
  co_await CacheHelper::putBool(key(QStringLiteral("active")), true);
  raise();
}

QCoro::Task<void> SetupChecklist::close()
{
  co_await CacheHelper::putBool(key(QStringLiteral("closed")), true);
  raise();
}

QCoro::Task<void> SetupChecklist::markFirstSale()
{
  if (!setupChecklistStore() || flag(QStringLiteral("first_sale"))) co_return;
  co_await CacheHelper::putBool(key(QStringLiteral("first_sale")), true);
  raise();
}

bool SetupChecklist::isActive()
{
  if (!setupChecklistStore()) return false;
  if (!flag(QStringLiteral("active"))) return false;
  return !flag(QStringLiteral("closed"));
}

bool SetupChecklist::firstSaleDone() { return flag(QStringLiteral("first_sale")); }

}  // namespace vel
