// The paid success view on a fake clock: when it returns by itself, what
// holds it open, what it shows (summary, change, live ids), the table's
// close on Done and its remembered choice, the keys on screen, and its
// screenshots in English and Arabic.
#include <gtest/gtest.h>

#include <QCoroTask>

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "app_root/app_providers.h"
#include "core/time/clock.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
namespace {

// The tallies are held by shared pointer because each callback in a request keeps its own
// reference, and requests are copied on their way to the view.
struct PaidSuccessCounts {
  int reprints = 0;
  int previews = 0;
  int whatsapps = 0;
  int kitchens = 0;
  int tablesClosed = 0;
};

// Without change the paid amount stays unset too. With change it is the total plus the change, so
// a change of 5 gives 105; a test that wants another total or paid amount has to overwrite both
// fields itself.
PaidSuccessRequest paidRequest(std::optional<Decimal> change, std::shared_ptr<PaidSuccessCounts> counts,
                               bool dineIn = false)
{
  PaidSuccessRequest r;
  r.target = QStringLiteral("Take Away");
  r.orderNumber = QStringLiteral("42");
  r.payMethodLabel = QStringLiteral("Cash");
  r.total = Decimal(100);
  r.change = change;
  if (change) r.paidAmount = Decimal(100) + *change;
  r.currencyCode = QStringLiteral("SAR");
  r.reprint = [counts] { ++counts->reprints; };
  r.preview = [counts] { ++counts->previews; };
  r.whatsapp = [counts] { ++counts->whatsapps; };
  r.printKitchen = [counts] { ++counts->kitchens; };
  r.isDineInTable = dineIn;
  // The action is set for a takeaway as well, so only isDineInTable tells the view whether there
  // is a table to close.
  r.closeTable = [counts] { ++counts->tablesClosed; };
  return r;
}

// GoogleTest builds a new fixture for each test, so the tallies start at zero there, but they add
// up over the views opened within one test.
class PaidSuccessViewTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    // Without a stored choice the table toggle starts on, which the tests of its first showing
    // rely on.
    prefs.removeData(QString::fromLatin1(PaidSuccessView::kCloseTablePref));
  }
  void TearDown() override
  {
    // The window goes here and not in the destructor: the keyboard and providers of the derived
    // screen fixture are destroyed before this base class member, and the QML still refers to them
    // and to the host. Draining the events afterwards lets pending work end while they exist.
    view.reset();
    vtest::drainEvents();
    // The language belongs to a shared instance and would carry over from the Arabic screenshot
    // into the next test.
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  // Starts showing a request and hands back the running task, which is done once the view has
  // closed. It waits for the view to appear because the callers use host.current() straight away.
  // Any current view ends that wait, so the one before must be closed first.
  vtest::StartedPtr<void> open(PaidSuccessRequest r)
  {
    auto shown = vtest::start([this, r] { return host.show(r); });
    vtest::waitUntil([this] { return host.current() != nullptr; });
    return shown;
  }
  // The task may finish through queued events, so they are run before its state is read; otherwise
  // a view that has just closed could still look open.
  bool closedNow(const vtest::StartedPtr<void>& shown)
  {
    vtest::drainEvents();
    return shown->done;
  }

  std::shared_ptr<PaidSuccessCounts> counts = std::make_shared<PaidSuccessCounts>();
  vtest::MemoryPrefs prefs;
  // The host is built from prefs, so prefs must stay declared above it.
  PaidSuccessHost host{prefs};
  std::unique_ptr<QQuickView> view;
};

// Without change to hand back (none, or 0.004) the view returns after 3 s;
// with a hundredth it shows the change and waits for the cashier.
TEST_F(PaidSuccessViewTest, ItReturnsByItselfOnlyWithoutChange)
{
  FakeClock clock;
  struct Case {
    const char* name;
    std::optional<Decimal> change;
    // This one flag gives three expectations: there is change, the auto-return does not run, and
    // the view is still there after the time is up.
    bool staysOpen;
    QString changeText;
  };
  const Case cases[] = {
      {"a card sale", std::nullopt, false, {}},
      {"change of 0.004", Decimal::parse("0.004"), false, {}},
      {"change of 0.01", Decimal::parse("0.01"), true, QStringLiteral("0.01 SAR")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto shown = open(paidRequest(k.change, counts));
    ASSERT_NE(host.current(), nullptr);
    EXPECT_EQ(host.current()->hasChange(), k.staysOpen);
    EXPECT_EQ(host.current()->changeText(), k.changeText);
    EXPECT_EQ(host.current()->autoReturnRunning(), !k.staysOpen);
    // The two steps stand on both sides of the limit: at 2,999 ms the view must still be open, at
    // 3,000 ms it must have closed.
    clock.advance(2'999);
    EXPECT_FALSE(closedNow(shown));
    clock.advance(1);
    EXPECT_EQ(closedNow(shown), !k.staysOpen);
    // A further minute shows that a view with change waits without limit and has not merely been
    // given a longer time.
    clock.advance(60'000);
    EXPECT_EQ(closedNow(shown), !k.staysOpen);
    // A waiting view is ended by hand, or the next round would find this one still current.
    if (k.staysOpen) {
      host.current()->newOrder();
      ASSERT_TRUE(vtest::finish(shown));
    }
    EXPECT_EQ(host.current(), nullptr);
  }
}

// Every action holds the view open first, then runs.
TEST_F(PaidSuccessViewTest, AnyActionHoldsItOpen)
{
  FakeClock clock;
  // Each row pairs a method of the view with the tally its callback raises. The reprint menu has
  // no callback of its own, so its tally is null and only the holding open is checked.
  struct Case {
    const char* name;
    void (PaidSuccessView::*action)();
    int PaidSuccessCounts::*count;
  };
  const Case cases[] = {
      {"reprint", &PaidSuccessView::reprint, &PaidSuccessCounts::reprints},
      {"preview", &PaidSuccessView::preview, &PaidSuccessCounts::previews},
      {"WhatsApp", &PaidSuccessView::whatsapp, &PaidSuccessCounts::whatsapps},
      {"kitchen ticket", &PaidSuccessView::printKitchen, &PaidSuccessCounts::kitchens},
      {"the reprint menu", &PaidSuccessView::openReprintMenu, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto shown = open(paidRequest(std::nullopt, counts));
    // One second in, the auto-return is still running, so the action is what stops it. The ten
    // seconds further down go well past the three it had.
    clock.advance(1'000);
    // The tallies are shared by all rows, so the check is for one more than before, not for a
    // fixed number.
    const int before = k.count ? (*counts).*k.count : 0;
    (host.current()->*k.action)();
    if (k.count) { EXPECT_EQ((*counts).*k.count, before + 1); }
    EXPECT_FALSE(host.current()->autoReturnRunning());
    clock.advance(10'000);
    EXPECT_FALSE(closedNow(shown)) << "held open";
    host.current()->newOrder();
    ASSERT_TRUE(vtest::finish(shown));
  }
}

// The summary leaves out "—" as a number; the title and number follow the
// live ids once the paid order is read.
TEST_F(PaidSuccessViewTest, TheSummaryAndTheLiveIds)
{
  // A dash given as the number is dropped together with its separator, while a real number is
  // trimmed and gets a "#", so " 7 " becomes "#7".
  EXPECT_EQ(PaidSuccessView::summaryLine(QStringLiteral("—"), QStringLiteral("Card"), QStringLiteral("10.00 SAR")),
            QStringLiteral("Card · 10.00 SAR"));
  EXPECT_EQ(PaidSuccessView::summaryLine(QStringLiteral(" 7 "), QStringLiteral("Card"), QStringLiteral("10.00 SAR")),
            QStringLiteral("#7 · Card · 10.00 SAR"));

  FakeClock clock;
  PaidSuccessRequest r = paidRequest(Decimal::parse("12.65"), counts);
  // The helper has set 100 + 12.65 = 112.65 as paid. With the total at 87.35 the customer handed
  // over 100, so that 100 - 87.35 gives the change of 12.65.
  r.paidAmount = Decimal(100);
  r.total = *Decimal::parse("87.35");
  r.orderNumber = QStringLiteral("—");
  // The ids are held by shared pointer, so the copy of the request inside the view and the one
  // kept here see the same object. That is how set() below reaches a view that is already open.
  r.liveIds = std::make_shared<PaidSuccessLive>(PaidSuccessIds{QStringLiteral("Dine In"), QString()});
  auto shown = open(r);
  PaidSuccessView* v = host.current();
  // The request itself says "Take Away", so the title shows that the live target goes before it
  // from the start.
  EXPECT_EQ(v->title(), QStringLiteral("Paid · Dine In"));
  EXPECT_EQ(v->summary(), QStringLiteral("Cash · 100.00 SAR")) << "the paid amount, not the total";
  EXPECT_EQ(v->changeText(), QStringLiteral("12.65 SAR"));
  int changes = 0;
  QObject::connect(v, &PaidSuccessView::changed, v, [&] { ++changes; });
  r.liveIds->set({QStringLiteral("Table 4"), QStringLiteral("0042")});
  // At least one signal is asked for, not exactly one, so title and number may be announced
  // together or one by one.
  EXPECT_GE(changes, 1);
  EXPECT_EQ(v->title(), QStringLiteral("Paid · Table 4"));
  EXPECT_EQ(v->summary(), QStringLiteral("#0042 · Cash · 100.00 SAR"));
  v->newOrder();
  ASSERT_TRUE(vtest::finish(shown));
}

// A dine-in order: the toggle starts on while the choice is unset; Done
// (the button or the auto-return) closes the table, a tap outside does not;
// switching it off is remembered for the next sale; Done runs once.
TEST_F(PaidSuccessViewTest, TheTableClosesOnDoneAsTheCashierChose)
{
  FakeClock clock;
  // A change of 5 keeps the auto-return from running, so only the call made here can end the view.
  auto first = open(paidRequest(Decimal(5), counts, true));
  EXPECT_TRUE(host.current()->closeTableOnDone());
  host.current()->newOrder();
  // Presses Done again if the host still holds the view. The second press must not close the table
  // a second time.
  host.current() ? host.current()->newOrder() : void();
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(counts->tablesClosed, 1) << "once";

  auto outside = open(paidRequest(Decimal(5), counts, true));
  host.current()->dismiss();
  ASSERT_TRUE(vtest::finish(outside));
  EXPECT_EQ(counts->tablesClosed, 1) << "a tap outside leaves the table";

  // Without change the view ends by its timer, and three seconds on the fake clock stand for a
  // cashier who does nothing.
  auto automatic = open(paidRequest(std::nullopt, counts, true));
  clock.advance(3'000);
  ASSERT_TRUE(vtest::finish(automatic));
  EXPECT_EQ(counts->tablesClosed, 2) << "the auto-return is Done";

  auto off = open(paidRequest(Decimal(5), counts, true));
  host.current()->toggleCloseTable();
  EXPECT_FALSE(host.current()->closeTableOnDone());
  // The choice is stored when the toggle is switched, before Done, so it is kept however the view
  // ends.
  EXPECT_EQ(prefs.getDataBool(QString::fromLatin1(PaidSuccessView::kCloseTablePref)), false);
  host.current()->newOrder();
  ASSERT_TRUE(vtest::finish(off));
  EXPECT_EQ(counts->tablesClosed, 2);

  auto next = open(paidRequest(Decimal(5), counts, true));
  EXPECT_FALSE(host.current()->closeTableOnDone()) << "remembered";
  host.current()->setCloseTable(true);
  EXPECT_EQ(prefs.getDataBool(QString::fromLatin1(PaidSuccessView::kCloseTablePref)), true);
  host.current()->newOrder();
  ASSERT_TRUE(vtest::finish(next));
  EXPECT_EQ(counts->tablesClosed, 3);

  auto takeaway = open(paidRequest(Decimal(5), counts, false));
  // The stored choice is on again by now and the close action is set, so the toggle is off only
  // because the order is not at a table.
  EXPECT_FALSE(host.current()->closeTableOnDone()) << "not a table";
  host.current()->newOrder();
  ASSERT_TRUE(vtest::finish(takeaway));
  EXPECT_EQ(counts->tablesClosed, 3);
}

// Adds a real QML window to the host, for tests that need items, keys and taps. A test opens a
// request first and then calls show(), since the page loads the view only while the host has a
// current one.
class PaidSuccessScreenTest : public PaidSuccessViewTest {
 protected:
  // Returns void because ASSERT_TRUE can only be used in such a function. A failure there ends
  // this helper, not the test that called it.
  void show(QSize size = {800, 900})
  {
    QString why;
    vtest::QmlViewOptions options;
    options.size = size;
    options.beforeCreate = [this](QQuickView& v) {
      // The key hint shows, as on the till's desktop.
      providers.qml().put<vel::KeyboardPresence>(&keyboard);
      providers.serve(*v.engine());
      // The page reads testHost as soon as it is created, so the property is set beforehand.
      v.rootContext()->setContextProperty("testHost", &host);
    };
    view = vtest::showQml(
        "import QtQuick\nimport Velmora\nItem {\n"
        "  id: page\n"
        "  Loader { active: testHost.current !== null\n"
        "    sourceComponent: PaidSuccessView { parent: page; paid: testHost.current } }\n"
        "}",
        options, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  // Waits for an item by name and returns null if there is none. The width is part of the wait
  // because tap() aims at the middle of the item, which means nothing before it is laid out.
  QQuickItem* find(const QString& name)
  {
    // The search starts one level above the content item where there is one, so that items placed
    // beside the page are found too.
    QQuickItem* root = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = vtest::findItem(root, name)) && hit->width() > 0; });
    return hit;
  }
  void tapAt(QPointF c)
  {
    // Each tap is stamped 1000 later than the one before, so the stamps keep rising and two taps
    // in a row stay separate.
    stamp_ += 1000;
    vtest::sendTap(view.get(), c, stamp_, 40);
  }
  void tap(const QString& name)
  {
    QQuickItem* item = find(name);
    ASSERT_TRUE(item) << name.toStdString();
    tapAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
  }
  ulong stamp_ = 100000;
  vel::KeyboardPresence keyboard{prefs, true};
  // The providers' helper, never started: the screen reaches no back end.
  vel::HttpHelper http{prefs};
  // Built from http and prefs, so it must stay declared below http.
  vel::AppProviders providers{http, prefs};
};

// On screen: the identifiers are there (the change box only with change,
// the toggle only for a table, WhatsApp only with its action); Enter and
// numeric-pad Enter are Done and close the table; a tap outside the card
// closes it without.
TEST_F(PaidSuccessScreenTest, TheKeysTheControlsAndATapOutside)
{
  FakeClock clock;
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool tapOutside;
    // Escape counts as Done here and closes the table, just like Enter. Only the tap outside the
    // card ends the view with the table left as it is.
    int tablesClosed;
  };
  const Case cases[] = {
      {"Enter", Qt::Key_Return, Qt::NoModifier, false, 1},
      {"numeric-pad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, false, 1},
      {"a tap outside", 0, Qt::NoModifier, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    counts->tablesClosed = 0;
    // Change, a table and the WhatsApp action together make every optional control appear, so all
    // the names below can be looked up in one view. The change also keeps the timer from ending
    // it.
    auto shown = open(paidRequest(Decimal(5), counts, true));
    show();
    for (const char* name : {"paid-success", "paid-change", "paid-close-table-toggle", "paid-new-order",
                             "paid-print-kitchen", "paid-reprint", "paid-whatsapp"})
      EXPECT_TRUE(find(QString::fromLatin1(name))) << name;
    // The point (5, 5) is in the corner of the 800 by 900 window, outside the card.
    if (k.tapOutside) tapAt(QPointF(5, 5));
    else QTest::keyClick(view.get(), Qt::Key(k.key), k.modifiers);
    ASSERT_TRUE(vtest::finish(shown));
    EXPECT_EQ(counts->tablesClosed, k.tablesClosed);
    // The window is dropped before the next row opens its view, so each row starts with a new
    // page.
    view.reset();
  }

  // The opposite case, with no change, no table and no WhatsApp action. The auto-return would run
  // here, but the fake clock is never moved, so the view stays until it is tapped.
  PaidSuccessRequest plain = paidRequest(std::nullopt, counts);
  plain.whatsapp = nullptr;
  auto shown = open(plain);
  show();
  // This has to come before the checks for absent items: find() waits for the layout, whereas
  // findItem() looks once and would also find nothing on a page that is not ready.
  ASSERT_TRUE(find(QStringLiteral("paid-new-order")));
  QQuickItem* root = view->contentItem()->parentItem();
  EXPECT_EQ(vtest::findItem(root, QStringLiteral("paid-change")), nullptr);
  EXPECT_EQ(vtest::findItem(root, QStringLiteral("paid-close-table-toggle")), nullptr);
  EXPECT_EQ(vtest::findItem(root, QStringLiteral("paid-whatsapp")), nullptr);
  tap(QStringLiteral("paid-new-order"));
  ASSERT_TRUE(vtest::finish(shown));
}

// A cash sale at a table with change, in English and Arabic.
TEST_F(PaidSuccessScreenTest, Screenshots)
{
  FakeClock clock;
  for (const char* language : {"en", "ar"}) {
    // The language is set before the view and its window are made, so all their texts are built in
    // it.
    I18n::instance().setCurrentLanguage(QString::fromLatin1(language));
    PaidSuccessRequest r = paidRequest(Decimal::parse("12.65"), counts, true);
    r.target = QStringLiteral("T4");
    r.total = *Decimal::parse("87.35");
    // Replaces the 112.65 the helper worked out, so that the picture shows amounts that add up:
    // 87.35 + 12.65 = 100.
    r.paidAmount = Decimal(100);
    auto shown = open(r);
    show({800, 900});
    QQuickItem* card = find(QStringLiteral("paid-success"));
    ASSERT_TRUE(card && card->parentItem());
    // The popup fades in over 160 ms.
    ASSERT_TRUE(vtest::waitUntil([&] { return card->parentItem()->opacity() == 1.0; }));
    // The opacity of the popup covers only its own fade. Anything else still moving would make the
    // picture differ from run to run.
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("paid_success_800_%1.png").arg(language)));
    host.current()->newOrder();
    ASSERT_TRUE(vtest::finish(shown));
    view.reset();
  }
}

}  // namespace
}  // namespace vel
