// The automatic kitchen ticket: when it applies, which orders print (new
// lines only, never twice for one client id, also after a restart, the
// last 300 ids kept), what the ticket carries (label, headers, table line,
// allergens by product), the paper report after a print, and the warning
// only for a failure that did not queue.
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "memory_prefs.h"

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/models/printer_profile.h"
#include "test_support.h"

namespace vel {
namespace {

// Answers the service's questions from plain fields and records what it does in return. The
// fixture shares one instance with the service, so a test can change a condition between two calls
// and read the effects afterwards. By default every condition for an automatic ticket holds.
class AutoTicketFakeParts final : public KitchenAutoTicketPorts {
 public:
  bool restaurant = true;
  bool noKds = true;
  bool withoutKds = true;
  bool configured = true;
  bool throwOnAsk = false;
  std::function<void()> printFailure;
  std::vector<KitchenTicketOrder> printed;
  QStringList reported;
  QStringList warnings;

  bool restaurantMode() override
  {
    // Stands for a setting that cannot be read. The service is expected to turn this into a plain
    // "does not apply" and not let the exception out.
    if (throwOnAsk) throw std::runtime_error("store unreadable");
    return restaurant;
  }
  bool branchHasNoKds() override { return noKds; }
  bool autoWithoutKds() override { return withoutKds; }
  QCoro::Task<bool> hasConfiguredPrinter() override { co_return configured; }
  QCoro::Task<void> print(KitchenTicketOrder order) override
  {
    // Recorded before printFailure may throw, so printed counts attempts and not tickets on paper.
    // The exception leaves through the task and reaches the service at its co_await.
    printed.push_back(order);
    if (printFailure) printFailure();
    co_return;
  }
  void markPaperPrinted(const QString& orderId) override { reported << orderId; }
  void showWarning(const QString& text) override { warnings << text; }
};

// Lines count as new unless onServer is set; that flag marks what an earlier order already sent,
// which must not print again. An empty productId is kept as an empty string here.
KitchenAutoLine autoTicketLine(const char* name, const char* productId, bool onServer = false)
{
  KitchenAutoLine l;
  l.name = QString::fromUtf8(name);
  l.productId = QString::fromLatin1(productId);
  l.quantity = 2;
  l.wireNote = QStringLiteral("Add: cheese");
  l.onServer = onServer;
  return l;
}

// The smallest order that prints: pending, one new line and a server order id to report
// afterwards. The client id is taken as given, blanks included, so tests can check the trimming.
KitchenAutoOrder autoTicketOrder(const char* clientId)
{
  KitchenAutoOrder o;
  o.status = QStringLiteral("pending");
  o.clientOrderId = QString::fromLatin1(clientId);
  o.lines = {autoTicketLine("Burger", "p1")};
  o.orderTypeLabel = QStringLiteral("Take Away");
  o.orderId = QStringLiteral("ord-1");
  return o;
}

class KitchenAutoTicketTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    prefs.initInMemory();
    // The language is set in the preferences and in I18n, because the tests compare whole English
    // texts such as the warning.
    prefs.putString(QStringLiteral("lang"), QStringLiteral("en"));
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  void place(KitchenAutoOrder o, KitchenAutoTicketService* on = nullptr)
  {
    // Without a service of its own a call goes to the fixture's svc. Passing another one plays a
    // restarted till over the same preferences.
    KitchenAutoTicketService& s = on ? *on : svc;
    vtest::resultOf([&] { return s.afterPlaced(o); });
  }

  // Members are built in the order they are declared, so prefs and parts must stay above svc,
  // which takes both. All three exist before SetUp runs, so svc is built before the preferences
  // are initialised.
  std::shared_ptr<AutoTicketFakeParts> parts = std::make_shared<AutoTicketFakeParts>();
  KitchenAutoTicketService svc{prefs, parts};
};

TEST_F(KitchenAutoTicketTest, AppliesOnlyWhenEveryConditionHolds)
{
  // Each row after the first breaks one condition and leaves the others true, so a false result
  // can come from that condition alone. In the error row just the exception stands in the way.
  struct Case {
    const char* name;
    bool restaurant, noKds, withoutKds, configured, throws, expected;
  } cases[] = {
      {"all hold", true, true, true, true, false, true},
      {"not a restaurant", false, true, true, true, false, false},
      {"a kitchen display", true, false, true, true, false, false},
      {"switched off", true, true, false, true, false, false},
      {"no printer set up", true, true, true, false, false, false},
      {"an error", true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    // All five fields are set again for each row, otherwise a condition broken by one row would
    // leak into the next.
    parts->restaurant = c.restaurant;
    parts->noKds = c.noKds;
    parts->withoutKds = c.withoutKds;
    parts->configured = c.configured;
    parts->throwOnAsk = c.throws;
    EXPECT_EQ(vtest::resultOf([&] { return svc.applies(); }), c.expected) << c.name;
  }
}

TEST_F(KitchenAutoTicketTest, WhichPlacedOrdersPrint)
{
  KitchenAutoOrder held = autoTicketOrder("held-1");
  held.heldForApproval = true;
  KitchenAutoOrder canceled = autoTicketOrder("cancel-1");
  canceled.status = QStringLiteral("canceled");
  KitchenAutoOrder carried = autoTicketOrder("carried-1");
  carried.lines = {autoTicketLine("Old", "p9", true)};
  KitchenAutoOrder noId = autoTicketOrder("   ");
  // Four different reasons to print nothing: held for approval, canceled, no line that is new, and
  // a client id that is blank after trimming.
  for (const KitchenAutoOrder& o : {held, canceled, carried, noId}) place(o);
  parts->noKds = false;
  place(autoTicketOrder("kds-1"));
  EXPECT_TRUE(parts->printed.empty());
  // A claim blocks every later print under the same id while it is kept, so claiming too early
  // would silence, for example, a held order placed again once it is approved.
  EXPECT_TRUE(svc.claimed().isEmpty()) << "nothing claimed for orders that print nothing";

  // One order placed twice (a retry of the same client id): one ticket.
  parts->noKds = true;
  place(autoTicketOrder("c-1"));
  // The blanks around the id are trimmed before the claim, so this is the same order as above and
  // the guard refuses it.
  place(autoTicketOrder(" c-1 "));
  ASSERT_EQ(parts->printed.size(), 1u);
  EXPECT_EQ(parts->printed[0].key, QStringLiteral("auto:c-1"));
  EXPECT_EQ(parts->reported, QStringList{QStringLiteral("ord-1")});
  // A till started again over the same preferences knows it too.
  KitchenAutoTicketService restarted{prefs, parts};
  // The new object has seen no order itself; it can refuse c-1 only because the claim was written
  // to the preferences.
  place(autoTicketOrder("c-1"), &restarted);
  EXPECT_EQ(parts->printed.size(), 1u);
}

TEST_F(KitchenAutoTicketTest, TheGuardKeepsTheLast300)
{
  // Ids 0 to 300 are 301 claims, one more than the guard keeps, so id-0 drops out and id-1 becomes
  // the oldest.
  for (int i = 0; i < 301; ++i) ASSERT_TRUE(svc.claim(QStringLiteral("id-%1").arg(i)));
  EXPECT_EQ(svc.claimed().size(), 300);
  EXPECT_EQ(svc.claimed().front(), QStringLiteral("id-1"));
  EXPECT_FALSE(svc.claim(QStringLiteral("id-300")));
  KitchenAutoTicketService restarted{prefs, parts};
  // This successful claim is itself a new entry and pushes out id-1. The next check therefore uses
  // id-5, which is still among the 300.
  EXPECT_TRUE(restarted.claim(QStringLiteral("id-0"))) << "the oldest was pushed out";
  EXPECT_FALSE(restarted.claim(QStringLiteral("id-5")));
}

TEST_F(KitchenAutoTicketTest, WhatTheTicketCarries)
{
  // A continued table order: only its new lines, under the add-on header.
  KitchenAutoOrder o = autoTicketOrder("abcdefghijk");
  o.continuing = true;
  o.table = QStringLiteral(" T7 ");
  o.badge = QStringLiteral(" 55 ");
  o.notes = QStringLiteral("no salt");
  o.deliveryNotes = QStringLiteral("gate 2");
  KitchenAutoLine weighed = autoTicketLine("Cheese", "p2");
  // The weight is shown with three decimals and the unit in lower case, with no conversion: 0.25
  // and "G" become "0.250 g".
  weighed.weight = 0.25;
  weighed.weightUnit = QStringLiteral("G");
  o.lines = {autoTicketLine("Old soup", "p9", true), autoTicketLine("Burger", "p1"), weighed,
             autoTicketLine("Water", "")};
  // Allergens reach a line through either of the two ids of an item. The third item has neither,
  // so its fish must not end up on the water line, which has no product id. Of the first item's
  // allergens kiwi is left out, and the other two come in the ticket's order, not the input's.
  o.items = std::vector<KitchenAutoItem>{
      {QStringLiteral("p1"), std::nullopt, {QStringLiteral("sesame"), QStringLiteral("gluten"), QStringLiteral("kiwi")}},
      {std::nullopt, QStringLiteral("p2"), {QStringLiteral("dairy")}},
      {std::nullopt, std::nullopt, {QStringLiteral("fish")}},
  };
  const std::optional<KitchenTicketOrder> t = KitchenAutoTicketService::ticketFor(o, false);
  ASSERT_TRUE(t);
  // Four lines went in; the soup is already on the server, so three remain and the burger moves to
  // index 0.
  ASSERT_EQ(t->lines.size(), 3u);
  EXPECT_EQ(t->lines[0].name, QStringLiteral("Burger"));
  EXPECT_EQ(t->lines[0].note, QStringLiteral("Add: cheese"));
  EXPECT_EQ(t->lines[0].allergens, (QStringList{QStringLiteral("gluten"), QStringLiteral("sesame")}));
  EXPECT_EQ(t->lines[1].allergens, QStringList{QStringLiteral("dairy")}) << "by the product's own id";
  EXPECT_EQ(t->lines[1].displayName(false), QString::fromUtf8("Cheese · 0.250 g"));
  EXPECT_FALSE(t->lines[2].productId) << "a line without a product id";
  EXPECT_TRUE(t->lines[2].allergens.isEmpty());
  // The trimmed badge is used because there is no order number yet. The label falls back from
  // order number to badge to the start of the client id.
  EXPECT_EQ(t->label, QStringLiteral("55"));
  EXPECT_EQ(t->header, QString::fromUtf8("Kitchen ticket · add-on"));
  EXPECT_EQ(t->infoLines, QStringList{QStringLiteral("Table: T7")});
  EXPECT_EQ(t->note, QStringLiteral("no salt"));
  EXPECT_EQ(t->deliveryNote, QStringLiteral("gate 2"));
  EXPECT_EQ(t->key, QStringLiteral("auto:abcdefghijk"));
  EXPECT_EQ(t->orderType, QStringLiteral("Take Away"));

  // The order number wins; an offline sale: its header, no allergens.
  o.orderNo = QStringLiteral(" 017 ");
  EXPECT_EQ(KitchenAutoTicketService::ticketFor(o, false)->label, QStringLiteral("017"));
  KitchenAutoOrder offline = autoTicketOrder("abcdefghijk");
  offline.offline = true;
  offline.orderId.reset();
  const auto ar = KitchenAutoTicketService::ticketFor(offline, true);
  // With neither order number nor badge, the first eight characters of the client id serve as
  // label. The key further up still uses the full id.
  EXPECT_EQ(ar->label, QStringLiteral("abcdefgh"));
  EXPECT_EQ(ar->header, QString::fromUtf8("تذكرة المطبخ · من غير نت"));
  EXPECT_TRUE(ar->lines[0].allergens.isEmpty());
  EXPECT_TRUE(ar->arabic);
  offline.table = QStringLiteral("4");
  EXPECT_EQ(KitchenAutoTicketService::ticketFor(offline, true)->infoLines, QStringList{QString::fromUtf8("ترابيزة: 4")});
  // No header of its own for a plain new order.
  EXPECT_FALSE(KitchenAutoTicketService::ticketFor(autoTicketOrder("x"), false)->header);
}

// The table line names the table in the ticket's language, the other name
// when that one is blank, and the table's id only when no name is known.
TEST_F(KitchenAutoTicketTest, TheTableLineNamesTheTable)
{
  struct Case {
    const char* what;
    std::optional<QString> ar, en;
    bool arabic;
    QString shown;
  };
  // Names are trimmed, and one that is blank afterwards counts as missing. So " Window 1 " fills
  // in for the absent Arabic name, while a lone " " leads to the id tbl-1.
  const Case cases[] = {
      {"English", QString::fromUtf8("شباك 1"), QStringLiteral("Window 1"), false, QStringLiteral("Table: Window 1")},
      {"Arabic", QString::fromUtf8("شباك 1"), QStringLiteral("Window 1"), true, QString::fromUtf8("ترابيزة: شباك 1")},
      {"only the other name", std::nullopt, QStringLiteral(" Window 1 "), true, QString::fromUtf8("ترابيزة: Window 1")},
      {"no name", std::nullopt, QStringLiteral(" "), false, QStringLiteral("Table: tbl-1")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    KitchenAutoOrder o = autoTicketOrder("abc");
    o.table = QStringLiteral("tbl-1");
    o.tableNameAr = k.ar;
    o.tableNameEn = k.en;
    EXPECT_EQ(KitchenAutoTicketService::ticketFor(o, k.arabic)->infoLines, QStringList{k.shown});
  }
}

TEST_F(KitchenAutoTicketTest, QueuedTicketsSayNothingOtherFailuresWarn)
{
  // This exception means the ticket waits in the queue and may still print, so a warning would
  // mislead staff, and reporting it as printed would be too early.
  parts->printFailure = [] { throw PrintQueuedException(QStringLiteral("kitchen:auto:q-1"), QStringLiteral("down")); };
  place(autoTicketOrder("q-1"));
  EXPECT_TRUE(parts->warnings.isEmpty());
  EXPECT_TRUE(parts->reported.isEmpty()) << "not on paper yet";

  // A partial write is not queued, so nobody would learn of the missing ticket without the
  // warning.
  parts->printFailure = [] { throw PrinterException(PrinterErrorCode::partialWrite, QStringLiteral("cut off")); };
  place(autoTicketOrder("p-1"));
  EXPECT_EQ(parts->warnings, QStringList{QString::fromUtf8("Couldn't print for the kitchen — check the printer")});
  // Claimed whatever became of the print: a retry of it prints nothing.
  parts->printFailure = nullptr;
  place(autoTicketOrder("p-1"));
  // The two attempts are q-1 and the first p-1. The repeat of p-1 stops at the claim, although the
  // printer would work by now.
  EXPECT_EQ(parts->printed.size(), 2u);

  // A printed offline sale has no order id to report.
  KitchenAutoOrder offline = autoTicketOrder("o-1");
  offline.orderId.reset();
  offline.offline = true;
  place(offline);
  // Counting the attempt shows that the offline sale did print, so the empty report list below is
  // due to the missing order id and not to a skipped ticket.
  EXPECT_EQ(parts->printed.size(), 3u);
  EXPECT_TRUE(parts->reported.isEmpty());
}

}  // namespace
}  // namespace vel
