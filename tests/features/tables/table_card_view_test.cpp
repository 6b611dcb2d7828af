// The painted table card in the floor's grid: where its named parts lie
// (the status word and the more button on their sides in either direction,
// the busy card's total at the end side), what a tap, a press on the more
// button and a long press report, a compact card's corner being the card's
// own, the grid's tooltip over the chips and the more button, and the parts
// a screen reader speaks.
#include "features/tables/presentation/floor_page_model.h"

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "core/i18n/app_i18n.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
namespace {

using CardJson = nlohmann::ordered_json;

// Loads one QML grid over two fixed tables and checks it from outside: parts are looked up by
// name, pointer and accessibility events are sent in, and the grid's signals are counted. Each
// test makes its own CardGrid, whose constructor parses the tables, turns them into a card model
// and hands that model to the QML. A test then waits for polish before it measures or presses,
// because positions are settled only after layout. Language, press-and-hold interval and
// accessibility are application-wide, so a test that changes one puts it back.
struct CardGrid {
  TablesState state;
  // Points into state.tables, so it is filled only after both tables are in; a later push_back
  // could move the elements and leave these pointers dangling.
  std::vector<const TableEntity*> listed;
  FloorCards cards;
  // Declared after cards because members are destroyed in reverse order: the scene uses the card
  // model through a context property that does not own it, so the view has to go first.
  std::unique_ptr<QQuickView> view;
  // Owned by the view, and null when the QML did not load.
  QQuickItem* grid = nullptr;

  explicit CardGrid(bool compact)
  {
    state.status = TablesStatus::success;
    state.zones.push_back(ZoneEntity::fromJson(CardJson{{"id", "z-1"}, {"name_en", "Hall"}}));
    state.tables.push_back(TableEntity::fromJson(CardJson{
        {"id", "t-1"}, {"name_en", "Table 1"}, {"seats", "4"}, {"zone_id", "z-1"}, {"status", "available"}}));
    // Occupied, held by the kitchen and paid at once, so this one card carries the total and both
    // chips, while the available t-1 carries the status word. The total goes in as the text 99.5
    // and is expected on the card as 99.50.
    state.tables.push_back(TableEntity::fromJson(CardJson{{"id", "t-2"},
                                                          {"name_en", "Table 2"},
                                                          {"seats", "2"},
                                                          {"zone_id", "z-1"},
                                                          {"status", "occupied"},
                                                          {"kitchen_hold", true},
                                                          {"payment_status", "paid"},
                                                          {"current_total", "99.5"}}));
    for (const TableEntity& t : state.tables) listed.push_back(&t);
    FloorCardContext context;
    context.currencyCode = QStringLiteral("SAR");
    cards.show(listed, state, false, context, QDateTime::currentDateTimeUtc());
    vtest::QmlViewOptions options{.size = {600, 400}};
    // Set before the root object is created, since the QML binds its model to floorCards; without
    // the name in place, that binding would fail on its first evaluation.
    options.beforeCreate = [&](QQuickView& v) { v.rootContext()->setContextProperty("floorCards", &cards.model()); };
    QString why;
    view = vtest::showQml(QByteArrayLiteral("import QtQuick\nimport Velmora\nFloorCardGrid { model: floorCards;"
                                            " columns: 2; tileHeight: 160; compact: ") +
                              (compact ? "true" : "false") + " }",
                          options, &why);
    // ASSERT_TRUE cannot be used in a constructor because it returns from the function, so a
    // failed load is only recorded here and each test stops at its own check of g.view.
    EXPECT_TRUE(view) << why.toStdString();
    if (view) grid = view->rootObject();
  }
  QQuickItem* part(const QString& name) { return vtest::findItem(view->contentItem(), name); }
  // Maps the part's top left corner into the card's coordinates and keeps the part's own size,
  // which is right as long as no scaling lies between them. A missing part or card gives an empty
  // rectangle; callers test isEmpty() first, because an empty rectangle has its centre at 0 and
  // would pass for a part on the left.
  QRectF inCard(const QString& name, QQuickItem* card)
  {
    QQuickItem* p = part(name);
    if (!p || !card) return {};
    return QRectF(card->mapFromItem(p, QPointF(0, 0)), p->size());
  }
  // In scene coordinates, which are the window coordinates the tap and mouse helpers take.
  QPointF centre(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }
};

TEST(TableCardView, PartsLieOnTheirSidesInEitherDirection)
{
  for (const char* lang : {"en", "ar"}) {
    I18n::instance().setCurrentLanguage(lang);
    const bool rtl = QLatin1String(lang) == u"ar";
    // Made after the language switch and anew for each language, so the words and the layout
    // direction both come from a fresh load.
    CardGrid g(false);
    ASSERT_TRUE(g.view);
    ASSERT_TRUE(vtest::waitForPolish(g.view.get()));
    QQuickItem* free = g.part("table-card-t-1");
    QQuickItem* busy = g.part("table-card-t-2");
    ASSERT_TRUE(free && busy) << lang;
    EXPECT_EQ(free->property("semantics").toString(), free->property("name").toString() + QStringLiteral(" · ") +
                                                          free->property("card").value<FloorCard>().statusWord);

    const double w = free->width();
    const QRectF state = g.inCard("table-card-state-t-1", free);
    ASSERT_FALSE(state.isEmpty()) << lang;
    EXPECT_EQ(g.part("table-card-state-t-1")->property("text").toString(), translate(QStringLiteral("floor.free")));
    // Comparing with rtl covers both directions in one line. On a card 300 wide, a centre at x =
    // 40 gives false, which fits English, and one at x = 260 gives true, which fits Arabic.
    EXPECT_EQ(state.center().x() > w / 2, rtl) << "the status word on the start side: " << lang;
    const QRectF more = g.inCard("table-more-t-1", free);
    ASSERT_FALSE(more.isEmpty());
    EXPECT_EQ(more.center().x() < w / 2, rtl) << "the more button at the end corner: " << lang;
    EXPECT_LT(more.top(), 10);

    EXPECT_EQ(g.part("table-card-state-t-2"), nullptr) << "a busy card shows no status word";
    const QRectF total = g.inCard("table-card-total-t-2", busy);
    ASSERT_FALSE(total.isEmpty()) << lang;
    EXPECT_EQ(g.part("table-card-total-t-2")->property("text").toString(), QStringLiteral("99.50"));
    EXPECT_EQ(total.center().x() < w / 2, rtl) << "the total at the end side: " << lang;
    EXPECT_GT(total.top(), busy->height() / 2);
    // Accessibility may already be on in the environment the test runs in, and then the chips do
    // exist as items.
    if (!QAccessible::isActive()) {
      EXPECT_EQ(g.part("table-card-paid-t-2"), nullptr) << "no spoken chips without a screen reader";
    }
  }
  I18n::instance().setCurrentLanguage("en");
}

TEST(TableCardView, TapMoreButtonAndLongPressReportTheirTable)
{
  CardGrid g(false);
  ASSERT_TRUE(g.view);
  ASSERT_TRUE(vtest::waitForPolish(g.view.get()));
  // The grid is known here only as a QQuickItem, so its signals are connected by their text
  // signatures.
  QSignalSpy taps(g.grid, SIGNAL(tapped(QString)));
  QSignalSpy holds(g.grid, SIGNAL(longPressed(QString)));
  QQuickItem* card = g.part("table-card-t-2");
  QQuickItem* more = g.part("table-more-t-2");
  ASSERT_TRUE(card && more);

  vtest::sendTap(g.view.get(), g.centre(card), 1000, 5);
  ASSERT_EQ(taps.size(), 1);
  EXPECT_EQ(taps[0][0].toString(), QStringLiteral("t-2"));
  EXPECT_TRUE(holds.isEmpty());

  // The more button reports through longPressed as well, so holds counts button taps and real long
  // presses together.
  vtest::sendTap(g.view.get(), g.centre(more), 3000, 5);
  ASSERT_EQ(holds.size(), 1) << "the more button opens the actions";
  EXPECT_EQ(holds[0][0].toString(), QStringLiteral("t-2"));
  EXPECT_EQ(taps.size(), 1) << "and is no tap of the card";

  // A press on the more button that slides off it before the release.
  const QPoint onMore = g.centre(more).toPoint();
  QTest::mousePress(g.view.get(), Qt::LeftButton, {}, onMore);
  EXPECT_TRUE(card->property("morePressed").toBool());
  // The release point is 40 below the card's centre, about y = 120 on a 160 high tile and so still
  // on the card. The unchanged tap count therefore shows that a press begun on the button never
  // becomes a tap of the card.
  QTest::mouseMove(g.view.get(), g.centre(card).toPoint() + QPoint(0, 40));
  QTest::mouseRelease(g.view.get(), Qt::LeftButton, {}, g.centre(card).toPoint() + QPoint(0, 40));
  EXPECT_FALSE(card->property("morePressed").toBool());
  EXPECT_EQ(holds.size(), 1);
  EXPECT_EQ(taps.size(), 1);

  // Held: the actions, and no tap when the finger lifts.
  QStyleHints* hints = QGuiApplication::styleHints();
  const int interval = hints->mousePressAndHoldInterval();
  // One millisecond lets the hold fire almost at once instead of after the platform's interval;
  // the old value is kept for putting back after the release.
  hints->setMousePressAndHoldInterval(1);
  QQuickItem* free = g.part("table-card-t-1");
  QTest::mousePress(g.view.get(), Qt::LeftButton, {}, g.centre(free).toPoint(), 5);
  // The button stays down until the hold is reported; releasing earlier could end the press as a
  // plain tap.
  EXPECT_TRUE(vtest::waitUntil([&] { return holds.size() == 2; }));
  QTest::mouseRelease(g.view.get(), Qt::LeftButton, {}, g.centre(free).toPoint(), 5);
  hints->setMousePressAndHoldInterval(interval);
  ASSERT_EQ(holds.size(), 2);
  EXPECT_EQ(holds[1][0].toString(), QStringLiteral("t-1"));
  EXPECT_EQ(taps.size(), 1);
}

TEST(TableCardView, ACompactCardHasNoMoreButtonAndItsCornerTapsTheCard)
{
  CardGrid g(true);
  ASSERT_TRUE(g.view);
  ASSERT_TRUE(vtest::waitForPolish(g.view.get()));
  QQuickItem* card = g.part("table-card-t-1");
  ASSERT_TRUE(card);
  EXPECT_DOUBLE_EQ(card->height(), 160);
  EXPECT_EQ(g.part("table-more-t-1"), nullptr);
  QSignalSpy taps(g.grid, SIGNAL(tapped(QString)));
  QSignalSpy holds(g.grid, SIGNAL(longPressed(QString)));
  // The point is 18 in from the right edge and 22 down, the corner where the ordinary card has its
  // more button in a left-to-right layout.
  vtest::sendTap(g.view.get(), card->mapToScene(QPointF(card->width() - 18, 22)), 1000, 5);
  EXPECT_EQ(taps.size(), 1);
  EXPECT_TRUE(holds.isEmpty());
}

// A screen reader that starts while the floor shows, for one test: the
// till's other views are made without.
struct ScreenReaderOn {
  ScreenReaderOn() { QAccessible::setActive(true); }
  // Runs on an early return from a failed assertion too, so accessibility does not stay on for the
  // tests that follow.
  ~ScreenReaderOn() { QAccessible::setActive(false); }
};

TEST(TableCardView, ChipsAndTheMoreButtonAreSpokenAndShowTheirTipsUnderThePointer)
{
  CardGrid g(false);
  ASSERT_TRUE(g.view);
  ASSERT_TRUE(vtest::waitForPolish(g.view.get()));
  ScreenReaderOn reader;
  // The chip items are made only once accessibility is on, so the scene needs a second polish
  // before they can be found.
  ASSERT_TRUE(vtest::waitForPolish(g.view.get()));
  QSignalSpy taps(g.grid, SIGNAL(tapped(QString)));
  QSignalSpy holds(g.grid, SIGNAL(longPressed(QString)));
  struct Spoken {
    const char* part;
    QAccessible::Role role;
    QString name;
    // Empty means the part has no spoken description, and the tooltip is then expected to show its
    // name.
    QString tip;
  };
  const Spoken parts[] = {
      {"table-card-chef-t-2", QAccessible::StaticText, translate(QStringLiteral("floor.held")),
       translate(QStringLiteral("floor.heldTip"))},
      {"table-card-paid-t-2", QAccessible::StaticText, translate(QStringLiteral("floor.paid")),
       translate(QStringLiteral("floor.paidTip"))},
      {"table-more-t-2", QAccessible::Button, translate(QStringLiteral("floor.tableActions")), QString()},
  };
  // The card is a button with the row's words.
  QQuickItem* busy = g.part("table-card-t-2");
  // The interface belongs to Qt's accessibility cache and is not deleted here.
  QAccessibleInterface* card = QAccessible::queryAccessibleInterface(busy);
  ASSERT_TRUE(card && card->actionInterface());
  EXPECT_EQ(card->role(), QAccessible::Button);
  EXPECT_EQ(card->text(QAccessible::Name), busy->property("semantics").toString());
  for (const Spoken& want : parts) {
    QQuickItem* part = g.part(QString::fromLatin1(want.part));
    ASSERT_TRUE(part) << want.part;
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(part);
    ASSERT_TRUE(spoken) << want.part;
    EXPECT_EQ(spoken->role(), want.role) << want.part;
    EXPECT_EQ(spoken->text(QAccessible::Name), want.name) << want.part;
    EXPECT_EQ(spoken->text(QAccessible::Description), want.tip) << want.part;

    // The pointer resting on the part shows its tip; the more button's is
    // its spoken name.
    QTest::mouseMove(g.view.get(), g.centre(part).toPoint());
    const QString tip = want.tip.isEmpty() ? want.name : want.tip;
    QObject* popup = nullptr;
    // The popup is fetched again on each poll, because the property may hold none until a tip has
    // been shown.
    EXPECT_TRUE(vtest::waitUntil([&] {
      popup = g.grid->property("tipPopup").value<QObject*>();
      return popup && popup->property("visible").toBool();
    })) << want.part;
    if (popup) {
      EXPECT_EQ(popup->property("text").toString(), tip) << want.part;
    }
  }
  // Off the chips, on the card's name: no tip.
  EXPECT_FALSE(g.inCard("table-card-chef-t-2", busy).intersects(g.inCard("table-more-t-2", busy)))
      << "the kitchen chip ends before the more button";
  QTest::mouseMove(g.view.get(), busy->mapToScene(QPointF(busy->width() / 2, busy->height() / 2)).toPoint());
  auto* popup = g.grid->property("tipPopup").value<QObject*>();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(vtest::waitUntil([&] { return !popup->property("visible").toBool(); }));

  // A reader's press of the card taps it; of its more button, opens the
  // actions.
  card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(taps.size(), 1);
  EXPECT_EQ(taps[0][0].toString(), QStringLiteral("t-2"));
  QAccessibleInterface* more = QAccessible::queryAccessibleInterface(g.part("table-more-t-2"));
  ASSERT_TRUE(more && more->actionInterface());
  more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(holds.size(), 1);
  EXPECT_EQ(holds[0][0].toString(), QStringLiteral("t-2"));
  EXPECT_EQ(taps.size(), 1);
}

}  // namespace
}  // namespace vel
