/*
 * Serves quick add and the empty menu from the running till: the permission comes from the cached
 * sign-in, categories and reloads from the main state, and links go to the system browser. Failed
 * permission reads and reloads are reported and not thrown on, so a caller can await a refresh
 * without handling errors.
 */
#include "app_root/modules/menu_quick_add.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QPointer>
#include <QtGui/QDesktopServices>

#include <QCoroTask>

#include "app_root/till_core.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

class TillQuickAdd final : public QuickAddPorts {
 public:
  TillQuickAdd(AppProviders& providers, SetupChecklist& checklist) : providers_(providers), checklist_(&checklist) {}
  // Answers no when there is no cached sign-in, no user in it, or the cache cannot be read.
  bool canQuickAdd() const override {
    try {
      const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(providers_.prefs());
      return login && login->user && login->user->holds(QStringLiteral("product_create"));
    } catch (...) {
      reportCaught(u"quick add permission");
      return false;
    }
  }
  // Empty until the categories are loaded; a missing id or name becomes empty text.
  std::vector<QuickAddCategory> categories() const override {
    std::vector<QuickAddCategory> out;
    if (const auto& loaded = providers_.layoutCubit()->categoriesModel())
      for (const Categories& c : *loaded)
        out.push_back({c.id.value_or(QString()), c.name.value_or(QString()), c.nameAr.value_or(QString()),
                       c.nameEn.value_or(QString())});
    return out;
  }
  std::optional<QString> selectedCategoryId() const override {
    return providers_.layoutCubit()->categoryFilter();
  }
  // Categories load before products, and a failed category load still goes on to the products. The
  // main state may be destroyed during the wait, hence the check before the second step.
  QCoro::Task<void> refreshCatalog() override {
    QPointer<LayoutCubit> main = providers_.layoutCubit();
    try {
      co_await main->categories();
    } catch (...) {
      reportCaught(u"quick add categories reload");
    }
    if (main) co_await reloadProducts();
  }
  QCoro::Task<void> reloadProducts() override {
    QPointer<LayoutCubit> main = providers_.layoutCubit();
    try {
      const int mode = main->orderMode();
      const QString everything;
      // The final true asks for a refresh.
      co_await main->products(everything, mode, true);
    } catch (...) {
      reportCaught(u"quick add products reload");
    }
  }
  QString dashboardAddress() const override { return TillCore::dashboardAddress(); }
  bool openExternal(const QUrl& url) override {
    // Other schemes, such as file, are refused before the system sees them. QUrl lower-cases the
    // scheme, so HTTPS passes too.
    if (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")) return false;
    return QDesktopServices::openUrl(url);
  }
  void activateSetupChecklist() override
  {
    if (checklist_) checklist_->activate();
  }
  HttpHelper& http() override { return providers_.http(); }

 private:
  // The root's holders, which outlive the pane this serves.
  AppProviders& providers_;
  QPointer<SetupChecklist> checklist_;
};

}  // namespace

std::unique_ptr<QuickAddPorts> makeTillQuickAdd(AppProviders& providers, SetupChecklist& checklist)
{
  return std::make_unique<TillQuickAdd>(providers, checklist);
}

}  // namespace vel
