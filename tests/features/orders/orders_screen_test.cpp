// The orders screen's pure parts: the grid's columns and chip badges, the
// order card's fields from a record, the tones, the grid's case, footer and
// banner, the Arabic order counts, and how a complaint reads; and the
// card's paper kitchen ticket when the kitchen screens did not get an order.
#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QCoroSignal>

#include <cmath>
#include <limits>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/orders/presentation/orders_list_state.h"
#include "features/orders/presentation/screen/order_card_kitchen_print.h"
#include "features/orders/presentation/screen/order_card_row.h"
#include "features/orders/presentation/screen/order_filters_sheet.h"
#include "features/orders/presentation/screen/order_issues_view.h"
#include "features/orders/presentation/screen/orders_screen_model.h"
#include "test_support.h"

namespace vel {
namespace {

using ScreenJson = nlohmann::ordered_json;

// Builds a complete record from fixed defaults, a paid take-away order placed at 08:00 UTC, and
// lets each test name just the fields it cares about.
Orders screenOrder(ScreenJson extra)
{
  ScreenJson j{{"id", "o-1"},         {"order_number", 7},         {"order_type", "take_away"},
               {"status", "placed"},  {"payment_status", "paid"}, {"total_price", "12.5"},
               {"created_at", "2026-12-19T08:00:00Z"}};
  // Assigning by key replaces a default or adds a new field, so {"status", "canceled"} overrides
  // "placed" while "pickup_code" is added. An empty argument arrives as a null JSON value, which
  // has nothing to iterate, and the defaults stand.
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return Orders::fromJson(j, true);  // held lines stay held, as with manual firing
}

// The id doubles as the product name in both languages, so an expected text such as "2× a" points
// straight at its item; the 2 is the fixed quantity. Without a kitchen argument the record has no
// kitchen_state key at all, rather than a null one.
ScreenJson screenItem(const char* id, const char* status, const char* kitchen = nullptr)
{
  ScreenJson j{{"id", id}, {"quantity", 2}, {"item_status", status}, {"product", {{"id", "1"}, {"name", id}, {"name_en", id}}}};
  if (kitchen) j["kitchen_state"] = kitchen;
  return j;
}

// Turns a record into the card under test. The context is fixed, so a result depends on the record
// and the two kitchen flags alone.
OrderCardRow cardOf(ScreenJson extra, bool kitchenScreens = false, bool kitchenUnreachable = false)
{
  OrderCardContext c;
  c.kitchenScreens = kitchenScreens;
  c.kitchenUnreachable = kitchenUnreachable;
  c.currencyCode = QStringLiteral("SAR");
  // Half an hour after the default created_at, which is where the expected age of "30 min" comes
  // from. Changing either time changes that text.
  c.now = QDateTime::fromString(QStringLiteral("2026-12-19T08:30:00Z"), Qt::ISODate);
  return OrderCardRow::of(screenOrder(std::move(extra)), c);
}

class OrdersScreenTexts : public ::testing::Test {
 protected:
  // The expected texts are in English and the language lives in a process-wide singleton, so it is
  // set before each test rather than relied on from an earlier one.
  void SetUp() override { I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
};

TEST(OrdersScreenGrid, ColumnsFollowTheGridWidthAndBadgesClampAt999)
{
  // Pairs on both sides of each step: 563 gives one column and 564 two, 833 two and 834 three. The
  // far larger 5000 still gives three, so that is the ceiling.
  const std::pair<double, int> widths[] = {{0, 1}, {563, 1}, {564, 2}, {833, 2}, {834, 3}, {899, 3}, {5000, 3}};
  for (const auto& [width, columns] : widths) EXPECT_EQ(OrdersScreenModel::columnsFor(width), columns) << width;
  // Comparisons with NaN are false, so a width that is not a number could fall through to any
  // branch; it has to end at one column, as a width of zero does.
  EXPECT_EQ(OrdersScreenModel::columnsFor(std::numeric_limits<double>::quiet_NaN()), 1);
  // 999 is the last count shown as it is. Zero and an unknown count both give an empty text, so a
  // chip never reads "0".
  EXPECT_EQ(ordersChipCount(999), QStringLiteral("999"));
  EXPECT_EQ(ordersChipCount(1000), QStringLiteral("999+"));
  EXPECT_EQ(ordersChipCount(0), QString());
  EXPECT_EQ(ordersChipCount(std::nullopt), QString());
}

TEST_F(OrdersScreenTexts, TheCardShowsTwoLiveItemsAndTellsOfTheRest)
{
  // With b rejected and d canceled, the live lines are a, c and e. The first two are named and the
  // third becomes "+1": the tag counts lines, not pieces, since e alone has a quantity of 2.
  const OrderCardRow three = cardOf({{"items", ScreenJson::array({screenItem("a", "pending"), screenItem("b", "rejected"),
                                                                  screenItem("c", "pending"), screenItem("d", "canceled"),
                                                                  screenItem("e", "pending")})}});
  EXPECT_EQ(three.itemsText, QStringLiteral("2× a · 2× c"));
  EXPECT_EQ(three.moreTag, QStringLiteral("+1"));
  // Exactly two live lines fill the text, so the tag must be empty and not "+0".
  const OrderCardRow two = cardOf({{"items", ScreenJson::array({screenItem("a", "pending"), screenItem("c", "pending")})}});
  EXPECT_EQ(two.moreTag, QString());
  const OrderCardRow none = cardOf({});
  EXPECT_EQ(none.itemsText, QString());
}

TEST_F(OrdersScreenTexts, PillsContextLinesPaymentTagsAndQuickActionsFollowTheRecord)
{
  // The cancel reason reaches the pill text, and the unpaid status must not bring up "collect" on
  // a cancelled order, though the same payment status does so on a placed one further down.
  const OrderCardRow failed = cardOf({{"status", "canceled"}, {"cancel_reason_code", "payment_failed"}, {"payment_status", "unpaid"}});
  EXPECT_EQ(failed.pillText, QStringLiteral("Cancelled — payment failed"));
  EXPECT_EQ(failed.pillTone, QStringLiteral("red"));
  EXPECT_TRUE(failed.cancelled);
  EXPECT_EQ(failed.quick, QString());

  const OrderCardRow arrived = cardOf({{"status", "pos_review"}, {"customer_arrived_at", "2026-12-19T08:20:00Z"}});
  // Compares just the translated opening, which leaves the rest of the line free to change.
  EXPECT_TRUE(arrived.contextText.startsWith(translate(QStringLiteral("Customer arrived")))) << arrived.contextText.toStdString();
  EXPECT_EQ(arrived.contextTone, QStringLiteral("green"));
  EXPECT_EQ(arrived.quick, QStringLiteral("approve"));

  // The demo flag outranks the payment status: the same unpaid order without it reads "Unpaid" and
  // offers "collect", as the next case shows.
  const OrderCardRow demo = cardOf({{"is_demo", true}, {"payment_status", "unpaid"}});
  EXPECT_TRUE(demo.demo);
  EXPECT_EQ(demo.payText, QStringLiteral("Demo"));
  EXPECT_EQ(demo.quick, QString());

  const OrderCardRow unpaid = cardOf({{"payment_status", "unpaid"}});
  EXPECT_EQ(unpaid.payText, QStringLiteral("Unpaid"));
  EXPECT_EQ(unpaid.quick, QStringLiteral("collect"));

  // A status without a tone of its own still needs a neutral pill with some text in it, so the
  // wording is left open and only emptiness fails.
  const OrderCardRow odd = cardOf({{"status", "rejected"}});
  EXPECT_EQ(odd.pillTone, QStringLiteral("slate"));
  EXPECT_FALSE(odd.pillText.isEmpty());
  // A null total reads as zero instead of failing. Four characters cover "0.00" and leave out
  // whatever follows the number.
  EXPECT_EQ(cardOf({{"total_price", nullptr}}).total.left(4), QStringLiteral("0.00"));
  EXPECT_EQ(cardOf({}).age, QStringLiteral("30 min")) << cardOf({}).age.toStdString();
}

TEST_F(OrdersScreenTexts, KitchenLinesNeedKitchenScreensAndAPickupCodeShowsOtherwise)
{
  // One held line and two sent ones make "2 of 3": sent lines are counted whether they are already
  // preparing or still pending.
  const ScreenJson items = ScreenJson::array(
      {screenItem("a", "pending", "held"), screenItem("b", "preparing", "sent"), screenItem("c", "pending", "sent")});
  // Both a kitchen line and a pickup code could be shown here; with kitchen screens the progress
  // wins the single context line.
  const OrderCardRow partly = cardOf({{"items", items}, {"pickup_code", "K7"}}, true);
  EXPECT_EQ(partly.contextText, QStringLiteral("Partly sent · 2 of 3"));
  EXPECT_EQ(partly.contextTone, QStringLiteral("blue"));
  // The same record without kitchen screens, so the flag alone moves the line over to the pickup
  // code.
  const OrderCardRow noScreens = cardOf({{"items", items}, {"pickup_code", "K7"}}, false);
  EXPECT_TRUE(noScreens.contextText.endsWith(QStringLiteral(": K7"))) << noScreens.contextText.toStdString();
  EXPECT_EQ(noScreens.contextTone, QStringLiteral("blue"));
  // A cancelled order drops its pickup code from the card as well.
  EXPECT_EQ(cardOf({{"status", "canceled"}, {"pickup_code", "K7"}}).contextText, QString());
  const OrderCardRow done = cardOf({{"items", ScreenJson::array({screenItem("b", "ready", "sent")})}}, true);
  EXPECT_EQ(done.contextText, QStringLiteral("Kitchen done"));
}

TEST_F(OrdersScreenTexts, AKitchenThatDidNotGetTheOrderOffersItsPaperTicket)
{
  const ScreenJson partly = ScreenJson::array(
      {screenItem("a", "pending", "held"), screenItem("b", "preparing", "sent"), screenItem("c", "pending", "sent")});
  // The last argument marks the kitchen as unreachable. That replaces the progress line "Partly
  // sent · 2 of 3", which the same items give when it is reachable.
  const OrderCardRow offline = cardOf({{"items", partly}}, true, true);
  EXPECT_EQ(offline.contextText, QStringLiteral("The kitchen didn't get it"));
  EXPECT_EQ(offline.contextTone, QStringLiteral("red"));
  EXPECT_EQ(offline.contextIcon, QStringLiteral("chef"));
  EXPECT_TRUE(offline.printKitchen);

  struct OwedCase {
    const char* what;
    ScreenJson extra;
    bool kitchenScreens;
    bool offers;
    const char* line;  // the context line when no ticket is offered
  };
  // Each case runs with the kitchen unreachable, so every refusal has another cause. The completed
  // and the pos_review orders reuse the items that offered a ticket above, which leaves the
  // order's own state to decide. A held course offers one even without any item in the record.
  const OwedCase cases[] = {
      {"no kitchen screens", {{"items", partly}}, false, false, ""},
      {"the kitchen is done", {{"items", ScreenJson::array({screenItem("b", "ready", "sent")})}}, true, false, "Kitchen done"},
      {"only a held course", {{"held_courses", ScreenJson::array({2})}}, true, true, ""},
      {"nothing for the kitchen", {}, true, false, ""},
      {"a finished order", {{"status", "completed"}, {"items", partly}}, true, false, ""},
      {"an approval comes first", {{"status", "pos_review"}, {"needs_approval", true}, {"items", partly}}, true, false,
       "Needs your approval"},
  };
  for (const OwedCase& c : cases) {
    const OrderCardRow row = cardOf(c.extra, c.kitchenScreens, true);
    EXPECT_EQ(row.printKitchen, c.offers) << c.what;
    // A row that offers the ticket is not checked against its line, so the empty line of the held
    // course case claims nothing about its text.
    if (!c.offers) {
      EXPECT_EQ(row.contextText, QString::fromUtf8(c.line)) << c.what;
    }
  }
  // A kitchen that is online again shows its progress, with no ticket.
  const OrderCardRow online = cardOf({{"items", partly}}, true, false);
  EXPECT_EQ(online.contextText, QStringLiteral("Partly sent · 2 of 3"));
  EXPECT_FALSE(online.printKitchen);
}

// The kitchen printers as a test gives them: each ticket kept, its answer
// set by the test, and a print held until the test lets it end.
class ScreenKitchenPorts final : public KitchenTicketPorts {
 public:
  // The ticket is recorded and the counter raised before any wait, so a test can look at a print
  // that is still under way.
  QCoro::Task<KitchenCopyOutcome> printKitchenCopy(KitchenCopyTicket ticket) override
  {
    tickets.push_back(ticket);
    ++printing;
    // Nothing suspends between raising the counter and this wait, so once printing is 1 the
    // coroutine is listening. A signal emitted earlier would be missed and the print would stay
    // held.
    if (hold) co_await qCoro(&release, &AsyncNotifier::fired);
    --printing;
    // Thrown after the counter is lowered, so a failed print does not still look active. The
    // outcome field plays no part in that case.
    if (throws) throw std::runtime_error("printer gone");
    co_return outcome;
  }
  void markPaperPrinted(const QString& orderId) override { paperPrinted << orderId; }
  void showQueuedNotice() override { ++queuedNotices; }
  void notice(const QString& text, int) override { notices << text; }

  bool hold = false;
  bool throws = false;
  AsyncNotifier release;
  int printing = 0;
  KitchenCopyOutcome outcome = KitchenCopyOutcome::printed;
  std::vector<KitchenCopyTicket> tickets;
  QStringList paperPrinted, notices;
  int queuedNotices = 0;
};

// The back end's copy of a slim row, or none.
class ScreenKitchenEntry final : public OrderDetailsPorts {
 public:
  // Leaving full unset stands for an order that cannot be loaded. Each request is noted in
  // fetched, including those that return nothing.
  QCoro::Task<std::optional<Orders>> fetchOrder(QString id) override
  {
    fetched << id;
    co_return std::optional<Orders>(full);  // a copy: QCoro moves from a named value
  }
  QCoro::Task<bool> loadKitchenCopyButton() override { co_return false; }
  QCoro::Task<void> printFromList(QPointer<QQuickItem>, Orders, std::optional<QString>) override { co_return; }
  void warn(QPointer<QQuickItem>, const QString&) override {}
  std::optional<Orders> full;
  QStringList fetched;
};

// Wires the ticket flow to the fakes above. The order id is k-1 throughout, because the guard
// against double printing is asked for by order id.
class OrdersScreenKitchenTicket : public OrdersScreenTexts {
 protected:
  // A list row without items, marked slim by hand, so the flow has to fetch the full order before
  // it can build a ticket.
  Orders slimRow() const
  {
    Orders row = screenOrder({{"id", "k-1"}, {"view", "list"}});
    row.isSlim = true;
    return row;
  }
  Orders fullOrder(ScreenJson items) const { return screenOrder({{"id", "k-1"}, {"items", std::move(items)}}); }
  // Runs one request to its end. While hold is set this suits only a request that never reaches
  // the printer, since nothing would release it.
  void print(Orders order, QObject* askedBy)
  {
    vtest::resultOf([&] { return printKitchenTicketForOrder(parts(), order, QPointer<QObject>(askedBy)); });
  }
  // Every call hands over the same entry, runs and ports. Sharing runs is what lets a second
  // request notice that k-1 is already printing.
  KitchenTicketParts parts() { return KitchenTicketParts{nullptr, entry, runs, ports}; }

  ScreenKitchenPorts ports;
  std::shared_ptr<ScreenKitchenEntry> entry = std::make_shared<ScreenKitchenEntry>();
  KitchenCopyRuns runs;
  // Stands for the screen that asked. It lives as long as the fixture, so notices have somewhere
  // to go unless a test passes an object of its own.
  QObject screen;
};

TEST_F(OrdersScreenKitchenTicket, ASlimRowPrintsItsFullCopyOnceHoweverOftenItIsTapped)
{
  // Three lines for three fates: soup was sent and is live, cake is held back and fish is
  // rejected, so soup alone belongs on the ticket.
  entry->full = fullOrder(ScreenJson::array(
      {screenItem("soup", "pending", "sent"), screenItem("cake", "pending", "held"), screenItem("fish", "rejected", "sent")}));
  ports.hold = true;
  // Started without waiting for its end: the printer holds it, and the second tap has to arrive in
  // that gap.
  auto first = vtest::start([&] { return printKitchenTicketForOrder(parts(), slimRow(), QPointer<QObject>(&screen)); });
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.printing == 1; }));
  EXPECT_TRUE(runs.running(QStringLiteral("k-1")));
  // The grid again, or the details dialog, while it prints: nothing more.
  print(slimRow(), &screen);
  // Lets the held print finish. This comes after the second tap, which would otherwise count as a
  // new and permitted print.
  emit ports.release.fired();
  ASSERT_TRUE(vtest::finish(first));
  // Two fetches but one ticket: the second tap loads the full order too and is turned away
  // afterwards, before it reaches the printer.
  EXPECT_EQ(entry->fetched, (QStringList{"k-1", "k-1"}));
  ASSERT_EQ(ports.tickets.size(), 1u);
  ASSERT_EQ(ports.tickets[0].lines.size(), 1u) << "held and rejected lines stay out";
  EXPECT_EQ(ports.tickets[0].lines[0].name, QStringLiteral("soup"));
  // The key carries the order id behind a "copy:" prefix. What follows the second colon is left
  // open; the first operand guards against a missing key.
  EXPECT_TRUE(ports.tickets[0].jobKey && ports.tickets[0].jobKey->startsWith(QStringLiteral("copy:k-1:")));
  EXPECT_EQ(ports.paperPrinted, QStringList{"k-1"});
  // One progress notice and one result, so the tap that was turned away said nothing of its own.
  EXPECT_EQ(ports.notices, (QStringList{"Printing the kitchen ticket…", "Kitchen ticket printed"}));
  // The run must be given up at the end, or this order could not be printed again.
  EXPECT_FALSE(runs.running(QStringLiteral("k-1")));
}

TEST_F(OrdersScreenKitchenTicket, EveryOtherOutcomeIsToldAndOnlyPaperIsReported)
{
  // A slim row whose full copy cannot be had (offline, order gone).
  print(slimRow(), &screen);
  // With no full copy there are no lines to print, so the flow stops before the printer and even
  // the progress notice is left out.
  EXPECT_TRUE(ports.tickets.empty());
  EXPECT_EQ(ports.notices, QStringList{"Couldn't load the order — try again"});

  // Every line cancelled, rejected or held back.
  ports.notices.clear();
  print(fullOrder(ScreenJson::array({screenItem("a", "canceled"), screenItem("b", "pending", "held")})), &screen);
  EXPECT_TRUE(ports.tickets.empty());
  EXPECT_EQ(ports.notices, QStringList{"Nothing to print for the kitchen"});

  // An order with its lines already present, so none of the following runs depends on the entry,
  // which still has nothing to return.
  const Orders order = fullOrder(ScreenJson::array({screenItem("a", "pending", "sent")}));
  struct OutcomeCase {
    KitchenCopyOutcome outcome;
    bool throws;
    int queuedNotices;
    const char* last;
  };
  // A queued ticket leaves the progress text as the last notice and raises the separate queued
  // one. A failed answer and an exception must read the same to the user, although the third case
  // has its outcome set to printed.
  const OutcomeCase cases[] = {{KitchenCopyOutcome::queued, false, 1, "Printing the kitchen ticket…"},
                               {KitchenCopyOutcome::failed, false, 0, "Couldn't print for the kitchen — check the printer"},
                               {KitchenCopyOutcome::printed, true, 0, "Couldn't print for the kitchen — check the printer"}};
  for (const OutcomeCase& c : cases) {
    ports.notices.clear();
    ports.queuedNotices = 0;
    ports.outcome = c.outcome;
    ports.throws = c.throws;
    print(order, &screen);
    EXPECT_EQ(ports.queuedNotices, c.queuedNotices) << int(c.outcome);
    // value() gives an empty text for an index outside the list, so a run without notices fails
    // the comparison instead of stopping the test program.
    EXPECT_EQ(ports.notices.value(ports.notices.size() - 1), QString::fromUtf8(c.last)) << int(c.outcome);
    // Also holds after the exception: a throwing printer must not leave the order marked as
    // running.
    EXPECT_FALSE(runs.running(QStringLiteral("k-1")));
  }
  // The list is never cleared in this test, so this one check covers the three outcomes and the
  // two refusals before them.
  EXPECT_TRUE(ports.paperPrinted.isEmpty()) << "queued or failed tickets are not on paper";

  // The screen went away while it printed: printed and reported, no notice.
  ports.throws = false;
  ports.outcome = KitchenCopyOutcome::printed;
  ports.hold = true;
  ports.notices.clear();
  auto gone = std::make_unique<QObject>();
  auto run = vtest::start([&] { return printKitchenTicketForOrder(parts(), order, QPointer<QObject>(gone.get())); });
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.printing == 1; }));
  // Destroying the object turns the QPointer null while the print is suspended. It has to happen
  // between the wait and the release: earlier, the progress notice would have no screen; later,
  // the result would already be told.
  gone.reset();
  emit ports.release.fired();
  ASSERT_TRUE(vtest::finish(run));
  EXPECT_EQ(ports.notices, QStringList{"Printing the kitchen ticket…"});
  // The single entry comes from this run, as the list was still empty before it. Reporting paper
  // does not depend on the screen being there.
  EXPECT_EQ(ports.paperPrinted, QStringList{"k-1"});
  EXPECT_FALSE(runs.running(QStringLiteral("k-1")));
}

TEST(OrdersScreenTones, DarkInkIsLighterAndItsFillIsTheInkAt24Percent)
{
  // These are string comparisons, so the letter case of the hex digits matters: the ink is lower
  // case and the fill upper case.
  EXPECT_EQ(orderToneInk(QStringLiteral("red"), false), QStringLiteral("#b42318"));
  EXPECT_EQ(orderToneFill(QStringLiteral("red"), false), QStringLiteral("#FDECEC"));
  const QColor dark(orderToneInk(QStringLiteral("red"), true));
  EXPECT_GT(dark.lightness(), QColor(QStringLiteral("#B42318")).lightness());
  // Qt writes alpha first: 24% of 255 is 61.2, cut to 61 or hex 3d. The colour digits after it are
  // those of the light theme's ink, not of the lighter dark one.
  EXPECT_EQ(orderToneFill(QStringLiteral("red"), true), QStringLiteral("#3db42318"));
  EXPECT_EQ(orderToneOfBucket(std::nullopt), QStringLiteral("slate"));
}

// A loaded grid of the given size. Rows are "completed" for the done bucket and "placed" for every
// other, so a test that needs rows in another state must set them itself.
OrdersListState gridState(int rows, OrderBucket bucket = OrderBucket::open, bool today = true)
{
  OrdersListState s;
  s.status = OrdersListStatus::success;
  std::vector<Orders> list;
  for (int i = 0; i < rows; ++i)
    list.push_back(screenOrder({{"id", "o-" + std::to_string(i)}, {"status", bucket == OrderBucket::done ? "completed" : "placed"}}));
  s.orders = OrderRows(std::move(list));
  s.filters.bucket = bucket;
  if (!today) s.filters.datePreset = OrderDatePreset::yesterday;
  s.lastLoadedAt = QDateTime::currentDateTime();
  return s;
}

TEST_F(OrdersScreenTexts, TheFooterTellsTheEndOnlyOfALongEnoughList)
{
  struct FooterCase { int rows; bool today; std::optional<int> lastPage; const char* footer; };
  // On the yesterday list the text needs nine rows and no further page: 8 is too short, and a last
  // page of 3 hides it at 9. Today's open orders show it at 49 despite that same last page, and
  // lose it at 50.
  const FooterCase cases[] = {
      {8, false, 1, ""},
      {9, false, 1, "That's all the orders"},
      {9, false, 3, ""},
      {49, true, 3, "That's all of today's open orders"},
      {50, true, 3, ""},
  };
  for (const FooterCase& c : cases) {
    // The day picks the bucket too, so the cases compare today's open orders with yesterday's done
    // ones.
    OrdersListState s = gridState(c.rows, c.today ? OrderBucket::open : OrderBucket::done, c.today);
    s.lastPage = c.lastPage;
    EXPECT_EQ(ordersGridFactsOf(s, false).footer, QString::fromUtf8(c.footer)) << c.rows;
  }
}

TEST_F(OrdersScreenTexts, EmptyListsSayWhyAndAFailedRefreshKeepsTheRowsUnderTheBanner)
{
  // A refusal with no rows gets its own kind of empty view, and its subtitle is the error message
  // as received.
  OrdersListState denied = gridState(0);
  denied.status = OrdersListStatus::failure;
  denied.accessDenied = true;
  denied.errorMessage = QStringLiteral("Not for you");
  const OrdersGridFacts d = ordersGridFactsOf(denied, false);
  EXPECT_EQ(d.emptyKind, QStringLiteral("denied"));
  EXPECT_EQ(d.emptySubtitle, QStringLiteral("Not for you"));

  // Today's empty bucket is named in the title. Moving the date to yesterday, with nothing else
  // changed, turns it into a search without results.
  OrdersListState preparing = gridState(0, OrderBucket::preparing);
  EXPECT_EQ(ordersGridFactsOf(preparing, false).emptyTitle, QStringLiteral("No «Preparing» orders today"));
  preparing.filters.datePreset = OrderDatePreset::yesterday;
  EXPECT_EQ(ordersGridFactsOf(preparing, false).emptyKind, QStringLiteral("noResults"));

  // The failed status alone must not empty the grid: three rows are still held, so the phase stays
  // "cards" and the failure shows in the banner.
  OrdersListState kept = gridState(3);
  kept.status = OrdersListStatus::failure;
  kept.errorMessage = QStringLiteral("offline");
  // A local time without a zone, so the banner reads 09:05 wherever the test runs.
  kept.lastLoadedAt = QDateTime(QDate(2026, 12, 19), QTime(9, 5));
  const OrdersGridFacts k = ordersGridFactsOf(kept, true);
  EXPECT_EQ(k.phase, QStringLiteral("cards"));
  EXPECT_EQ(k.offlineBanner, QStringLiteral("Offline · last updated 09:05"));
  EXPECT_TRUE(k.historyLine);

  // Loading with no rows yet is the case for the skeleton.
  OrdersListState first;
  first.status = OrdersListStatus::loading;
  EXPECT_EQ(ordersGridFactsOf(first, false).phase, QStringLiteral("skeleton"));
}

TEST(OrdersScreenSheet, ArabicCountsUseTheirFixedPhrases)
{
  // One and two are whole words without a digit, 3 to 10 take the plural, and from 11 the noun is
  // singular again, so 10 and 11 mark the change.
  const std::pair<int, const char*> cases[] = {
      {1, "طلب واحد"}, {2, "طلبين"}, {3, "3 طلبات"}, {10, "10 طلبات"}, {11, "11 طلب"}, {12, "12 طلب"}};
  for (const auto& [n, phrase] : cases) EXPECT_EQ(ordersCountAr(n), QString::fromUtf8(phrase)) << n;
}

TEST_F(OrdersScreenTexts, AComplaintReadsItsAmountsReasonAndOnlyAWebPhoto)
{
  // The amount may come as text, number, null or nonsense. The last two read as zero, and the
  // second argument sets the decimals, so "12.5" becomes "12.50".
  EXPECT_EQ(orderIssueMoney(ScreenJson("12.5"), 2), QStringLiteral("12.50"));
  EXPECT_EQ(orderIssueMoney(ScreenJson(), 2), QStringLiteral("0.00"));
  EXPECT_EQ(orderIssueMoney(ScreenJson("abc"), 2), QStringLiteral("0.00"));
  EXPECT_EQ(orderIssueMoney(ScreenJson(3), 2), QStringLiteral("3.00"));
  const std::pair<const char*, const char*> photos[] = {{"file:///etc/passwd", ""},
                                                        {"javascript:alert(1)", ""},
                                                        {"http:///nohost.jpg", ""},
                                                        {"qrc:/Velmora/assets/x.png", ""},
                                                        {"https://img.example/p.jpg", "https://img.example/p.jpg"}};
  for (const auto& [url, shown] : photos) EXPECT_EQ(orderIssuePhoto(ScreenJson(url)), QString::fromUtf8(shown)) << url;

  // The title keeps the first eight characters of the id, "abcdef12". A missing status counts as
  // new and open to action, and a missing amount as zero.
  const OrderIssueRow bare = orderIssueRowOf(ScreenJson{{"id", "abcdef123456"}, {"reason", "late"}}, false, 2);
  EXPECT_EQ(bare.title, QStringLiteral("#abcdef12 · Late order"));
  EXPECT_EQ(bare.statusText, QStringLiteral("New"));
  EXPECT_TRUE(bare.actionable);
  EXPECT_EQ(bare.requested, QStringLiteral("Requested: 0.00"));
  // A numeric id is turned into text and, being short, shown whole. A reason without a phrase of
  // its own appears as it was sent.
  const OrderIssueRow shortId = orderIssueRowOf(ScreenJson{{"id", 42}, {"reason", "cold"}}, false, 2);
  EXPECT_EQ(shortId.title, QStringLiteral("#42 · cold"));
  const OrderIssueRow rejected = orderIssueRowOf(
      ScreenJson{{"id", "r"}, {"status", "rejected"}, {"decision_reason", "All sent"}, {"photo_url", "file:///etc/passwd"}}, false, 2);
  EXPECT_FALSE(rejected.actionable);
  EXPECT_EQ(rejected.rejectedWhy, QStringLiteral("Rejection reason: All sent"));
  EXPECT_EQ(rejected.photo, QString());
}

TEST(OrdersScreenIssues, APartialAmountMustBePositiveAndPayableInTheCurrency)
{
  // Refused for different reasons: "1e999" exceeds what a double can hold, and "0.001" is above
  // zero but comes to 0.00 at two decimals, which nobody can be paid.
  for (const char* typed : {"0", "-1", "abc", "", "   ", "inf", "nan", "1e999", "0.001"})
    EXPECT_FALSE(orderIssuePartialAmount(QString::fromLatin1(typed), 2)) << typed;
  // The currency decides: 0.01 is payable with two decimals, as the next case shows, but comes to
  // nothing with none.
  EXPECT_FALSE(orderIssuePartialAmount(QStringLiteral("0.01"), 0));
  const auto cent = orderIssuePartialAmount(QStringLiteral(" 0.01 "), 2);
  ASSERT_TRUE(cent);
  EXPECT_EQ(cent->toFixed(2), QStringLiteral("0.01"));
  // The third decimal survives for a currency that has three, and the JSON form is a bare number;
  // a text would be dumped with quotes around it.
  const auto fils = orderIssuePartialAmount(QStringLiteral("1.125"), 3);
  ASSERT_TRUE(fils);
  EXPECT_EQ(fils->toJson().dump(), "1.125");
  // The fourth decimal is rounded, not cut: 1.1255 becomes 1.126.
  EXPECT_EQ(orderIssueMoney(ScreenJson("1.1255"), 3), QStringLiteral("1.126"));
}

}  // namespace
}  // namespace vel
