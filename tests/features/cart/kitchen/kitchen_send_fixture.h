#pragma once
// The kitchen send tests' set-up: a signed-in till on the fake back end
// with its order, item and kitchen routes, manual kitchen send stored, the
// till's kitchen send over the test's capabilities, the live cart (whose
// server lines it remembers), and the cart's kitchen send with ports the
// test steers.
#include <QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "fake_backend.h"
#include "features/cart/domain/cart_ports.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/presentation/kitchen/kitchen_ticket_placer.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/orders/domain/order_placement.h"
#include "features/shift/domain/shift_guard.h"
#include "kitchen_routes.h"
#include "order_items_routes.h"
#include "order_routes.h"
#include "test_support.h"

namespace kitchen_test {

using Json = nlohmann::ordered_json;

class StubKitchenPorts final : public vel::CartKitchenPorts {
 public:
  std::shared_ptr<vel::KitchenTicketPlacer> placer;
  bool isOnline = true;
  bool delivery = false;
  bool confirmAnswer = false;
  int confirmations = 0;
  int activeOrderUpdates = 0;

  QCoro::Task<bool> online() override { co_return isOnline; }
  void recordFired(const QString& orderId, const QStringList& firedIds, const std::optional<nlohmann::ordered_json>&,
                   const QString& key) override
  {
    fired.push_back({orderId, firedIds, key});
  }
  struct Fired {
    QString orderId;
    QStringList ids;
    QString key;
  };
  std::vector<Fired> fired;
  QCoro::Task<vel::CreateOrderResult> createOrder(vel::SelectedOrderModel draft) override
  {
    co_return co_await placer->createOrder(std::move(draft));
  }
  bool deliveryMode() override { return delivery; }
  bool tableOrderSelected() override { return false; }
  void updateActiveOrderLocally(const vel::Orders&) override { ++activeOrderUpdates; }
  QCoro::Task<bool> confirmSendAll(bool) override
  {
    ++confirmations;
    co_return confirmAnswer;
  }
};

// The cart's ports as the till's: the server lines the cart loads are
// remembered by the test's kitchen send.
class KitchenCartPorts final : public vel::CartPorts {
 public:
  explicit KitchenCartPorts(vel::KitchenSend& kitchen) : kitchen_(&kitchen) {}
  vel::KitchenSend* kitchenSend() override { return kitchen_; }

 private:
  vel::KitchenSend* kitchen_;
};

struct SeenNotice {
  QString kind, text, detail;
};

class KitchenSendFixture : public ::testing::Test {
 protected:
  // Offers get no reply unless a test gives one: the cart keeps its local
  // totals.
  struct NoOffers final : vel::OffersRepo {
    std::optional<Json> answer;
    QCoro::Task<vel::OfferEvaluateOutcome> evaluate(Json) override
    {
      vel::OfferEvaluateOutcome out;
      if (answer) out.evaluation = vel::OfferEvaluation::fromJson(*answer);
      co_return out;
    }
    QCoro::Task<vel::VoucherLookupOutcome> lookupVoucher(QString) override { co_return vel::VoucherLookupOutcome{}; }
  };

  void SetUp() override
  {
    // The store's catalog holds what these cases sell.
    backend.seed()["products"] = nlohmann::ordered_json::parse(R"([{"id": "p-1", "price": "10", "variants": [{"id": "v-9", "size": "Large", "price": "10"}]},
                                                                   {"id": "p-2", "price": "10"}])");
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    vtest::installKitchenRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
    prefs.putString(vel::KitchenSend::kModeKey, QStringLiteral("manual"));
    // The till's store capabilities, as the root makes them and gives them to
    // the kitchen send.
    caps = std::make_unique<vel::StoreCapabilities>(http, prefs);
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    vtest::setLanguage(prefs, QStringLiteral("en"));
    sender = std::make_unique<vel::KitchenSend>(http, prefs, caps.get());
    cart = std::make_unique<vel::OrderDetailsCubit>(repos.reposWith(offers));
    cart->setPorts(std::make_shared<KitchenCartPorts>(*sender));
    auto repo = std::shared_ptr<vel::OrderModelRepo>(std::shared_ptr<vel::OrderModelRepo>(), &orderModel);
    auto orders = std::make_shared<vel::OrderRemoteDataSourceImpl>(prefs,
                                                                   vel::HttpClientHandle(&http.client()));
    // The kitchen send places through the main state, as in the till.
    vel::LayoutServices services;
    vel::OrderPlacement::Options options;
    options.resolveUnanswered = true;
    services.placement = std::make_shared<vel::OrderPlacement>(repo, orders, options);
    services.offlineStore = std::make_shared<vel::OfflineOrderStore>(queueDir.filePath("queue.sqlite"));
    services.cart = cart.get();
    services.capabilities = caps.get();
    services.kitchenSend = sender.get();
    services.shift = &shift;
    layout = std::make_unique<vel::LayoutCubit>(http, prefs, std::move(services),
                                                vel::TillCatalogs{http, prefs});
    ports->placer = std::make_shared<vel::KitchenTicketPlacer>(*layout, *sender, http);
    kitchen = std::make_unique<vel::CartKitchenSend>(*cart, *sender, ports);
    QObject::connect(kitchen.get(), &vel::CartKitchenSend::noticeShown,
                     [this](const QString& k, const QString& t, const QString& d) { notices.push_back({k, t, d}); });
  }
  void TearDown() override
  {
    vtest::drainEvents();
    kitchen.reset();
    ports->placer.reset();
    layout.reset();
    cart.reset();
    sender.reset();
    caps.reset();
    qunsetenv("VELMORA_API_BASE_URL");
  }

  static vel::SelectOrderProductModel line(const char* productId, const char* unit = "10")
  {
    vel::SelectOrderProductModel l;
    l.productId = QString::fromLatin1(productId);
    l.name = QStringLiteral("P ") + l.productId;
    l.initialPrice = QString::fromLatin1(unit);
    l.price = QString::fromLatin1(unit);
    return l;
  }

  // An order on the fake back end, and the cart continuing it with its
  // server lines as the table order loads them.
  void openServerOrder(const Json& items, std::vector<vel::SelectOrderProductModel> extra = {})
  {
    Json order = {{"id", "ord-77"}, {"status", "placed"}, {"order_type", "table"}, {"items", items}};
    backend.seed()["orders"] = Json::array({order});
    const vel::Orders read = vel::Orders::fromJson(order, sender->isManual());
    cart->linkPlacedOrder(read);
    for (auto& l : extra) cart->cart().products.push_back(std::move(l));
  }

  void sendAndWait()
  {
    kitchen->send();
    ASSERT_TRUE(vtest::waitUntil([this] { return !kitchen->sending(); }));
  }

  int ordersHeld() const { return int(backend.seed().value("orders", Json::array()).size()); }
  QList<vtest::FakeRequest> patches() const
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/ord-77/items"), "PATCH");
  }
  QList<vtest::FakeRequest> fires(const QString& id = QStringLiteral("ord-77")) const
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/") + id + QStringLiteral("/kitchen/fire"), "POST");
  }

  vtest::FakeBackend backend;
  // The test's helper, started on the fake back end; it outlives all it is
  // given below.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  std::unique_ptr<vel::StoreCapabilities> caps;
  // The till's kitchen send (the root's in the till).
  std::unique_ptr<vel::KitchenSend> sender;
  NoOffers offers;
  vel::CartRepoSet repos{http, prefs};
  // The till's shift guard (the root's in the till).
  vel::ShiftRepo shiftRepo{http};
  vel::ShiftGuard shift{prefs, shiftRepo};
  vel::OrderModelRepoImpl orderModel{http, shift};
  std::unique_ptr<vel::OrderDetailsCubit> cart;
  QTemporaryDir queueDir;
  std::unique_ptr<vel::LayoutCubit> layout;
  std::shared_ptr<StubKitchenPorts> ports = std::make_shared<StubKitchenPorts>();
  std::unique_ptr<vel::CartKitchenSend> kitchen;
  std::vector<SeenNotice> notices;
};

inline const QString kChef = QStringLiteral("\U0001F468\u200D\U0001F373");

}  // namespace kitchen_test
