#include "features/onboarding/domain/setup_checklist.h"

#include <QtCore/QPointer>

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
bool flag(const QString& name) { return CacheHelper::shared().getDataBool(SetupChecklist::key(name)).value_or(false); }
}  // namespace

QString SetupChecklist::key(const QString& flagName)
{
  return QStringLiteral("setup_checklist_") + flagName + QLatin1Char('_') + setupChecklistStore().value_or(QStringLiteral("-"));
}

void SetupChecklist::raise()
{
  ++changes_;
  emit changed();
}

QCoro::Task<void> SetupChecklist::activate()
{
  if (!setupChecklistStore() || flag(QStringLiteral("active"))) co_return;
  const QPointer<SetupChecklist> self(this);
  co_await CacheHelper::shared().putBool(key(QStringLiteral("active")), true);
  if (self) self->raise();
}

QCoro::Task<void> SetupChecklist::close()
{
  const QPointer<SetupChecklist> self(this);
  co_await CacheHelper::shared().putBool(key(QStringLiteral("closed")), true);
  if (self) self->raise();
}

QCoro::Task<void> SetupChecklist::markFirstSale()
{
  if (!setupChecklistStore() || flag(QStringLiteral("first_sale"))) co_return;
  const QPointer<SetupChecklist> self(this);
  co_await CacheHelper::shared().putBool(key(QStringLiteral("first_sale")), true);
  if (self) self->raise();
}

bool SetupChecklist::isActive()
{
  if (!setupChecklistStore()) return false;
  if (!flag(QStringLiteral("active"))) return false;
  return !flag(QStringLiteral("closed"));
}

bool SetupChecklist::firstSaleDone() { return flag(QStringLiteral("first_sale")); }

}  // namespace vel
