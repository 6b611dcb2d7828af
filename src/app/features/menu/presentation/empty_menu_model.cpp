/*
 * Backs the view of an empty menu by passing its actions on to the till's quick add ports. Those
 * ports are looked up from the till object at each use instead of being stored, so each action
 * copes with a till that is absent or gone. Refreshing runs as a coroutine that may outlast the
 * model, and changed() reports both its progress and the dashboard link's visibility.
 */
#include "features/menu/presentation/empty_menu_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/menu/domain/quick_add_rules.h"
#include "features/menu/presentation/quick_add_sheets.h"
#include "features/menu/presentation/quick_add_ports.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace vel {

EmptyMenuModel::EmptyMenuModel(QObject* parent) : QObject(parent), arabic_(QuickAddRules::arabicTexts())
{
  // The state outlives a change of language (the sale page is kept).
  connect(&I18n::instance(), &I18n::localeChanged, this, [this] { arabic_ = QuickAddRules::arabicTexts(); });
}

EmptyMenuModel::~EmptyMenuModel() = default;

void EmptyMenuModel::setTillObject(QObject* till)
{
  if (till == tillObject_) return;
  tillObject_ = till;
  // The checklist is activated at most once per model, even if the till is replaced later. A till
  // without quick add ports does not use up that one time.
  if (QuickAddPorts* t = quickAddTill(); t && !activated_) {
    activated_ = true;
    t->activateSetupChecklist();
  }
  emit tillChanged();
}

void EmptyMenuModel::setContext(QQuickItem* item)
{
  if (item == context_) return;
  context_ = item;
  emit contextChanged();
}

QuickAddPorts* EmptyMenuModel::quickAddTill() const
{
  // The QPointer reads null once the till is destroyed, and qobject_cast passes null through, so
  // callers get nullptr in both cases.
  auto* pane = qobject_cast<SalePanePorts*>(tillObject_.data());
  return pane ? pane->quickAdd() : nullptr;
}

bool EmptyMenuModel::canQuickAdd() const
{
  QuickAddPorts* t = quickAddTill();
  return t && t->canQuickAdd();
}

QString EmptyMenuModel::t(const QString& key) const { return translateOnScreen(arabic_, key); }

QString EmptyMenuModel::dashboardUrl() const
{
  const QuickAddPorts* t = quickAddTill();
  return t ? newProductDashboardUrl(*t) : QStringLiteral("/dashboard/products/new");
}

void EmptyMenuModel::refresh()
{
  // Calls made during a running refresh are dropped, not queued.
  if (refreshing_) return;
  refreshing_ = true;
  emit changed();
  runRefresh(QPointer<EmptyMenuModel>(this));
}

// Static, with a guarded pointer, because the model can be destroyed while the reload is awaited;
// self must be tested again before use after that.
QCoro::Task<void> EmptyMenuModel::runRefresh(QPointer<EmptyMenuModel> self)
{
  if (QuickAddPorts* t = self->quickAddTill()) {
    try {
      co_await t->reloadProducts();
    } catch (...) {
      reportCaught(u"empty menu refresh");
    }
  }
  // Reached after a failed reload or without a till too, so the busy flag is always cleared while
  // the model lives.
  if (!self) co_return;
  self->refreshing_ = false;
  emit self->changed();
}

// Shown for copying exactly when the till cannot open it: an address that
// does not parse, is not http or https, or that the system would not open.
void EmptyMenuModel::openDashboard()
{
  QuickAddPorts* t = quickAddTill();
  const QUrl url(dashboardUrl(), QUrl::StrictMode);
  // Without a till the address is only a path, which has no host, so it is not openable and the
  // link is shown instead.
  const bool openable = url.isValid() && !url.host().isEmpty() &&
                        (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http"));
  bool opened = false;
  if (t && openable) {
    try {
      opened = t->openExternal(url);
    } catch (...) {
      reportCaught(u"dashboard open");
    }
  }
  // Equal means the link already has the right visibility. A later successful opening hides it
  // again.
  if (showDashboardLink_ == !opened) return;
  showDashboardLink_ = !opened;
  emit changed();
}

void EmptyMenuModel::quickAdd()
{
  // The sheet reloads the catalog itself; the grid replaces this view once
  // products exist.
  if (QuickAddPorts* t = quickAddTill()) QuickAddSheets::showQuickAdd(context_, t);
}

void EmptyMenuModel::starterMenu()
{
  if (QuickAddPorts* t = quickAddTill()) QuickAddSheets::showStarterMenu(context_, t);
}

}  // namespace vel
