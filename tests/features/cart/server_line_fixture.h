/*
 * Supplies what ServerLineVoid works with, a cart, an order action cubit and an approval prompt,
 * so a test can follow a void from the call to the order stored in the fake back end. The cart and
 * the prompt are doubles that record their calls in public members. A test puts a line in
 * cart.lines, fills approval.attempts if a manager is to answer, and calls reduce with the line's
 * identity and the units to keep. The outcome is then read from the cart's records, from the PATCH
 * requests and from the seeded order.
 */
#pragma once
// The server-line void tests' set-up: the demo cashier signed in against the
// fake back end with its order item routes, an order whose items the kitchen
// has partly seen, a small cart and a scripted manager approval.
#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/cart/presentation/server_line_cart.h"
#include "features/cart/presentation/server_line_void.h"
#include "order_items_routes.h"
#include "order_routes.h"
#include "test_support.h"

namespace server_line_test {

using Json = nlohmann::ordered_json;

// Besides recording, the calls really change lines, so a test can check both what the flow asked
// for and what the cart holds afterwards.
class RecordingCart final : public vel::ServerLineCart {
 public:
  std::vector<vel::SelectOrderProductModel> lines;
  QString orderId = QStringLiteral("500");
  QStringList dropped;
  std::vector<quint64> removed;
  std::vector<vel::SelectOrderProductModel> added;
  QStringList errors;

  std::optional<vel::SelectOrderProductModel> lineByIdentity(quint64 identity) const override {
    for (const auto& l : lines)
      if (l.identity() == identity) return l;
    return std::nullopt;
  }
  QString serverOrderId() const override { return orderId; }
  void dropServerLine(const QString& serverItemId) override {
    // Recorded before the search, so a call with an id that no line has still shows up.
    dropped << serverItemId;
    for (auto it = lines.begin(); it != lines.end(); ++it)
      if (it->isServerLine && it->serverItemId == serverItemId) {
        // Erasing invalidates the iterator, so the loop must end here; one call takes out one line
        // at most.
        lines.erase(it);
        return;
      }
  }
  void removeLine(quint64 identity) override {
    removed.push_back(identity);
    std::erase_if(lines, [&](const vel::SelectOrderProductModel& l) { return l.identity() == identity; });
  }
  void addLocalLine(vel::SelectOrderProductModel line) override {
    // The copy has to come first, because the next line moves the argument away.
    added.push_back(line);
    lines.push_back(std::move(line));
  }
  void showError(const QString& text) override { errors << text; }
};

// Submits the scripted approvals in turn until one is accepted; cancels
// ("Back") when the script runs out.
class ScriptedApproval final : public vel::ManagerApprovalPrompt {
 public:
  std::vector<vel::ManagerApprovalResult> attempts;
  std::vector<vel::ManagerApprovalRequest> asked;
  std::vector<std::optional<QString>> answers;

  // verify answers with an error text, or with no value when the approval is accepted. The answers
  // are kept in the order of the attempts tried, and attempts after an accepted one are not used.
  QCoro::Task<bool> ask(vel::ManagerApprovalRequest request, Verifier verify) override {
    // Recorded before anything is verified, so an ask counts even when the script is empty and
    // ends as a cancel.
    asked.push_back(request);
    for (const auto& attempt : attempts) {
      auto verifying = verify(attempt);
      const std::optional<QString> answer = co_await std::move(verifying);
      answers.push_back(answer);
      if (!answer) co_return true;
    }
    co_return false;
  }
};

// The price is 12.5 for each unit, so quantity 2 gives "25" and 3 gives "37.5". A null itemId
// makes a server line without a server item id.
inline vel::SelectOrderProductModel serverLine(const char* itemId, qint64 quantity, const char* name = "Latte") {
  vel::SelectOrderProductModel l;
  l.productId = QStringLiteral("42");
  l.name = QString::fromUtf8(name);
  l.initialPrice = QStringLiteral("12.5");
  l.quantity = quantity;
  l.price = QString::number(12.5 * double(quantity));
  l.isServerLine = true;
  if (itemId) l.serverItemId = QString::fromLatin1(itemId);
  return l;
}

class ServerLineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    // 7001 is in the kitchen already; 7002 is not.
    backend.seed()["orders"] = Json::array({{{"id", 500},
                                             {"status", "preparing"},
                                             {"items", Json::array({{{"id", 7001}, {"sent_to_kitchen", true}},
                                                                    {{"id", 7002}, {"sent_to_kitchen", false}}})}}});
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
  }
  void TearDown() override {
    // The environment and the language belong to the whole process, so values set during one test
    // would otherwise carry over into the next.
    qunsetenv("VELMORA_API_BASE_URL");
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  }

  // Runs the coroutine to its end and gives its result. keep is the number of units to leave: 0
  // voids the whole line.
  bool reduce(quint64 identity, qint64 keep) {
    return vtest::resultOf([&] { return flow.reduce(identity, keep); });
  }
  // Refused requests are in the list too. It is a snapshot, so a test has to call this again after
  // a later request.
  QList<vtest::FakeRequest> patches() { return backend.requestsTo(QStringLiteral("/api/store/order/500/items"), "PATCH"); }
  Json serverItems() { return backend.seed()["orders"][0]["items"]; }

  vtest::FakeBackend backend;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  RecordingCart cart;
  vel::OrderActionCubit actions{http, prefs, nullptr, std::make_shared<vel::OrderPaymentOutcome>(), nullptr};
  ScriptedApproval approval;
  vel::ServerLineVoid flow{cart, actions, approval};
};

}  // namespace server_line_test
