// Split by items: the guests' dues, exact at the currency's places and
// adding up to the total; their tenders against the fake back end, each
// under the sheet's key for that guest, a lost answer retried booking one
// tender; the settle; and the way out after a payment left unconfirmed.
#include "orders_backend_fixture.h"

#include "checkout_routes.h"
#include "core/i18n/app_i18n.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/orders/presentation/split/split_by_items_sheet.h"

namespace vel {
namespace {

using SplitJson = nlohmann::ordered_json;

// Keeps the expected dues exact; the text has to parse, as the result is dereferenced without a
// check.
Decimal splitDueDec(const char* text) { return *Decimal::parse(text); }

TEST(SplitDues, TheDuesAddUpToTheTotalAndTheLastGuestTakesTheRest)
{
  // `lines` holds one sum per guest and `dues` one amount per guest. `paid` is keyed by the
  // guest's index from 0, so key 2 is the third guest.
  struct Case {
    const char* what;
    const char* total;
    std::vector<const char*> lines;
    std::map<int, Decimal> paid;
    int decimals;
    std::vector<const char*> dues;
  };
  // Shares are rounded and the last open guest takes the rest: 1.005 halved is 0.5025, so 0.503
  // and then 0.502. In the last case guest 2 already paid 33.33, so guest 1 is the last one open
  // and gets 100 - 33.33 - 33.33 = 33.34. With lines of 0 only, the first guest owes everything.
  const Case cases[] = {
      {"three equal guests", "100", {"10", "10", "10"}, {}, 2, {"33.33", "33.33", "33.34"}},
      {"a discount shared", "95", {"60", "40"}, {}, 2, {"57", "38"}},
      {"three decimals", "10", {"1", "1", "1"}, {}, 3, {"3.333", "3.333", "3.334"}},
      // Two places would have dropped 0.005 of a three-place currency.
      {"a three-place total", "1.005", {"1", "1"}, {}, 3, {"0.503", "0.502"}},
      {"lines of 0 only", "40", {"0", "0"}, {}, 2, {"40", "0"}},
      {"the first guest takes all", "25", {"25", "0"}, {}, 2, {"25", "0"}},
      {"a paid guest keeps his amount", "100", {"10", "10", "10"}, {{2, splitDueDec("33.33")}}, 2, {"33.33", "33.34", "33.33"}},
  };
  for (const Case& c : cases) {
    std::vector<Decimal> lines;
    for (const char* l : c.lines) lines.push_back(splitDueDec(l));
    const std::vector<Decimal> dues = splitDues(splitDueDec(c.total), lines, c.paid, c.decimals);
    ASSERT_EQ(dues.size(), c.dues.size()) << c.what;
    Decimal sum;
    for (std::size_t i = 0; i < dues.size(); ++i) {
      EXPECT_EQ(dues[i], splitDueDec(c.dues[i])) << c.what << " guest " << i;
      sum += dues[i];
    }
    // Checked apart from the single dues, so a case whose expected amounts do not add up to its
    // total fails as well.
    EXPECT_EQ(sum, splitDueDec(c.total)) << c.what;
  }
}

class SplitByItemsTest : public orders_test::OrdersBackendFixture {
 protected:
  // The order's 30 is a's 12 plus b's 9 * 2 = 18; the canceled line c must not count. The remote
  // source is made last, on the HTTP helper that the base set-up has prepared.
  void SetUp() override {
    OrdersBackendFixture::SetUp();
    vtest::installCheckoutRoutes(backend);
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    backend.seed()["orders"] = SplitJson::parse(R"([{"id": "sp-1", "order_number": 9, "status": "served",
        "payment_status": "unpaid", "total_price": "30", "items": [
        {"id": "a", "price": "12", "product": {"name": "Soup", "name_en": "Soup"}},
        {"id": "b", "price": "9", "quantity": 2, "product": {"name": "Cake", "name_en": "Cake"}},
        {"id": "c", "price": "5", "item_status": "canceled"}]}])");
    remote = std::make_unique<CheckoutRemoteDs>(http);
  }
  // The remote source is dropped before the base takes down what it was built on.
  void TearDown() override {
    remote.reset();
    I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
    OrdersBackendFixture::TearDown();
  }
  // Parses the order from the seed at each call, so it reflects what the back end has booked so
  // far.
  Orders order() const { return Orders::fromJson(backend.seed()["orders"][0]); }
  SplitJson tenders() const { return backend.seed()["orders"][0].value("tenders", SplitJson::array()); }

  std::unique_ptr<CheckoutRemoteDs> remote;
};

TEST_F(SplitByItemsTest, ALostTenderAnswerRetriedBooksOneTenderAndTheSettleClosesTheOrder)
{
  SplitByItemsSheet sheet{*remote, nullptr, order(), QStringLiteral("SAR")};
  sheet.more();
  sheet.fewer();
  sheet.assign(QStringLiteral("b"), 1);
  // One guest added and removed again leaves the two the sheet opens with. Moving b to guest 1
  // splits the 30 into 12 and 18.
  EXPECT_EQ(sheet.dues(), (std::vector<Decimal>{Decimal(12), Decimal(18)}));
  // With this fault the tender is booked but its answer does not arrive, which is why the retry
  // below must not book a second one.
  backend.seed()["tender_faults"] = SplitJson::array({"lose"});
  vtest::resultOf([&] { return sheet.payGuest(1, QStringLiteral("card")); });
  EXPECT_FALSE(sheet.error().isEmpty());
  // Tried once: the guests and lines stand, and the card is kept.
  EXPECT_TRUE(sheet.frozen());
  // From here the sheet ignores changes: after a tender that may have been booked, another split
  // could charge a guest a different amount under the same key.
  sheet.assign(QStringLiteral("b"), 0);
  sheet.more();
  EXPECT_EQ(sheet.guestCount(), 2);
  EXPECT_EQ(sheet.dues()[1], Decimal(18));
  // Cash is asked for, but the retry repeats the card tender with the same key and body, so the
  // back end can recognise it.
  vtest::resultOf([&] { return sheet.payGuest(1, QStringLiteral("cash")); });
  EXPECT_TRUE(sheet.error().isEmpty());
  ASSERT_EQ(tenders().size(), 1u);
  EXPECT_EQ(tenders()[0]["method"], "card");
  // With guest 0 paid too, nothing is open any more and the sheet settles the order by itself.
  vtest::resultOf([&] { return sheet.payGuest(0, QStringLiteral("cash")); });
  EXPECT_TRUE(sheet.settled());
  EXPECT_EQ(tenders().size(), 2u);
  const auto posts = backend.requestsTo(QStringLiteral("/api/store/order/sp-1/tenders"), "POST");
  // Three requests for two tenders: the lost one, its retry and guest 0's. The key ends in the
  // guest's index, which keeps the two guests' payments apart.
  ASSERT_EQ(posts.size(), 3);
  EXPECT_TRUE(posts[0].header("Idempotency-Key").endsWith("-g1"));
  EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
  EXPECT_EQ(posts[0].body, posts[1].body);
  EXPECT_TRUE(posts[2].header("Idempotency-Key").endsWith("-g0"));
  EXPECT_EQ(backend.seed()["orders"][0]["payment_status"], "paid");
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/sp-1/settle"), "POST").size(), 1);
  // The settle also leaves its outcome with the remote source under the order's id, where it can
  // be picked up after the sheet is gone.
  EXPECT_EQ(remote->outcomes().takeOrLegacy(QStringLiteral("sp-1")).paymentStatus, QStringLiteral("paid"));
}

TEST_F(SplitByItemsTest, APaymentLeftUnconfirmedStopsTheSettleAndBackLeavesTheSheet)
{
  SplitByItemsSheet sheet{*remote, nullptr, order(), QStringLiteral("SAR")};
  // Nothing was assigned, so all lines lie with guest 0, who owes the full 30.
  EXPECT_EQ(sheet.dues(), (std::vector<Decimal>{Decimal(30), Decimal(0)}));
  // A 200 that says only "ok" names no tender. The sheet must not take the status alone as proof
  // that the money was booked.
  backend.enqueue("POST", QStringLiteral("/api/store/order/sp-1/tenders"),
                  vtest::FakeResponse::json(200, {{"message", "ok"}}));
  vtest::resultOf([&] { return sheet.payGuest(0, QStringLiteral("cash")); });
  EXPECT_FALSE(sheet.settled());
  EXPECT_EQ(sheet.error(), QStringLiteral("The system did not confirm one payment. Close and finish the payment from Orders."));
  // Settling now would close the order on a payment nobody confirmed, so no settle request may go
  // out.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/sp-1/settle"), "POST").isEmpty());
  vtest::resultOf([&] { return sheet.close(); });
  // Closing ends the sheet as left unconfirmed and not as settled, so its caller can tell the two
  // endings apart.
  EXPECT_TRUE(sheet.leftUnconfirmed());
  EXPECT_FALSE(sheet.settled());
}

}  // namespace
}  // namespace vel
