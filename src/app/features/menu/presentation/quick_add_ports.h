#pragma once
// What the empty menu and its sheets ask of the running till: whether the
// signed-in cashier may create products ("product_create"), the main state's
// categories and selected category, the catalog reload after a write (the
// categories, then the products with an empty search and a refresh), the
// store's web dashboard, the external browser, the first-run setup
// checklist, and the helper the sheets' calls go through. The composition
// root implements it over the main state and the cached sign-in.
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>
#include <vector>

#include "features/menu/domain/quick_add_rules.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class QuickAddPorts {
 public:
  virtual ~QuickAddPorts() = default;
  virtual bool canQuickAdd() const = 0;
  // The main state's categories as loaded (with its "All" entry).
  virtual std::vector<QuickAddCategory> categories() const = 0;
  virtual std::optional<QString> selectedCategoryId() const = 0;
  // Awaits the categories, then the products; an error in one is its own
  // and does not stop the other.
  virtual QCoro::Task<void> refreshCatalog() = 0;
  // The empty menu's refresh: the products alone, as refreshCatalog loads them.
  virtual QCoro::Task<void> reloadProducts() = 0;
  // The dashboard's address ("https://host"), a configuration value.
  virtual QString dashboardAddress() const = 0;
  // Opens an http or https address in the browser; false when it did not.
  virtual bool openExternal(const QUrl& url) = 0;
  // Turns the first-run setup checklist on for this store.
  virtual void activateSetupChecklist() = 0;
  // The till's helper to the back end, which outlives the sheets.
  virtual HttpHelper& http() = 0;
};

// The dashboard's new-product page ("<dashboard>/dashboard/products/new"),
// where a cashier who may not quick add adds products.
inline QString newProductDashboardUrl(const QuickAddPorts& till)
{
  QString base = till.dashboardAddress().trimmed();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QStringLiteral("/dashboard/products/new");
}

}  // namespace vel
