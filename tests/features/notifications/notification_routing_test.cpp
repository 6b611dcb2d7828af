// Where a payload lands, what a feed item reads as, and how the inbox folds
// the feed into its sections.
#include <gtest/gtest.h>

#include "features/notifications/domain/notification_deep_link_router.h"
#include "features/notifications/domain/notification_entity.h"
#include "features/notifications/domain/notification_tiers.h"
#include "features/notifications/presentation/inbox_sections.h"

namespace {

using RoutingJson = nlohmann::ordered_json;
using vel::PosNavKind;

// One payload and the target it must resolve to. An empty route or orderId means that the field
// must be absent, not that it goes unchecked.
struct RouteCase {
  const char* name;
  RoutingJson payload;
  PosNavKind kind;
  std::optional<QString> route;
  std::optional<QString> orderId;
  bool pending;
};

TEST(NotificationDeepLinks, ResolvePerTable) {
  // An order id in the link's query beats the payload's own: 77, not 12. For the new order,
  // entity_id 9 comes before order_id 3, and the number comes out as the text "9". That row is
  // also the one case expected to await approval.
  const std::vector<RouteCase> cases = {
      {"query id wins", {{"deep_link", "/orders?order_id=77"}, {"order_id", "12"}}, PosNavKind::ordersTab, {}, QString("77"), false},
      {"number in path not read", {{"route_mobile", "/Orders/5"}}, PosNavKind::ordersTab, {}, {}, false},
      {"inbox screen", {{"deep_link", "/notificationScreen"}}, PosNavKind::inboxTab, {}, {}, false},
      {"known link beats action", {{"deep_link", "/printer-settings"}, {"action", "order.ready"}}, PosNavKind::goRoute,
       QString("/printer-settings"), {}, false},
      {"unknown link, shift action", {{"deep_link", "/unknown"}, {"action", "employees.forced_closed"}},
       PosNavKind::goRoute, QString("/shift"), {}, false},
      {"shift word after first dot only", {{"action", "employees.shift.opened"}}, PosNavKind::inboxTab, {}, {}, false},
      {"new order", {{"action", "orders.created"}, {"entity_type", "order"}, {"entity_id", 9}, {"order_id", 3}},
       PosNavKind::ordersTab, {}, QString("9"), true},
      {"review status alone", {{"status", "pos_review"}}, PosNavKind::inboxTab, {}, {}, false},
      {"type order", {{"type", "order"}}, PosNavKind::ordersTab, {}, {}, false},
      {"payments module, blanks", {{"module", "payments"}, {"order_id", " 41 "}}, PosNavKind::ordersTab, {}, QString("41"), false},
      {"stock event", {{"action", "inventory.out_of_stock"}}, PosNavKind::inboxTab, {}, {}, false},
      {"shift link", {{"deep_link", "/shift"}}, PosNavKind::goRoute, QString("/shift"), {}, false},
      // Links that are not the till's own never become a route.
      {"script link", {{"deep_link", "javascript:x"}}, PosNavKind::inboxTab, {}, {}, false},
      {"unknown link", {{"deep_link", "/unknown"}}, PosNavKind::inboxTab, {}, {}, false},
      {"outside address", {{"deep_link", "https://example.com/shift"}}, PosNavKind::inboxTab, {}, {}, false},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = vel::NotificationDeepLinkRouter::resolve(c.payload);
    // A link nobody knows still gives a target, the inbox. This has to be an ASSERT, because the
    // lines below read through the optional.
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, c.kind);
    EXPECT_EQ(t->route, c.route);
    EXPECT_EQ(t->orderId, c.orderId);
    EXPECT_EQ(t->pendingApproval, c.pending);
  }
  // An empty object and a payload that is no object give no target at all, which callers must tell
  // apart from the inbox.
  EXPECT_FALSE(vel::NotificationDeepLinkRouter::resolve(RoutingJson::object()).has_value());
  EXPECT_FALSE(vel::NotificationDeepLinkRouter::resolve(RoutingJson(5)).has_value());
}

TEST(NotificationTiers, OwnerOnlyPrefixesAndInAppEvents) {
  // The key is trimmed and compared without regard to case, so "  BILLING.failed  " matches.
  EXPECT_TRUE(vel::NotificationTiers::isOwnerOnly("  BILLING.failed  "));
  // An x straight after store_verified does not prevent a match, while reviewx.new on the next
  // line is none.
  EXPECT_TRUE(vel::NotificationTiers::isOwnerOnly("store_verifiedx"));
  EXPECT_FALSE(vel::NotificationTiers::isOwnerOnly("reviewx.new"));
  EXPECT_FALSE(vel::NotificationTiers::isOwnerOnly(""));
  // An empty event_key counts as missing, so the type decides. The same holds for an empty action
  // below.
  EXPECT_TRUE(vel::NotificationTiers::isOwnerOnlyPush({{"event_key", ""}, {"type", "plans.changed"}}));
  EXPECT_TRUE(vel::NotificationTiers::isInAppOwnedPush({{"action", ""}, {"type", " order.created "}}));
  // Blanks around a key are dropped here too, but case counts: "Order.created" is not
  // "order.created", unlike in the owner-only check.
  EXPECT_FALSE(vel::NotificationTiers::isInAppOwnedPush({{"action", "Order.created"}}));
}

// Throws when the item cannot be read, which GoogleTest reports as a failure of the running test,
// instead of reading through an empty optional.
vel::NotificationEntity routingEntityOf(const RoutingJson& j)
{
  auto e = vel::NotificationEntity::fromJson(j);
  if (!e) throw std::runtime_error("unreadable item");
  return *e;
}

TEST(NotificationEntity, ReadsLeniently) {
  EXPECT_EQ(routingEntityOf({{"id", 1}, {"payload", {{"order_id", "88"}}}}).orderId, QString("88"));
  // Here entity_id is taken as the order's id because the link leads to the orders. The cases
  // below change the link and the event to see when that stops.
  const RoutingJson withEntity = {{"id", 2}, {"entity_id", "55"}, {"deep_link", "/orders?tab=all"}};
  EXPECT_EQ(routingEntityOf(withEntity).orderId, QString("55"));
  RoutingJson shift = withEntity;
  shift["deep_link"] = "/shift";
  shift["event_key"] = "shift.closed";
  // With a shift link and a shift event, entity 55 is no order, so no order id may be read from
  // it.
  EXPECT_FALSE(routingEntityOf(shift).orderId.has_value());
  shift["event_key"] = "payment.failed";
  // The link is still "/shift", yet the payment event alone is enough for entity 55 to count as an
  // order.
  EXPECT_EQ(routingEntityOf(shift).orderId, QString("55"));

  // A read_at time outweighs is_read = false. On the next line the text "true" is not taken as a
  // flag, so the item stays unread.
  EXPECT_TRUE(routingEntityOf({{"is_read", false}, {"read_at", "2026-01-01T08:00:00Z"}}).isRead);
  EXPECT_FALSE(routingEntityOf({{"is_read", "true"}}).isRead);
  EXPECT_EQ(routingEntityOf({{"subject", "Hello"}}).title, QString("Hello"));
  EXPECT_EQ(routingEntityOf({{"body_md", "**x**"}}).body, QString("**x**"));
  // A text that is no date costs the item just its time. A created_at of another type, as in the
  // loop below, costs the whole item.
  EXPECT_FALSE(routingEntityOf({{"created_at", "yesterday"}}).createdAt.has_value());
  EXPECT_TRUE(routingEntityOf({{"created_at", "2026-01-01T08:00:00Z"}}).createdAt.has_value());
  // A payload that is no object is passed over, and the item's own fields are still read.
  EXPECT_EQ(routingEntityOf({{"payload", 5}, {"event_key", "order.ready"}}).eventKey, QString("order.ready"));

  for (const char* key : {"title", "body", "created_at"}) {
    SCOPED_TRACE(key);
    QString why;
    EXPECT_FALSE(vel::NotificationEntity::fromJson({{key, 5}}, &why).has_value());
    // The reason must name the faulty field, so that a failed load can be traced to it.
    EXPECT_TRUE(why.contains(QLatin1String(key)));
  }
  EXPECT_FALSE(vel::NotificationEntity::fromJson(RoutingJson("item")).has_value());
}

TEST(NotificationEntity, RoutingDataOfAnOrderItem) {
  const auto e = routingEntityOf({{"id", 3}, {"event_key", "order.ready"}, {"entity_id", 12}});
  const RoutingJson data = e.toRoutingData();
  // The number 12 leaves as the text "12", under order_id instead of entity_id. The next check
  // sends this data through the router, which must find the same order.
  EXPECT_EQ(data, (RoutingJson{{"order_id", "12"}, {"action", "order.ready"}, {"type", "order"}}));
  EXPECT_EQ(vel::NotificationDeepLinkRouter::resolve(data)->orderId, QString("12"));
}

// Builds an unread item unless told otherwise; fields not set here keep their defaults. The title
// differs with each id.
vel::NotificationEntity routingItem(const char* id, const char* key, bool read = false)
{
  vel::NotificationEntity e;
  e.id = id;
  e.eventKey = key;
  e.isRead = read;
  e.title = QStringLiteral("t") + id;
  return e;
}

TEST(InboxSections, SplitsBeforeGrouping) {
  const std::vector<vel::NotificationEntity> feed = {
      routingItem("1", "order.canceled"), routingItem("2", "order.ready"),    routingItem("3", "order.canceled"),
      routingItem("4", "order.created"),  routingItem("5", "order.canceled"), routingItem("6", "order.ready"),
      routingItem("7", "inventory.out_of_stock", true)};
  const vel::InboxSections s = vel::buildInboxSections(feed);
  // Items 1, 3 and 5 are canceled orders with others between them. They form one group because
  // they are split off first, which makes them neighbours; grouping the feed before splitting
  // would give three groups.
  ASSERT_EQ(s.attention.size(), 1u);
  EXPECT_EQ(s.attention[0].items.size(), 3u);
  EXPECT_EQ(vel::inboxGroupTitle(s.attention[0], false), QString("3 orders canceled"));
  EXPECT_EQ(vel::inboxGroupTitle(s.attention[0], true), QString::fromUtf8("3 طلبات اتلغت"));
  // Only consecutive items fold: ready, created, ready stay three cards.
  ASSERT_EQ(s.earlier.size(), 4u);
  // Item 7, the one already read, closes the earlier section, so feed order is kept there.
  EXPECT_EQ(s.earlier.back().items.front().id, QString("7"));
}

// Arabic counts three to ten with a plural noun and eleven upward with a singular one. The test
// stands on both sides of that border: 11 items, then 10.
TEST(InboxSections, ArabicCountTakesTheSingularPastTen) {
  vel::InboxGroup g;
  for (int i = 0; i < 11; ++i) g.items.push_back(routingItem("x", "order.ready"));
  EXPECT_EQ(vel::inboxGroupTitle(g, true), QString::fromUtf8("11 طلب جاهز"));
  g.items.pop_back();
  EXPECT_EQ(vel::inboxGroupTitle(g, true), QString::fromUtf8("10 طلبات جاهزة"));
  // Just the front item changes and the other nine stay ready orders, yet the title turns to the
  // general wording.
  g.items.front().eventKey = "something.else";
  EXPECT_EQ(vel::inboxGroupTitle(g, false), QString("10 notifications"));
}

TEST(InboxSections, RelativeTimes) {
  // The current time is passed in, so the labels do not depend on the clock of the machine.
  const QDateTime now(QDate(2026, 3, 20), QTime(12, 0));
  struct Age {
    qint64 secs;
    const char* english;
    const char* arabic;
  };
  // The ages sit on the borders between units: 59 seconds is still "just now" and 60 is a minute.
  // Parts are cut off, so 3660 seconds is one hour. Thirty days is the last relative label; 31
  // days before 20 March 2026 is 17 February, shown as 17/02. Arabic has its own form for two,
  // without a number.
  const std::vector<Age> ages = {
      {-300, "just now", "حالًا"},         {59, "just now", "حالًا"},
      {60, "1m ago", "من دقيقة"},          {120, "2m ago", "من دقيقتين"},
      {600, "10m ago", "من 10 دقايق"},     {660, "11m ago", "من 11 دقيقة"},
      {3660, "1h ago", "من ساعة"},         {7200, "2h ago", "من ساعتين"},
      {11 * 3600, "11h ago", "من 11 ساعة"}, {86400, "yesterday", "إمبارح"},
      {2 * 86400, "2d ago", "من يومين"},    {3 * 86400, "3d ago", "من 3 أيام"},
      {30 * 86400, "30d ago", "من 30 يوم"}, {31 * 86400, "17/02", "17/02"},
  };
  for (const Age& a : ages) {
    SCOPED_TRACE(a.secs);
    // A negative age lies in the future: -300 is five minutes ahead, as with a clock that runs
    // behind, and reads as "just now".
    const QDateTime at = now.addSecs(-a.secs);
    EXPECT_EQ(vel::relativeTimeLabel(at, false, now), QString(a.english));
    EXPECT_EQ(vel::relativeTimeLabel(at, true, now), QString::fromUtf8(a.arabic));
  }
  // An item without a time gets an empty label, not one for a made-up time.
  EXPECT_EQ(vel::relativeTimeLabel(std::nullopt, false, now), QString());
}

}  // namespace
