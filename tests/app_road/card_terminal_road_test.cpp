// A card sale charged on the store's terminal, in the assembled till worked
// by its objectNames: the card page offers "Pay on terminal", the terminal's
// approval is placed once as a paid card sale carrying the terminal's data,
// and the approval is bound to that order, so the next sale charges anew. A
// declined card places nothing and the page says why; a placement refused
// after the charge keeps the approval, says so, and the retry places without
// a second charge; a second tap while the terminal waits and a store paused
// for sync only charge no card.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "catalog_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/store_sync_only.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_backend.h"
#include "fake_payment_terminal.h"
#include "features/card_terminal/card_payment_controller.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/home/presentation/layout_cubit.h"
#include "menu_catalog.h"
#include "order_routes.h"
#include "test_support.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

// Each test works the till through its screens and then reads both ends of the sale:
// `terminal->sales` for what was charged, `placements()` for what was posted, `orders()` for what
// the back end stored. SetUp leaves a cashier signed in with a shift open, and `sellOneOnCard()`
// brings an espresso-sized sale of one product to the card page, where the test taps
// `card-confirm`. Answers other than an approval are queued on the fake terminal before that tap,
// since with nothing queued it approves.
class CardTerminalRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    // `sellOneOnCard()` taps the tile of product m1, so the seeded catalogue has to hold it.
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    // Made before `TillRoad::SetUp()`, so that `platform()` has a terminal to hand over: until
    // this line the pointer is null.
    terminal = std::make_shared<vtest::FakePaymentTerminal>();
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
    // The tests compare English button and sheet texts. A failed ASSERT inside a helper only
    // leaves that helper, so the wrapper is what stops SetUp here.
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
    openShiftFromItsPane();
  }
  // The store's card terminal is a fake one.
  TillPlatform platform() override
  {
    TillPlatform parts = vtest::testPlatform();
    // The till and the fixture share one terminal object, so answers queued by a test reach the
    // till and its charges show up in `terminal->sales`.
    parts.cardTerminal = terminal;
    return parts;
  }
  // A plain product into the cart, the pay screen, the card page.
  void sellOneOnCard()
  {
    OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
    // A second sale in the same test starts here while the first may still be clearing its cart.
    // Waiting for zero lines makes the count of 1 below the work of this tap alone.
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 0; }));
    click("pos-nav-menu");
    ASSERT_TRUE(waitFor("product-tile-m1"));
    click("product-tile-m1");
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
    // A line in the cart is not yet a cart that can be charged, so the pay button is left alone
    // until the cubit says so.
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
    click("pay-method-0");
    ASSERT_TRUE(waitFor("pay-page-card"));
  }
  // Counts over the whole test, so a second sale is awaited as 2. Were the key missing, `[]` would
  // add a null, whose size is 0.
  int orders() { return int(backend.seed()["orders"].size()); }
  // The requests as the till sent them, for checks on the body itself.
  QList<vtest::FakeRequest> placements()
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  }
  // Polls, because the host may not exist yet and the notice comes some time after the tap. The
  // text must match in full; false means it was not seen before the wait ran out.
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
  // A notice without a detail counts as an empty one, so an empty `detail` would match it: pass
  // the full text expected.
  static bool noticeWithDetail(const QString& detail)
  {
    return vtest::waitUntil([&] {
      AppNoticeHostState* host = AppNoticeHostState::globalHost();
      if (!host) return false;
      for (const auto& n : host->shown())
        if (n.detail.value_or(QString()) == detail) return true;
      return false;
    });
  }
  void newOrder()
  {
    ASSERT_TRUE(waitFor("paid-new-order"));
    click("paid-new-order");
    ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
  }

  std::shared_ptr<vtest::FakePaymentTerminal> terminal;
};

TEST_F(CardTerminalRoad, AnApprovedChargeIsPlacedOnceWithTheTerminalsDataAndBoundToItsOrder)
{
  sellOneOnCard();
  EXPECT_FALSE(find("card-last4") && find("card-last4")->isVisible()) << "no slip to type with a terminal";
  // Read before the charge, because the cart is emptied once the sale is placed.
  const Decimal total = root->core().providers().layoutCubit()->orderTotalDue();
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-confirm").startsWith(u"Pay on terminal "); }))
      << shownText("card-confirm").toStdString();
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20)));
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_EQ(terminal->sales[0].amount, total);
  const auto& placed = backend.seed()["orders"][0];
  EXPECT_EQ(placed["method"], "credit");
  EXPECT_EQ(placed["payment_status"], "paid");
  ASSERT_EQ(placements().size(), 1);
  const auto body = placements()[0].json();
  ASSERT_TRUE(body.contains("card_payment")) << body.dump();
  const auto& card = body["card_payment"];
  EXPECT_EQ(card["provider"], "fake");
  EXPECT_EQ(card["terminal_id"], "T-0042");
  // The reference the charge was made under travels as the order's idempotency key, which ties the
  // two together.
  EXPECT_EQ(card["idempotency_key"], terminal->sales[0].ref.toStdString());
  EXPECT_EQ(card["rrn"], "612345678901");
  EXPECT_EQ(card["auth_code"], "A1B2C3");
  EXPECT_EQ(card["last4"], "4242");
  EXPECT_EQ(card["scheme"], "visa");
  EXPECT_EQ(card["captured_at"], "2026-12-16T21:05:00.000Z");
  newOrder();
  CardPaymentController& cards = root->cardTerminal().cardPayments();
  // The ledger finds the attempt by the order's id. The id is read as a string, and the JSON
  // library throws if it is a number.
  const CardAttemptPtr bound = cards.ledger().forOrder(QString::fromStdString(placed["id"].get<std::string>()));
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->ref, terminal->sales[0].ref);
  EXPECT_FALSE(cards.held()) << "the approval paid its order";

  // The next sale of the same total is charged anew.
  sellOneOnCard();
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 2; }, std::chrono::seconds(20)));
  ASSERT_EQ(terminal->sales.size(), 2);
  // Same product and same total, yet a new reference: an approval already bound to an order must
  // not pay for another.
  EXPECT_NE(terminal->sales[1].ref, terminal->sales[0].ref);
  EXPECT_EQ(placements().back().json()["card_payment"]["idempotency_key"], terminal->sales[1].ref.toStdString());
}

TEST_F(CardTerminalRoad, ADeclinedCardPlacesNothingAndTheSheetSaysWhy)
{
  // Answers only the first charge. The second finds the queue empty and is approved, which gives 2
  // sales and 1 placement at the end.
  terminal->answers.push_back({TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds});
  sellOneOnCard();
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"Payment not completed"; }))
      << shownText("card-terminal-heading").toStdString() << " after " << terminal->sales.size() << " sales, "
      << placements().size() << " placements";
  EXPECT_EQ(shownText("card-terminal-body"), u"Insufficient funds. Ask for another card or cash.");
  EXPECT_EQ(terminal->sales.size(), 1);
  EXPECT_TRUE(placements().empty());
  EXPECT_EQ(orders(), 0);
  EXPECT_FALSE(root->cardTerminal().cardPayments().held());
  EXPECT_FALSE(root->core().providers().orderDetailsCubit()->cart().cardPayment) << "the draft carries no charge";

  // Another card from the sheet: approved, shown, then placed once.
  click("card-terminal-primary");
  // Awaited before the order, since the sheet is gone once the sale is through.
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"Approved"; }));
  // The text holds invisible marks, U+2066 and U+2069, that isolate the card's digits as
  // left-to-right; the comparison is exact, so they belong in it.
  EXPECT_EQ(shownText("card-terminal-detail-0"), u"Card: \u2066•••• 4242 · visa\u2069");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(terminal->sales.size(), 2);
  EXPECT_EQ(placements().size(), 1);
  EXPECT_FALSE(root->cardTerminal().chargeSheet().shown());
  EXPECT_TRUE(shownText("card-error").isEmpty());
}

TEST_F(CardTerminalRoad, PayCashFromTheSheetShowsTheCashPage)
{
  terminal->answers.push_back({TerminalTxnStatus::cancelled, std::nullopt});
  sellOneOnCard();
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"Payment cancelled"; }));
  EXPECT_EQ(shownText("card-terminal-body"), u"Nothing was charged.");
  click("card-terminal-secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("pay-page-cash") != nullptr; }));
  EXPECT_FALSE(root->cardTerminal().chargeSheet().shown());
  EXPECT_EQ(root->core().providers().layoutCubit()->state().paymentMethod, "cash");
  EXPECT_TRUE(placements().empty());
}

TEST_F(CardTerminalRoad, ARefusedPlacementKeepsTheChargeAndTheRetryDoesNotChargeAgain)
{
  // Used up by the first placement; the retry reaches the installed order route and is stored.
  backend.enqueue("POST", QStringLiteral("/api/store/order/place-order"),
                  vtest::FakeResponse::json(422, {{"message", "Product is out of stock"}}));
  sellOneOnCard();
  click("card-confirm");
  ASSERT_TRUE(noticeWithDetail(
      QStringLiteral("The card is charged and held for this order — continue without tapping it again")));
  EXPECT_EQ(orders(), 0);
  EXPECT_TRUE(root->cardTerminal().cardPayments().held());
  // The changed label shows that the page knows of the held approval, so the second tap is made
  // only after it.
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-confirm").startsWith(u"Place order (card charged) "); }))
      << shownText("card-confirm").toStdString();

  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(terminal->sales.size(), 1) << "the held approval pays the order";
  EXPECT_EQ(placements().back().json()["card_payment"]["idempotency_key"], terminal->sales[0].ref.toStdString());
}

TEST_F(CardTerminalRoad, ASecondTapWhileTheTerminalWaitsChargesNothingMore)
{
  // Set before the tap, so that the charge stays open until `release()`.
  terminal->holdAnswers();
  sellOneOnCard();
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return terminal->sales.size() == 1; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("card-confirm")->property("busy").toBool(); }))
      << "the page shows the charge running";
  click("card-confirm");
  // Lets the second tap be handled while the first charge is still open; released sooner, the test
  // would not cover the overlap.
  vtest::drainEvents();
  terminal->release();
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(terminal->sales.size(), 1);
  EXPECT_EQ(placements().size(), 1);
}

TEST_F(CardTerminalRoad, APausedStoreChargesNoCard)
{
  sellOneOnCard();
  // Paused only after the cart and the card page are ready, so it is the confirm tap that meets
  // the pause.
  ASSERT_TRUE(root->core().syncOnly().markFrom(nlohmann::ordered_json{{"code", "store_sync_only"}}));
  click("card-confirm");
  // Waiting for the notice first means the tap has been handled by the time the two lists are
  // checked for being empty.
  EXPECT_TRUE(noticeShown(StoreSyncOnly::saleBlockedMessage()));
  EXPECT_TRUE(terminal->sales.isEmpty());
  EXPECT_TRUE(placements().isEmpty());
  root->core().syncOnly().clear();
}

}  // namespace
}  // namespace vel
