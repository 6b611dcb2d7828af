// The delivery board: pages of a tab, the newest fetch alone taking effect,
// rows updated in place or removed, and what each card says.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "delivery_gate.h"
#include "features/delivery/presentation/board/delivery_board_model.h"
#include "features/delivery/presentation/board/delivery_orders_cubit.h"

namespace {

using Json = nlohmann::ordered_json;
using vel::DeliveryGroup;
using vel::DeliveryOrder;
using vel::LoadStatus;
using Page = vel::Paged<DeliveryOrder>;

// Reads its record through DeliveryOrder::fromJson, so the rows in these tests take the same path
// as an answer's rows. The order id is derived from the uuid: "a" gives the order "o-a".
DeliveryOrder boardDelivery(const char* uuid, const char* status = "pending_assignment")
{
  return DeliveryOrder::fromJson({{"uuid", uuid}, {"status", status}, {"order", {{"id", std::string("o-") + uuid}}}});
}

// Fills both views of the meta from one JSON value, so they cannot disagree: rawMeta keeps the
// keys as given, counts included, and meta is the parsed paging part.
Page boardPage(std::vector<DeliveryOrder> rows, Json meta)
{
  Page p;
  p.items = std::move(rows);
  p.rawMeta = meta;
  p.meta = vel::PageMeta::fromJson(meta);
  return p;
}

// The repository is a gate: a request stays open until the test answers it by its index in calls.
// That lets a test look at the state while a fetch is under way and answer requests out of order.
class DeliveryBoardCubit : public ::testing::Test {
 protected:
  // Must stay declared above cubit: members are initialised in declaration order, and cubit is
  // built from this pointer.
  std::shared_ptr<vtest::GatedDeliveryRepository> repo = std::make_shared<vtest::GatedDeliveryRepository>();
  vel::DeliveryOrdersCubit cubit{repo};
  const vel::DeliveryOrdersState& s() const { return cubit.state(); }
};

TEST_F(DeliveryBoardCubit, APageOfASupersededTabIsDropped)
{
  cubit.load();
  ASSERT_EQ(repo->deliveries.calls.size(), 1u);
  // The recorded text reads group/page/status filter. The last part is empty here because no
  // filter is set.
  EXPECT_EQ(repo->deliveries.calls[0].asked, QStringLiteral("in_progress/1/"));
  repo->deliveries.answer(0, boardPage({boardDelivery("a"), boardDelivery("b")},
                                       {{"current_page", 1}, {"last_page", 3}, {"counts", {{"in_progress", 41}, {"completed", 7}}}}));
  EXPECT_EQ(s().status, LoadStatus::success);
  // The counts come from the answer's meta, not from the rows: 41 and 7, although two rows were
  // listed.
  EXPECT_EQ(s().counts, (vel::DeliveryCounts{41, 7}));

  // Page 1 of 3 is loaded, so there is a next page to ask for: 1 + 1 = 2. This request is left
  // open on purpose until the tab has changed.
  cubit.loadMore();
  ASSERT_EQ(repo->deliveries.calls.size(), 2u);
  EXPECT_EQ(repo->deliveries.calls[1].asked, QStringLiteral("in_progress/2/"));
  EXPECT_EQ(s().status, LoadStatus::loadingMore);
  cubit.loadMore();
  EXPECT_EQ(repo->deliveries.calls.size(), 2u) << "no second request while a page is on its way";

  // The tab change sends its own request without a call to load(). Calls 1 and 2 are now both
  // open.
  cubit.setGroup(DeliveryGroup::completed);
  EXPECT_TRUE(s().items.empty()) << "a tab change empties the list first";
  ASSERT_EQ(repo->deliveries.calls.size(), 3u);
  EXPECT_EQ(repo->deliveries.calls[2].asked, QStringLiteral("completed/1/"));
  // The newer request is answered first, so the older answer arrives when the list already shows
  // the completed tab.
  repo->deliveries.answer(2, boardPage({boardDelivery("done", "delivered")}, {{"current_page", 1}, {"last_page", 1}}));
  // The in-progress page 2 comes last: it belongs to a fetch no longer wanted.
  repo->deliveries.answer(1, boardPage({boardDelivery("late")}, {{"current_page", 2}, {"last_page", 3}}));
  // Had the late page been taken in, there would be two rows here, "done" and "late". The
  // assertion is fatal because the next line indexes the list.
  ASSERT_EQ(s().items.size(), 1u);
  EXPECT_EQ(s().items[0].uuid, QStringLiteral("done"));
  EXPECT_EQ(s().group, DeliveryGroup::completed);
  EXPECT_EQ(s().counts, (vel::DeliveryCounts{0, 0})) << "an answer without counts shows 0 and 0";
  // Still the 1 of the completed answer, not the 3 that the late page carried. With 3, the
  // loadMore() below would send a fourth request.
  EXPECT_EQ(s().lastPage, 1);

  cubit.loadMore();
  EXPECT_EQ(repo->deliveries.calls.size(), 3u) << "the last page asks for nothing more";
}

TEST_F(DeliveryBoardCubit, PagesFollowTheAnswersMetaAndAppendAsTheyCome)
{
  cubit.load();
  // The back end answered with another page than asked: its meta decides.
  repo->deliveries.answer(0, boardPage({boardDelivery("a")}, {{"current_page", 2}, {"last_page", 2}}));
  // Page 1 was asked for, but the state takes current_page from the answer. With page 2 of 2
  // reached, the loadMore() that follows sends nothing.
  EXPECT_EQ(s().page, 2);
  cubit.loadMore();
  EXPECT_EQ(repo->deliveries.calls.size(), 1u);

  // A second load() starts the list over: its two rows replace the single "a" of before. With the
  // two rows of the next page that makes 4; had the old row stayed, it would be 5.
  cubit.load();
  repo->deliveries.answer(1, boardPage({boardDelivery("a"), boardDelivery("b")}, {{"current_page", 1}, {"last_page", 2}}));
  cubit.loadMore();
  repo->deliveries.answer(2, boardPage({boardDelivery("b"), boardDelivery("c")}, {{"current_page", 2}, {"last_page", 2}}));
  ASSERT_EQ(s().items.size(), 4u) << "nothing is merged: a row listed twice stays twice";

  // A failed refresh keeps the rows and says nothing on the list.
  cubit.load();
  // Call 3 is the refresh just sent. The text of the local failure reaches the state's error
  // unchanged.
  repo->deliveries.answer(3, vel::LocalFailures(QStringLiteral("down")));
  EXPECT_EQ(s().status, LoadStatus::failure);
  EXPECT_EQ(s().items.size(), 4u);
  EXPECT_EQ(s().error, QStringLiteral("down"));
}

// The row to change is found by its uuid, and its new status decides whether it still belongs to
// the tab shown.
TEST_F(DeliveryBoardCubit, AnUpdatedRowIsReplacedOrLeavesItsTab)
{
  cubit.load();
  repo->deliveries.answer(0, boardPage({boardDelivery("a"), boardDelivery("b"), boardDelivery("c")},
                                       {{"counts", {{"in_progress", 3}, {"completed", 0}}}}));
  DeliveryOrder assigned = boardDelivery("b", "assigned");
  cubit.applyUpdatedRow(assigned);
  ASSERT_EQ(s().items.size(), 3u);
  EXPECT_EQ(s().items[1].status, QStringLiteral("assigned")) << "replaced where it stood";

  cubit.applyUpdatedRow(boardDelivery("a", "delivered"));
  ASSERT_EQ(s().items.size(), 2u) << "a delivery now completed leaves the in-progress tab";
  // With "a" gone, "b" moves up from index 1 to index 0.
  EXPECT_EQ(s().items[0].uuid, QStringLiteral("b"));
  EXPECT_EQ(s().counts.inProgress, 3) << "the counts wait for the next fetch";

  // Must be a copy: s() returns a reference, and comparing that with a later s() could compare the
  // state with itself.
  const vel::DeliveryOrdersState before = s();
  cubit.applyUpdatedRow(boardDelivery("zzz", "assigned"));
  EXPECT_EQ(s(), before) << "a delivery not listed changes nothing";
}

TEST_F(DeliveryBoardCubit, AFilterChangeAsksPageOneOfThatStatusAndTheSameFilterNothing)
{
  cubit.load();
  repo->deliveries.answer(0, boardPage({boardDelivery("a")}, Json::object()));
  // Setting a filter sends a request by itself, for page 1 again. Repeating the same filter leaves
  // the number of calls at 2.
  cubit.setStatusFilter(QStringLiteral("assigned"));
  ASSERT_EQ(repo->deliveries.calls.size(), 2u);
  EXPECT_EQ(repo->deliveries.calls[1].asked, QStringLiteral("in_progress/1/assigned"));
  cubit.setStatusFilter(QStringLiteral("assigned"));
  EXPECT_EQ(repo->deliveries.calls.size(), 2u);
  cubit.setGroup(DeliveryGroup::completed);
  EXPECT_FALSE(s().statusFilter) << "another tab starts without a filter";
}

TEST(DeliveryBoardCards, EachCardSaysWhatItsDeliveryHolds)
{
  // The expected texts below are English, and the language sits in a shared instance, so it is set
  // here rather than taken from what ran before.
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // One row for each kind of card: the delivery as JSON, then what its card must say. The string
  // "—" stands in the order line where the order has no order_number, even if it has other keys.
  const struct {
    const char* what;
    Json delivery;
    const char* orderLine;
    const char* statusLabel;
    const char* role;
    const char* driverLine;
    // Awaiting payment holds for the third row alone: its online order has payment_status pending,
    // while the fourth is cash on delivery. Assignable holds for pending_assignment and assigned,
    // and for none of the other statuses listed.
    bool noDriver, awaiting, assignable;
    // An empty text means no pickup line. The fourth row has both a code and
    // handoff_code_required, so its code shows; the fifth has the code without the flag.
    const char* pickup;
  } cases[] = {
      {"a bare delivery", {{"uuid", "1"}, {"status", "pending_assignment"}},
       "Order # —", "Awaiting driver", "accent", "No driver", true, false, true, ""},
      {"an unknown status shows as it came",
       {{"uuid", "2"}, {"status", "teleported"}, {"order", {{"order_number", "12"}}}},
       "Order # 12", "teleported", "primary", "No driver", true, false, false, ""},
      {"an online order not paid yet",
       {{"uuid", "3"}, {"status", "assigned"}, {"assignment", "offer"}, {"driver", {{"id", 9}, {"name", "Omar"}}},
        {"order", {{"total_minor", 4500}, {"payment_status", "pending"}}}},
       "Order # —", "Assigned", "primary", "Omar (Via offer)", false, true, true, ""},
      {"cash on delivery never awaits its payment",
       {{"uuid", "4"}, {"status", "picked_up"}, {"is_cod", true}, {"order", {{"total_minor", 4500}}},
        {"pickup_code", "7731"}, {"handoff_code_required", true}},
       "Order # —", "Picked up", "primary", "No driver", true, false, false, "Pickup code: 7731"},
      {"a pickup code not required stays hidden",
       {{"uuid", "5"}, {"status", "delivered"}, {"pickup_code", "7731"}, {"order", {{"total_minor", 100}, {"payment_status", "paid"}}}},
       "Order # —", "Delivered", "success", "No driver", true, false, false, ""},
      {"a failed delivery", {{"uuid", "6"}, {"status", "failed"}, {"failure_reason", "No answer"}},
       "Order # —", "Delivery failed", "danger", "No driver", true, false, false, ""},
  };
  for (const auto& c : cases) {
    const vel::DeliveryCardRow row = vel::DeliveryCardRow::of(DeliveryOrder::fromJson(c.delivery));
    // The dash in the expected order line is not ASCII, so the literals are decoded as UTF-8. The
    // checks do not stop the loop, and c.what names the row that failed.
    EXPECT_EQ(row.orderLine, QString::fromUtf8(c.orderLine)) << c.what;
    EXPECT_EQ(row.statusLabel, QString::fromUtf8(c.statusLabel)) << c.what;
    EXPECT_EQ(row.statusRole, QString::fromUtf8(c.role)) << c.what;
    EXPECT_EQ(row.driverLine, QString::fromUtf8(c.driverLine)) << c.what;
    EXPECT_EQ(row.noDriver, c.noDriver) << c.what;
    EXPECT_EQ(row.awaitingPayment, c.awaiting) << c.what;
    EXPECT_EQ(row.assignable, c.assignable) << c.what;
    EXPECT_EQ(row.pickupLine, QString::fromUtf8(c.pickup)) << c.what;
  }
  // The failure line has no column in the table above, so it is checked here by itself.
  EXPECT_EQ(vel::DeliveryCardRow::of(DeliveryOrder::fromJson({{"failure_reason", "No answer"}, {"status", "failed"}})).failureLine,
            QStringLiteral("Failure reason: No answer"));
}

}  // namespace
