// A cash sale taken while the back end is gone waits on the till as one
// unsynced operation shown under the main screen's top bar; once the back
// end is back, "Sync now" uploads it, the strip goes, and the back end
// holds the sale once.
#include <QQuickItem>
#include <QtCore/QUrlQuery>

#include "app_root/modules/offline_sync_module.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "offline_sync_routes.h"
#include "order_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class OfflineSyncRoad : public vtest::TillRoad {
 protected:
  QString bannerTitle()
  {
    QQuickItem* strip = find(QStringLiteral("pos-unsynced-strip"));
    QQuickItem* banner = strip ? vtest::findItem(strip, QStringLiteral("pos-unsynced-banner")) : nullptr;
    return banner ? banner->property("title").toString() : QString();
  }
  bool stripShown()
  {
    QQuickItem* strip = find(QStringLiteral("pos-unsynced-strip"));
    return strip && strip->isVisible() && strip->height() > 0;
  }
};

TEST_F(OfflineSyncRoad, AnOfflineCashSaleIsUploadedBySyncNowOnce)
{
  vtest::installOrderRoutes(backend);
  vtest::installOfflineSyncRoutes(backend);
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  signInAsCashier();
  ASSERT_FALSE(stripShown());

  SelectOrderProductModel line;
  line.productId = QStringLiteral("1");
  line.initialPrice = QStringLiteral("3");
  line.price = QStringLiteral("3.0");
  line.quantity = 1;
  root->core().providers().orderDetailsCubit()->selectOrder(line);
  LayoutCubit* layout = root->core().providers().layoutCubit();
  SelectedOrderModel draft = root->core().providers().orderDetailsCubit()->cart();
  draft.method = QStringLiteral("cash");
  layout->setPaidAmount(QStringLiteral("10"));
  backend.stop();
  const auto state = vtest::resultOf([&] { return layout->createOrder(draft); }, std::chrono::seconds(60));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSavedOffline) << state->message.toStdString();
  const QString clientId = state->report->model.clientOrderId.value_or(QString());

  // The main screen reloads the queue: one operation waits.
  ASSERT_TRUE(vtest::waitUntil([&] { return stripShown(); }, std::chrono::seconds(10)));
  EXPECT_EQ(bannerTitle(), QStringLiteral("1 operation not synced yet"));

  // The back end comes back. Every upload the till starts by itself meanwhile
  // is refused with a 5xx, so the cashier's tap is what uploads the sale (the
  // till's own retries wait seconds, far longer than the tap takes).
  OfflineSyncCubit& cubit = root->offlineSync().cubit();
  const bool sawItGone = !cubit.state().isOnline;
  nlohmann::ordered_json faults = nlohmann::ordered_json::array();
  for (int i = 0; i < 100; ++i) faults.push_back("5xx");
  backend.seed()["batch_sync_faults"] = faults;
  ASSERT_TRUE(backend.start());
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().isOnline; }, std::chrono::seconds(40)));
  const QString batchPath = QStringLiteral("/api/store/order/batch-sync");
  if (sawItGone) {
    ASSERT_TRUE(vtest::waitUntil(
        [&] { return !backend.requestsTo(batchPath).isEmpty() && !cubit.state().isSyncing; }, std::chrono::seconds(20)));
  }
  ASSERT_TRUE(vtest::waitUntil([&] { return !cubit.state().isSyncing; }, std::chrono::seconds(20)));
  backend.seed()["batch_sync_faults"] = nlohmann::ordered_json::array();
  ASSERT_TRUE(stripShown());

  // The orders list loads again once the run that uploads the sale ends.
  const auto listLoads = [&] {
    int n = 0;
    for (const auto& r : backend.requestsTo(QStringLiteral("/api/store/order"), "GET"))
      if (!r.query.hasQueryItem(QStringLiteral("needs_approval")) && r.query.queryItemValue(QStringLiteral("per_page")) != u"1") ++n;
    return n;
  };
  const int loadsBefore = listLoads();
  QQuickItem* strip = find(QStringLiteral("pos-unsynced-strip"));
  click(QStringLiteral("appNotice.action"), strip);
  ASSERT_TRUE(vtest::waitUntil([&] { return !stripShown(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(vtest::waitUntil([&] { return listLoads() > loadsBefore; }, std::chrono::seconds(10)));
  int held = 0;
  for (const auto& o : backend.seed()["orders"])
    if (o.value("client_order_id", nlohmann::ordered_json()) == clientId.toStdString()) ++held;
  EXPECT_EQ(held, 1);
  EXPECT_TRUE(vtest::resultOf([&] { return root->offlineSync().store()->readAll(); }).empty());
  EXPECT_EQ(cubit.state().pendingCount(), 0);
}

}  // namespace
}  // namespace vel
