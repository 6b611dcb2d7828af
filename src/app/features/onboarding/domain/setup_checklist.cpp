/*
 * Keeps the checklist's progress as boolean preferences whose keys carry the current store's id,
 * so another store starts with its own flags. The writers wait for the preference to be stored and
 * then raise the change counter, so followers read the new value.
 */
#include "features/onboarding/domain/setup_checklist.h"

#include <QtCore/QPointer>

#include <QCoroFuture>
#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "features/orders/data/parked_cart_store.h"

namespace vel {

namespace {
std::optional<QString> setupChecklistStore(const CacheHelper& prefs)
{
  auto id = ParkedCartStore::storeId(prefs);
  // An empty id counts as no store, so key() falls back to "-" for it as well.
  if (id && id->isEmpty()) return std::nullopt;
  return id;
}
}  // namespace

bool SetupChecklist::flag(const QString& name) const { return prefs_.getDataBool(key(name)).value_or(false); }

QString SetupChecklist::key(const QString& flagName) const
{
  return QStringLiteral("setup_checklist_") + flagName + QLatin1Char('_') +
         setupChecklistStore(prefs_).value_or(QStringLiteral("-"));
}

void SetupChecklist::raise()
{
  ++changes_;
  emit changed();
}

QCoro::Task<void> SetupChecklist::activate()
{
  if (!setupChecklistStore(prefs_) || flag(QStringLiteral("active"))) co_return;
  // The checklist may be destroyed during the write, so it is raised only if it is still there.
  const QPointer<SetupChecklist> self(this);
  co_await prefs_.putBool(key(QStringLiteral("active")), true);
  if (self) self->raise();
}

QCoro::Task<void> SetupChecklist::close()
{
  const QPointer<SetupChecklist> self(this);
  co_await prefs_.putBool(key(QStringLiteral("closed")), true);
  if (self) self->raise();
}

QCoro::Task<void> SetupChecklist::markFirstSale()
{
  if (!setupChecklistStore(prefs_) || flag(QStringLiteral("first_sale"))) co_return;
  const QPointer<SetupChecklist> self(this);
  co_await prefs_.putBool(key(QStringLiteral("first_sale")), true);
  if (self) self->raise();
}

bool SetupChecklist::isActive() const
{
  if (!setupChecklistStore(prefs_)) return false;
  if (!flag(QStringLiteral("active"))) return false;
  // Closing wins: activate() does not clear "closed", so a closed checklist stays hidden.
  return !flag(QStringLiteral("closed"));
}

bool SetupChecklist::firstSaleDone() const { return flag(QStringLiteral("first_sale")); }

}  // namespace vel
