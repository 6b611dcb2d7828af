#pragma once
// The order tests' set-up: an in-memory preference store holding the demo
// cashier's token, the fake back end with its order routes, and the
// fixture's own HTTP helper pointed at it.
#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "order_routes.h"
#include "auth_routes.h"
#include "test_support.h"

namespace orders_test {

// Runs `task` to its end with the event loop spinning. The result lives in a
// shared holder, so a failed wait cannot leave the coroutine writing into a
// finished test.
template <class T>
QCoro::Task<void> driveInto(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out) {
  out->emplace(co_await std::move(task));
}

template <class T>
std::optional<T> finish(QCoro::Task<T> task) {
  auto out = std::make_shared<std::optional<T>>();
  auto running = driveInto(std::move(task), out);
  const bool done = vtest::waitUntil([out] { return out->has_value(); }, std::chrono::seconds(20));
  EXPECT_TRUE(done);
  return done ? std::move(*out) : std::nullopt;
}

// An answer whose head arrives and whose body never does: the connection
// breaks under the till.
inline vtest::FakeResponse brokenAnswer() {
  vtest::FakeResponse r = vtest::FakeResponse::json(200, {{"data", {{"id", "lost"}}}});
  r.closeAfterBytes = 0;
  return r;
}

class OrdersBackendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store's catalog holds what these cases sell.
    backend.seed()["products"] = nlohmann::ordered_json::parse(R"([{"id": "p-1", "price": "4.50"}])");
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
  }
  void TearDown() override {
    qunsetenv("VELMORA_API_BASE_URL");
  }

  int ordersHeld() const { return int(backend.seed().value("orders", nlohmann::ordered_json::array()).size()); }

  vtest::FakeBackend backend;
  // Declared before what the tests hand it to, so it outlives them.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
};

}  // namespace orders_test
