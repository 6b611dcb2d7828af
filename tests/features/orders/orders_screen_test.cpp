// The orders screen's pure parts: the grid's columns and chip badges, the
// order card's fields from a record, the tones, the grid's case, footer and
// banner, the Arabic order counts, and how a complaint reads.
#include <gtest/gtest.h>

#include <QtGui/QColor>

#include <cmath>
#include <limits>

#include "core/i18n/app_i18n.h"
#include "features/orders/presentation/orders_list_state.h"
#include "features/orders/presentation/screen/order_card_row.h"
#include "features/orders/presentation/screen/order_filters_sheet.h"
#include "features/orders/presentation/screen/order_issues_view.h"
#include "features/orders/presentation/screen/orders_screen_model.h"

namespace vel {
namespace {

using ScreenJson = nlohmann::ordered_json;

Orders screenOrder(ScreenJson extra)
{
  ScreenJson j{{"id", "o-1"},         {"order_number", 7},         {"order_type", "take_away"},
               {"status", "placed"},  {"payment_status", "paid"}, {"total_price", "12.5"},
               {"created_at", "2026-12-19T08:00:00Z"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return Orders::fromJson(j, true);  // held lines stay held, as with manual firing
}

ScreenJson screenItem(const char* id, const char* status, const char* kitchen = nullptr)
{
  ScreenJson j{{"id", id}, {"quantity", 2}, {"item_status", status}, {"product", {{"id", "1"}, {"name", id}, {"name_en", id}}}};
  if (kitchen) j["kitchen_state"] = kitchen;
  return j;
}

OrderCardRow cardOf(ScreenJson extra, bool kitchenScreens = false)
{
  OrderCardContext c;
  c.kitchenScreens = kitchenScreens;
  c.currencyCode = QStringLiteral("SAR");
  c.now = QDateTime::fromString(QStringLiteral("2026-12-19T08:30:00Z"), Qt::ISODate);
  return OrderCardRow::of(screenOrder(std::move(extra)), c);
}

class OrdersScreenTexts : public ::testing::Test {
 protected:
  void SetUp() override { I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
};

TEST(OrdersScreenGrid, ColumnsFollowTheGridWidthAndBadgesClampAt999)
{
  const std::pair<double, int> widths[] = {{0, 1}, {563, 1}, {564, 2}, {833, 2}, {834, 3}, {899, 3}, {5000, 3}};
  for (const auto& [width, columns] : widths) EXPECT_EQ(OrdersScreenModel::columnsFor(width), columns) << width;
  EXPECT_EQ(OrdersScreenModel::columnsFor(std::numeric_limits<double>::quiet_NaN()), 1);
  EXPECT_EQ(ordersChipCount(999), QStringLiteral("999"));
  EXPECT_EQ(ordersChipCount(1000), QStringLiteral("999+"));
  EXPECT_EQ(ordersChipCount(0), QString());
  EXPECT_EQ(ordersChipCount(std::nullopt), QString());
}

TEST_F(OrdersScreenTexts, TheCardShowsTwoLiveItemsAndTellsOfTheRest)
{
  const OrderCardRow three = cardOf({{"items", ScreenJson::array({screenItem("a", "pending"), screenItem("b", "rejected"),
                                                                  screenItem("c", "pending"), screenItem("d", "canceled"),
                                                                  screenItem("e", "pending")})}});
  EXPECT_EQ(three.itemsText, QStringLiteral("2× a · 2× c"));
  EXPECT_EQ(three.moreTag, QStringLiteral("+1"));
  const OrderCardRow two = cardOf({{"items", ScreenJson::array({screenItem("a", "pending"), screenItem("c", "pending")})}});
  EXPECT_EQ(two.moreTag, QString());
  const OrderCardRow none = cardOf({});
  EXPECT_EQ(none.itemsText, QString());
}

TEST_F(OrdersScreenTexts, PillsContextLinesPaymentTagsAndQuickActionsFollowTheRecord)
{
  const OrderCardRow failed = cardOf({{"status", "canceled"}, {"cancel_reason_code", "payment_failed"}, {"payment_status", "unpaid"}});
  EXPECT_EQ(failed.pillText, QStringLiteral("Cancelled — payment failed"));
  EXPECT_EQ(failed.pillTone, QStringLiteral("red"));
  EXPECT_TRUE(failed.cancelled);
  EXPECT_EQ(failed.quick, QString());

  const OrderCardRow arrived = cardOf({{"status", "pos_review"}, {"customer_arrived_at", "2026-12-19T08:20:00Z"}});
  EXPECT_TRUE(arrived.contextText.startsWith(translate(QStringLiteral("Customer arrived")))) << arrived.contextText.toStdString();
  EXPECT_EQ(arrived.contextTone, QStringLiteral("green"));
  EXPECT_EQ(arrived.quick, QStringLiteral("approve"));

  const OrderCardRow demo = cardOf({{"is_demo", true}, {"payment_status", "unpaid"}});
  EXPECT_TRUE(demo.demo);
  EXPECT_EQ(demo.payText, QStringLiteral("Demo"));
  EXPECT_EQ(demo.quick, QString());

  const OrderCardRow unpaid = cardOf({{"payment_status", "unpaid"}});
  EXPECT_EQ(unpaid.payText, QStringLiteral("Unpaid"));
  EXPECT_EQ(unpaid.quick, QStringLiteral("collect"));

  const OrderCardRow odd = cardOf({{"status", "rejected"}});
  EXPECT_EQ(odd.pillTone, QStringLiteral("slate"));
  EXPECT_FALSE(odd.pillText.isEmpty());
  EXPECT_EQ(cardOf({{"total_price", nullptr}}).total.left(4), QStringLiteral("0.00"));
  EXPECT_EQ(cardOf({}).age, QStringLiteral("30 min")) << cardOf({}).age.toStdString();
}

TEST_F(OrdersScreenTexts, KitchenLinesNeedKitchenScreensAndAPickupCodeShowsOtherwise)
{
  const ScreenJson items = ScreenJson::array(
      {screenItem("a", "pending", "held"), screenItem("b", "preparing", "sent"), screenItem("c", "pending", "sent")});
  const OrderCardRow partly = cardOf({{"items", items}, {"pickup_code", "K7"}}, true);
  EXPECT_EQ(partly.contextText, QStringLiteral("Partly sent · 2 of 3"));
  EXPECT_EQ(partly.contextTone, QStringLiteral("blue"));
  const OrderCardRow noScreens = cardOf({{"items", items}, {"pickup_code", "K7"}}, false);
  EXPECT_TRUE(noScreens.contextText.endsWith(QStringLiteral(": K7"))) << noScreens.contextText.toStdString();
  EXPECT_EQ(noScreens.contextTone, QStringLiteral("blue"));
  EXPECT_EQ(cardOf({{"status", "canceled"}, {"pickup_code", "K7"}}).contextText, QString());
  const OrderCardRow done = cardOf({{"items", ScreenJson::array({screenItem("b", "ready", "sent")})}}, true);
  EXPECT_EQ(done.contextText, QStringLiteral("Kitchen done"));
}

TEST(OrdersScreenTones, DarkInkIsLighterAndItsFillIsTheInkAt24Percent)
{
  EXPECT_EQ(orderToneInk(QStringLiteral("red"), false), QStringLiteral("#b42318"));
  EXPECT_EQ(orderToneFill(QStringLiteral("red"), false), QStringLiteral("#FDECEC"));
  const QColor dark(orderToneInk(QStringLiteral("red"), true));
  EXPECT_GT(dark.lightness(), QColor(QStringLiteral("#B42318")).lightness());
  EXPECT_EQ(orderToneFill(QStringLiteral("red"), true), QStringLiteral("#3db42318"));
  EXPECT_EQ(orderToneOfBucket(std::nullopt), QStringLiteral("slate"));
}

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
  const FooterCase cases[] = {
      {8, false, 1, ""},
      {9, false, 1, "That's all the orders"},
      {9, false, 3, ""},
      {49, true, 3, "That's all of today's open orders"},
      {50, true, 3, ""},
  };
  for (const FooterCase& c : cases) {
    OrdersListState s = gridState(c.rows, c.today ? OrderBucket::open : OrderBucket::done, c.today);
    s.lastPage = c.lastPage;
    EXPECT_EQ(ordersGridFactsOf(s, false).footer, QString::fromUtf8(c.footer)) << c.rows;
  }
}

TEST_F(OrdersScreenTexts, EmptyListsSayWhyAndAFailedRefreshKeepsTheRowsUnderTheBanner)
{
  OrdersListState denied = gridState(0);
  denied.status = OrdersListStatus::failure;
  denied.accessDenied = true;
  denied.errorMessage = QStringLiteral("Not for you");
  const OrdersGridFacts d = ordersGridFactsOf(denied, false);
  EXPECT_EQ(d.emptyKind, QStringLiteral("denied"));
  EXPECT_EQ(d.emptySubtitle, QStringLiteral("Not for you"));

  OrdersListState preparing = gridState(0, OrderBucket::preparing);
  EXPECT_EQ(ordersGridFactsOf(preparing, false).emptyTitle, QStringLiteral("No «Preparing» orders today"));
  preparing.filters.datePreset = OrderDatePreset::yesterday;
  EXPECT_EQ(ordersGridFactsOf(preparing, false).emptyKind, QStringLiteral("noResults"));

  OrdersListState kept = gridState(3);
  kept.status = OrdersListStatus::failure;
  kept.errorMessage = QStringLiteral("offline");
  kept.lastLoadedAt = QDateTime(QDate(2026, 12, 19), QTime(9, 5));
  const OrdersGridFacts k = ordersGridFactsOf(kept, true);
  EXPECT_EQ(k.phase, QStringLiteral("cards"));
  EXPECT_EQ(k.offlineBanner, QStringLiteral("Offline · last updated 09:05"));
  EXPECT_TRUE(k.historyLine);

  OrdersListState first;
  first.status = OrdersListStatus::loading;
  EXPECT_EQ(ordersGridFactsOf(first, false).phase, QStringLiteral("skeleton"));
}

TEST(OrdersScreenSheet, ArabicCountsUseTheirFixedPhrases)
{
  const std::pair<int, const char*> cases[] = {
      {1, "طلب واحد"}, {2, "طلبين"}, {3, "3 طلبات"}, {10, "10 طلبات"}, {11, "11 طلب"}, {12, "12 طلب"}};
  for (const auto& [n, phrase] : cases) EXPECT_EQ(ordersCountAr(n), QString::fromUtf8(phrase)) << n;
}

TEST_F(OrdersScreenTexts, AComplaintReadsItsAmountsReasonAndOnlyAWebPhoto)
{
  EXPECT_EQ(orderIssueMoney(ScreenJson("12.5")), QStringLiteral("12.50"));
  EXPECT_EQ(orderIssueMoney(ScreenJson()), QStringLiteral("0.00"));
  EXPECT_EQ(orderIssueMoney(ScreenJson("abc")), QStringLiteral("0.00"));
  EXPECT_EQ(orderIssueMoney(ScreenJson(3)), QStringLiteral("3.00"));
  const std::pair<const char*, const char*> photos[] = {{"file:///etc/passwd", ""},
                                                        {"javascript:alert(1)", ""},
                                                        {"http:///nohost.jpg", ""},
                                                        {"qrc:/Velmora/assets/x.png", ""},
                                                        {"https://img.example/p.jpg", "https://img.example/p.jpg"}};
  for (const auto& [url, shown] : photos) EXPECT_EQ(orderIssuePhoto(ScreenJson(url)), QString::fromUtf8(shown)) << url;

  const OrderIssueRow bare = orderIssueRowOf(ScreenJson{{"id", "abcdef123456"}, {"reason", "late"}}, false);
  EXPECT_EQ(bare.title, QStringLiteral("#abcdef12 · Late order"));
  EXPECT_EQ(bare.statusText, QStringLiteral("New"));
  EXPECT_TRUE(bare.actionable);
  EXPECT_EQ(bare.requested, QStringLiteral("Requested: 0.00"));
  const OrderIssueRow shortId = orderIssueRowOf(ScreenJson{{"id", 42}, {"reason", "cold"}}, false);
  EXPECT_EQ(shortId.title, QStringLiteral("#42 · cold"));
  const OrderIssueRow rejected = orderIssueRowOf(
      ScreenJson{{"id", "r"}, {"status", "rejected"}, {"decision_reason", "All sent"}, {"photo_url", "file:///etc/passwd"}}, false);
  EXPECT_FALSE(rejected.actionable);
  EXPECT_EQ(rejected.rejectedWhy, QStringLiteral("Rejection reason: All sent"));
  EXPECT_EQ(rejected.photo, QString());
}

TEST(OrdersScreenIssues, APartialAmountMustBeAPositiveNumber)
{
  for (const char* typed : {"0", "-1", "abc", "", "   ", "inf", "nan", "1e999"})
    EXPECT_FALSE(orderIssuePartialAmount(QString::fromLatin1(typed))) << typed;
  ASSERT_TRUE(orderIssuePartialAmount(QStringLiteral(" 0.01 ")));
  EXPECT_DOUBLE_EQ(*orderIssuePartialAmount(QStringLiteral("0.01")), 0.01);
}

}  // namespace
}  // namespace vel
