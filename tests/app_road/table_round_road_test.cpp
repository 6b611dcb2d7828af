// The split button on an order the back end already holds (a table's order
// sent to the kitchen), in the assembled till worked by its objectNames: the
// lines added since go onto the order as a round first, the cart then holds
// the order as the back end returned it, and the split sheet opens for it. A
// table closed meanwhile keeps the new lines in the cart, says so, and opens
// no sheet.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "checkout_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_backend.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "kitchen_routes.h"
#include "order_items_routes.h"
#include "order_routes.h"
#include "test_support.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class TableRoundRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installOrderRoutes(backend);
    vtest::installKitchenRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    vtest::installCheckoutRoutes(backend);
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
    openShiftFromItsPane();
    root->core().kitchenSend().setLocal(true);
  }
  void TearDown() override
  {
    root->core().kitchenSend().setLocal(false);
    TillRoad::TearDown();
  }
  void addTea(int quantity)
  {
    SelectOrderProductModel line;
    line.productId = QStringLiteral("1");
    line.name = QStringLiteral("Tea");
    line.initialPrice = QStringLiteral("3");
    line.price = QString::number(3 * quantity);
    line.quantity = quantity;
    root->core().providers().orderDetailsCubit()->selectOrder(line);
  }
  // Two teas sent to the kitchen: an order on the back end, linked to the
  // cart; then one more tea, not yet on it.
  QString orderWithANewLine()
  {
    addTea(2);
    CartKitchenSend* kitchen = root->core().providers().cartKitchenSend();
    LayoutCubit* layout = root->core().providers().layoutCubit();
    kitchen->send();
    EXPECT_TRUE(vtest::waitUntil([&] { return !kitchen->sending() && !layout->isPlacingOrder(); }));
    vtest::drainEvents();
    const OrderDetailsCubit& cart = *root->core().providers().orderDetailsCubit();
    const QString id = cart.cart().serverOrderId.value_or(QString());
    EXPECT_FALSE(id.isEmpty());
    addTea(1);
    EXPECT_EQ(cart.cart().newLines().size(), 1u);
    return id;
  }
  // A notice of the kitchen send may still lie over the header: tap again.
  void openSplitFromThePayScreen(const QString& orderId)
  {
    ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
    ASSERT_TRUE(waitFor("pay-split"));
    ASSERT_TRUE(tapUntil("pay-split", [&] { return !rounds(orderId).isEmpty(); }))
        << "split busy " << root->checkout().payScreen().splitBusy() << ", placing " << root->checkout().payScreen().placing() << ", order "
        << root->core().providers().orderDetailsCubit()->cart().serverOrderId.value_or(QString()).toStdString();
  }
  QList<vtest::FakeRequest> rounds(const QString& orderId)
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/") + orderId + QStringLiteral("/items"), "PATCH");
  }
  std::string story()
  {
    QStringList out;
    if (AppNoticeHostState* host = AppNoticeHostState::globalHost())
      for (const auto& n : host->shown()) out << QStringLiteral("notice: ") + n.text;
    for (const auto& r : backend.requests())
      out << QString::fromLatin1(r.method) + u' ' + r.path + (r.method == "PATCH" ? QString::fromUtf8(r.body) : QString());
    return out.join(u'\n').toStdString() + "\n" + backend.seed()["orders"].dump().substr(0, 3000);
  }
  static bool noticeShown(const QString& text)
  {
    return vtest::waitUntil([&] {
      AppNoticeHostState* host = AppNoticeHostState::globalHost();
      if (!host) return false;
      for (const auto& n : host->shown())
        if (n.text == text) return true;
      return false;
    });
  }
};

TEST_F(TableRoundRoad, TheNewLinesGoOntoTheOrderBeforeTheSplitSheetOpens)
{
  const QString orderId = orderWithANewLine();
  ASSERT_FALSE(orderId.isEmpty());
  openSplitFromThePayScreen(orderId);
  ASSERT_TRUE(waitFor(QStringLiteral("split-sheet"))) << story();
  ASSERT_EQ(rounds(orderId).size(), 1);
  const auto body = rounds(orderId)[0].json();
  ASSERT_EQ(body["items"].size(), 1u) << body.dump();
  EXPECT_EQ(body["items"][0]["product_id"], "1");
  EXPECT_EQ(body["items"][0]["quantity"], 1);
  EXPECT_FALSE(rounds(orderId)[0].header("Idempotency-Key").isEmpty());
  const OrderDetailsCubit& cart = *root->core().providers().orderDetailsCubit();
  EXPECT_TRUE(cart.cart().newLines().empty()) << "the cart holds the order as the back end returned it";
  EXPECT_EQ(cart.cart().serverOrderId.value_or(QString()), orderId);
  int quantity = 0;
  for (const auto& item : backend.seed()["orders"][0]["items"]) quantity += item.value("quantity", 0);
  EXPECT_EQ(quantity, 3) << "the order has all three teas to pay";
}

TEST_F(TableRoundRoad, AClosedTableKeepsTheNewLinesAndOpensNoSheet)
{
  const QString orderId = orderWithANewLine();
  ASSERT_FALSE(orderId.isEmpty());
  backend.enqueue("PATCH", QStringLiteral("/api/store/order/") + orderId + QStringLiteral("/items"),
                  vtest::FakeResponse::json(409, {{"code", "table_closed"}, {"message", "closed"}}));
  openSplitFromThePayScreen(orderId);
  ASSERT_TRUE(noticeShown(
      QStringLiteral("This table was closed — the new lines are still in the cart; send them as a new order.")));
  const OrderDetailsCubit& cart = *root->core().providers().orderDetailsCubit();
  EXPECT_FALSE(cart.cart().serverOrderId.has_value());
  ASSERT_EQ(cart.cart().products.size(), 1u);
  EXPECT_FALSE(cart.cart().products[0].isServerLine);
  EXPECT_EQ(cart.cart().products[0].quantity, 1);
  EXPECT_FALSE(find(QStringLiteral("split-sheet")));
  EXPECT_FALSE(root->checkout().payScreen().splitBusy());
}

}  // namespace
}  // namespace vel
