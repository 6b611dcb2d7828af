#pragma once
// A till for the quick add's views without a root: the categories and the
// selected one it is given, the permission, a record of the catalog
// reloads, the browser opens and the setup checklist's start, and its own
// helper, which a test starts on its fake back end (till.http()).
#include <QCoroSignal>
#include <QCoroTask>
#include <QStringList>
#include <QUrl>

#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "features/menu/presentation/quick_add_ports.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace vtest {

class QuickAddTestTill final : public vel::QuickAddPorts {
 public:
  // Its helper reads the token from `prefs`, the test's store.
  explicit QuickAddTestTill(vel::CacheHelper& prefs) : http_(prefs) {}
  bool canQuickAdd() const override { return allowed; }
  std::vector<vel::QuickAddCategory> categories() const override { return loaded; }
  std::optional<QString> selectedCategoryId() const override { return selected; }
  QCoro::Task<void> refreshCatalog() override {
    ++catalogRefreshes;
    co_return;
  }
  QCoro::Task<void> reloadProducts() override {
    ++productReloads;
    // Held until the test lets it end, when asked to.
    if (holdReloads) co_await qCoro(&reloadDone, &vel::AsyncNotifier::fired);
  }
  QString dashboardAddress() const override { return dashboard; }
  bool openExternal(const QUrl& url) override {
    opened << url.toString();
    return opens;
  }
  void activateSetupChecklist() override { ++checklistActivations; }
  vel::HttpHelper& http() override { return http_; }

  bool allowed = true;
  bool holdReloads = false;
  vel::AsyncNotifier reloadDone;
  std::vector<vel::QuickAddCategory> loaded{{"0", "All", "", ""}};
  std::optional<QString> selected = QStringLiteral("0");
  QString dashboard = QStringLiteral("https://dash.example.test/");
  bool opens = true;
  int catalogRefreshes = 0;
  int productReloads = 0;
  int checklistActivations = 0;
  QStringList opened;

 private:
  vel::HttpHelper http_;
};

// The pane's till as far as the empty menu reads it.
class QuickAddTestPane final : public vel::SalePanePorts {
 public:
  explicit QuickAddTestPane(vel::QuickAddPorts& till) : till_(till) {}
  vel::QuickAddPorts* quickAdd() override { return &till_; }

 private:
  vel::QuickAddPorts& till_;
};

}  // namespace vtest
