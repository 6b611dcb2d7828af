// The cart header's order-type segment over a till of the test's own: the
// three layouts, the corrections after the frame, the Dine In chip of an open
// table order, the ten steps of a switch, and screenshots in both languages.
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtTest/QAbstractItemModelTester>

#include <nlohmann/json.hpp>

#include "app_root/app_providers.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "features/menu/presentation/order_type_segment_model.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace {

using Json = nlohmann::ordered_json;

// Delivery settings at hand at once, none asked of a back end.
struct FixedDeliverySettings final : vel::DeliveryRepository {
  // One field drives both answers below: when it is empty nothing is cached and a fetch fails, and
  // when it is set both return the same value. A test chooses its case by filling it before the
  // model is attached.
  std::optional<vel::DeliverySettings> settings;
  std::optional<vel::DeliverySettings> cachedSettings() override { return settings; }
  QCoro::Task<vel::DeliverySettingsResult> getSettings() override
  {
    if (settings) co_return vel::DeliverySettingsResult(*settings);
    co_return vel::DeliverySettingsResult(vel::LocalFailures(QStringLiteral("no settings")));
  }
  // The segment asks for nothing else.
  template <class T>
  static QCoro::Task<vel::Result<T>> unasked()
  {
    // Each override that goes through here completes at once with a failure, so an unexpected
    // request comes back as an error instead of leaving a coroutine waiting.
    co_return vel::Result<T>(vel::LocalFailures(QStringLiteral("not asked")));
  }
  QCoro::Task<vel::Result<vel::Paged<vel::DeliveryOrder>>> getDeliveries(vel::DeliveryGroup, int,
                                                                         std::optional<QString>) override
  {
    return unasked<vel::Paged<vel::DeliveryOrder>>();
  }
  QCoro::Task<vel::Result<vel::Paged<vel::DeliveryDriver>>> getDrivers(QString) override
  {
    return unasked<vel::Paged<vel::DeliveryDriver>>();
  }
  QCoro::Task<vel::Result<vel::DeliveryOrder>> assignDriver(QString, qint64) override
  {
    return unasked<vel::DeliveryOrder>();
  }
  QCoro::Task<vel::Result<vel::DeliveryOfferResult>> sendOffer(QString) override
  {
    return unasked<vel::DeliveryOfferResult>();
  }
  QCoro::Task<vel::Result<vel::DeliveryOrder>> convertToCod(QString) override { return unasked<vel::DeliveryOrder>(); }
  QCoro::Task<vel::Result<vel::HandInResult>> recordHandIn(QString, vel::HandInRequest) override
  {
    return unasked<vel::HandInResult>();
  }
  QCoro::Task<vel::Result<vel::DeliveryReportPage>> getCodDrivers(std::optional<QString>, bool) override
  {
    return unasked<vel::DeliveryReportPage>();
  }
  QCoro::Task<vel::Result<vel::DeliveryReportPage>> getCodDriverLedger(qint64, QString) override
  {
    return unasked<vel::DeliveryReportPage>();
  }
  QCoro::Task<vel::Result<vel::Paged<vel::CodSettlement>>> getSettlements(std::optional<QString>, std::optional<QString>,
                                                                          std::optional<qint64>) override
  {
    return unasked<vel::Paged<vel::CodSettlement>>();
  }
  QCoro::Task<vel::Result<vel::DeliveryReportPage>> getProfit(std::optional<QString>, std::optional<QString>) override
  {
    return unasked<vel::DeliveryReportPage>();
  }
};

// The till: its mode and every step asked of it, in order.
class RecordingTill final : public vel::OrderTypePorts {
 public:
  // The signed-in user's store is `store`, the test's.
  explicit RecordingTill(vel::CacheHelper& store) : store_(&store) {}
  // The step lists below give the meaning of the numbers: 0 is dine in, 1 is take away or retail,
  // 2 is delivery. A till starts in take away, which every layout with chips here offers under one
  // name or the other.
  int mode = 1;
  bool tableOrder = false;
  bool storeModule = false;
  // The model gets this same object through deliveryRepository(), so settings a test puts in it
  // are the ones the model reads.
  std::shared_ptr<FixedDeliverySettings> delivery = std::make_shared<FixedDeliverySettings>();
  QStringList steps;

  int orderMode() const override { return mode; }
  bool tableOrderActive() const override { return tableOrder; }
  bool storeDeliveryModule() const override { return storeModule; }
  std::shared_ptr<vel::DeliveryRepository> deliveryRepository() const override { return delivery; }
  vel::CacheHelper* prefs() const override { return store_; }
  // Of the recorded steps this one also changes what the model reads back. The mode is stored
  // before changed() is emitted, because a listener may read orderMode() straight from the signal.
  void setOrderMode(int m) override
  {
    mode = m;
    steps << QStringLiteral("mode %1").arg(m);
    emit changed();
  }
  void setOrderType(const QString& type) override { steps << QStringLiteral("type ") + type; }
  void emptyCart() override { steps << QStringLiteral("empty cart"); }
  void leaveTable() override { steps << QStringLiteral("leave table"); }
  void setCartOrderType(const QString& type) override { steps << QStringLiteral("cart type ") + type; }
  void clearDeliveryDropoff() override { steps << QStringLiteral("clear drop-off"); }
  void setCashOnDelivery() override { steps << QStringLiteral("cash on delivery"); }
  void showCashPayPage() override { steps << QStringLiteral("cash page"); }
  void reloadProducts(int m) override { steps << QStringLiteral("products %1").arg(m); }

 private:
  // Not owned. The store has to outlive the till, which the fixture ensures by declaring prefs
  // first.
  vel::CacheHelper* store_;
};

struct SegmentStore {
  std::vector<std::string> orderTypes;
  std::vector<std::string> disabledModules;
};

// Writes the whole cached user again, so a second call replaces the first store instead of adding
// to it.
void cacheSegmentStore(vel::CacheHelper& prefs, const SegmentStore& s)
{
  Json types = Json::array();
  // Each type is wrapped in an object: {"retail", "delivery"} becomes
  // [{"code":"retail"},{"code":"delivery"}]. An empty list is still written, as an empty array.
  for (const auto& t : s.orderTypes) types.push_back({{"code", t}});
  Json store = {{"id", "1"}, {"disabled_modules", s.disabledModules}, {"pos_order_types", types}};
  Json user = {{"id", "101"}, {"store_id", "1"}, {"store", store}};
  // The write is waited for, so a model attached on the next line already finds the new store.
  prefs.putString(QStringLiteral("userdata"), QString::fromStdString(Json{{"user", user}}.dump()))
      .waitForFinished();
}

// Parsed from an empty object, so every field takes the parser's default. The tests rely on those
// defaults counting as delivery being offered.
vel::DeliverySettings deliveryOn() { return vel::DeliverySettings::fromJson(Json::object()); }

class OrderTypeSegmentTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vel::I18n::instance().setCurrentLanguage("en");
    // A store with no listed types and no disabled modules is the baseline. It gives dine in and
    // take away, and delivery joins them once settings are at hand.
    cacheSegmentStore(prefs, {});
  }
  void TearDown() override
  {
    // The view goes before the language is switched back, so no QML is left to react to that
    // change, and before the till its context points to.
    view.reset();
    vel::I18n::instance().setCurrentLanguage("en");
  }
  QStringList chipKeys() const
  {
    QStringList keys;
    for (const auto& c : model.chipRows()) keys << c.key;
    return keys;
  }
  // Null when the key is not on offer. The pointer leads into the model's own rows, so the tests
  // ask for the chip again after each step rather than keep it over a rebuild.
  const vel::OrderTypeChip* chip(const QString& key) const
  {
    for (const auto& c : model.chipRows())
      if (c.key == key) return &c;
    return nullptr;
  }
  void attach()
  {
    // Attaching builds the rows at once but leaves a correction of the mode to the event loop.
    // Draining runs it, so after attach() the till already shows the corrected mode.
    model.setTill(&till);
    vtest::drainEvents();
  }

  // The order of these members matters, since they are destroyed from the last to the first: the
  // view goes before the model, the model before the till it listens to, and the till before the
  // store it points to.
  vtest::MemoryPrefs prefs;
  RecordingTill till{prefs};
  vel::OrderTypeSegmentModel model;
  std::unique_ptr<QQuickView> view;
};

TEST_F(OrderTypeSegmentTest, ARestaurantWithTablesAndDeliveryOffersThreeChips)
{
  till.delivery->settings = deliveryOn();
  // Installed before the till is attached, so the row changes of the first build are checked too.
  // Fatal mode stops the run at the first broken model signal.
  QAbstractItemModelTester tester(model.chips(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  attach();
  EXPECT_EQ(model.layout(), vel::OrderTypeSegmentModel::Layout::standard);
  EXPECT_EQ(chipKeys(), (QStringList{"order-type-dine-in", "order-type-take-away", "order-type-delivery"}));
  EXPECT_TRUE(chip("order-type-take-away")->selected);
  // Five shares over three chips cannot be equal whole numbers, so the chips do not all weigh the
  // same.
  EXPECT_EQ(model.totalShares(), 5);
  EXPECT_TRUE(till.steps.isEmpty()) << "a mode on offer is left alone";
}

TEST_F(OrderTypeSegmentTest, SwitchesThroughDeliveryEmptyTheCartAndOthersKeepIt)
{
  till.delivery->settings = deliveryOn();
  attach();
  model.tap(QStringLiteral("order-type-delivery"));
  // The list is compared whole, so order counts as much as content. The mode is set first and the
  // products are reloaded last, with 1 even though the mode is now 2.
  EXPECT_EQ(till.steps, (QStringList{"mode 2", "type delivery", "empty cart", "leave table", "cart type delivery",
                                     "clear drop-off", "cash on delivery", "cash page", "products 1"}));
  EXPECT_TRUE(chip("order-type-delivery")->selected);

  till.steps.clear();
  model.tap(QStringLiteral("order-type-take-away"));
  // Leaving delivery empties the cart and the table just as entering it does. The one step missing
  // compared with the switch before is cash on delivery.
  EXPECT_EQ(till.steps, (QStringList{"mode 1", "type take_away", "empty cart", "leave table", "cart type take_away",
                                     "clear drop-off", "cash page", "products 1"}));

  till.steps.clear();
  model.tap(QStringLiteral("order-type-dine-in"));
  // From 1 to 0 neither side is delivery, so "empty cart" and "leave table" are both absent, and
  // the products are reloaded with 0.
  EXPECT_EQ(till.steps, (QStringList{"mode 0", "type table", "cart type table", "clear drop-off", "cash page",
                                     "products 0"}))
      << "dine in keeps the lines and the table";

  till.steps.clear();
  model.tap(QStringLiteral("order-type-dine-in"));
  // selectMode() is asked directly as well, so the guard against choosing the current mode has to
  // cover both ways in. Draining then shows that nothing was left for later either.
  model.selectMode(0);
  vtest::drainEvents();
  EXPECT_TRUE(till.steps.isEmpty()) << "the current mode's chip does nothing";
}

TEST_F(OrderTypeSegmentTest, AnOpenTableOrderDisablesDineInOnly)
{
  till.tableOrder = true;
  attach();
  ASSERT_TRUE(chip("order-type-dine-in"));
  EXPECT_FALSE(chip("order-type-dine-in")->enabled);
  EXPECT_TRUE(chip("order-type-take-away")->enabled);
  // The tap goes straight to the model, so it is the model that refuses a disabled chip, whatever
  // the view does with it.
  model.tap(QStringLiteral("order-type-dine-in"));
  EXPECT_TRUE(till.steps.isEmpty());

  // In dine in already, the chip stays selected but still ignores taps.
  till.mode = 0;
  // The mode was written directly, which emits no changed(), so the rebuild has to be asked for by
  // hand.
  model.rebuild();
  EXPECT_TRUE(chip("order-type-dine-in")->selected);
  model.tap(QStringLiteral("order-type-take-away"));
  // value(0) gives an empty string when no step was recorded, so a refused tap fails the
  // comparison instead of reading past the end.
  EXPECT_EQ(till.steps.value(0), QStringLiteral("mode 1"));
}

TEST_F(OrderTypeSegmentTest, RetailAndDeliveryOfferTwoChipsAndPullDineInBackAfterTheFrame)
{
  // The two listed types choose the retail layout, and the settings below let delivery be shown
  // beside it. The next test keeps the same list without the settings.
  cacheSegmentStore(prefs, {.orderTypes = {"retail", "delivery"}});
  till.delivery->settings = deliveryOn();
  till.mode = 0;
  attach();
  EXPECT_EQ(model.layout(), vel::OrderTypeSegmentModel::Layout::retailAndDelivery);
  EXPECT_EQ(chipKeys(), (QStringList{"order-type-retail", "order-type-delivery"}));
  EXPECT_EQ(till.mode, 1) << "corrected once the frame was done";
  // The correction takes the same steps as a tap. Step 0 is "mode 1" and step 1 names the type,
  // which in this layout is retail where the standard layout has take_away for the same mode.
  EXPECT_EQ(till.steps.value(1), QStringLiteral("type retail"));
  EXPECT_TRUE(chip("order-type-retail")->selected);
}

TEST_F(OrderTypeSegmentTest, FixedRetailWithoutDeliveryShowsOneLineAndHoldsTheRetailMode)
{
  // Delivery is listed, but no settings are at hand and the till's store module flag is off, so it
  // is not shown and retail remains alone.
  cacheSegmentStore(prefs, {.orderTypes = {"retail", "delivery"}});
  till.mode = 2;  // delivery left over, but not shown now
  attach();
  EXPECT_EQ(model.layout(), vel::OrderTypeSegmentModel::Layout::fixedRetail);
  EXPECT_TRUE(model.fixedRetail());
  EXPECT_TRUE(chipKeys().isEmpty());
  EXPECT_EQ(till.mode, 1);
  EXPECT_TRUE(till.steps.contains(QStringLiteral("empty cart"))) << "leaving delivery empties the cart";
  till.steps.clear();
  // A rebuild is where a correction would be queued again. With the mode already 1 there is
  // nothing to queue, which keeps corrections from repeating.
  model.rebuild();
  vtest::drainEvents();
  EXPECT_TRUE(till.steps.isEmpty()) << "no correction runs once the mode is right";
}

TEST_F(OrderTypeSegmentTest, ModesNoLongerOfferedAreCorrectedToTakeAway)
{
  // Each row gives a store, whether settings are at hand, the mode the till is left in and the
  // chips expected. In all three the starting mode is no longer among the chips.
  const struct {
    const char* what;
    SegmentStore store;
    bool deliveryOn;
    int mode;
    QStringList chips;
  } cases[] = {
      {"no DINE_IN module", {.disabledModules = {"DINE_IN"}}, false, 0, {"order-type-take-away"}},
      {"no TABLES module", {.disabledModules = {"TABLES"}}, true, 0, {"order-type-take-away", "order-type-delivery"}},
      {"delivery turned off on the server", {}, false, 2, {"order-type-dine-in", "order-type-take-away"}},
  };
  for (const auto& c : cases) {
    cacheSegmentStore(prefs, c.store);
    // A till and a segment for each case keep the steps of one out of the next. The till is
    // declared first so that it outlives the segment attached to it.
    RecordingTill local{prefs};
    local.mode = c.mode;
    if (c.deliveryOn) local.delivery->settings = deliveryOn();
    vel::OrderTypeSegmentModel segment;
    segment.setTill(&local);
    QStringList keys;
    for (const auto& row : segment.chipRows()) keys << row.key;
    EXPECT_EQ(keys, c.chips) << c.what;
    // The chips are already right here while the mode is still the old one, because the correction
    // waits for the event loop.
    EXPECT_EQ(local.mode, c.mode) << c.what << ": nothing before the frame";
    vtest::drainEvents();
    EXPECT_EQ(local.mode, 1) << c.what;
  }
}

TEST_F(OrderTypeSegmentTest, TheStoreModuleFlagStandsInUntilSettingsArriveAndAGoneSegmentCorrectsNothing)
{
  till.storeModule = true;  // no settings at hand: the store data decides
  attach();
  EXPECT_TRUE(model.deliveryShown());
  // Delivery goes away while delivery is the mode: of two segments, the
  // one that left the screen before the frame corrects nothing, the other
  // pulls the mode back once.
  till.storeModule = false;
  till.mode = 2;
  {
    vel::OrderTypeSegmentModel gone;
    gone.setTill(&till);
    // Both segments hear this and find mode 2 no longer offered. The inner one is destroyed at the
    // closing brace, before any event has run.
    emit till.changed();
  }
  vtest::drainEvents();
  EXPECT_EQ(till.mode, 1);
  EXPECT_EQ(till.steps.count(QStringLiteral("mode 1")), 1);
  till.steps.clear();
  till.mode = 2;
  auto alone = std::make_unique<vel::OrderTypeSegmentModel>();
  alone->setTill(&till);
  alone.reset();
  // The fixture's model listens to the same till, so it is detached as well. Otherwise it could
  // make the correction that this part expects nobody to make.
  model.setTill(nullptr);
  vtest::drainEvents();
  EXPECT_TRUE(till.steps.isEmpty()) << "no segment left on screen";
}

TEST_F(OrderTypeSegmentTest, ScreenshotsInArabicAndEnglish)
{
  // The fonts have to be registered before a view draws its text, or the shots would be taken with
  // whatever font the system falls back to.
  vel::AppFonts::registerAppFonts();
  till.delivery->settings = deliveryOn();
  // The segment's sizes follow the screen scaling a root serves; one the
  // window never sized keeps the design units.
  vel::HttpHelper http{prefs};
  vel::AppProviders providers{http, prefs};
  vel::PosZoom zoom{prefs};
  vel::ScreenUtil screen{zoom};
  providers.qml().put<vel::PosZoom>(&zoom);
  providers.qml().put<vel::ScreenUtil>(&screen);
  for (const char* lang : {"ar", "en"}) {
    // Set before the view is built, so the texts and Tr.isRtl are right from the first frame and
    // the Arabic round is laid out mirrored.
    vel::I18n::instance().setCurrentLanguage(lang);
    QString why;
    const auto withTill = [this, &providers](QQuickView& shown) {
      // The QML text names testTill and types that look up the providers, so both are handed to
      // this view's engine. Each round has a new engine and needs them again.
      providers.serve(*shown.engine());
      shown.rootContext()->setContextProperty(QStringLiteral("testTill"), &till);
    };
    view = vtest::showQml("import QtQuick\nimport Velmora\n"
                          "Rectangle { color: \"white\"\n"
                          "  LayoutMirroring.enabled: Tr.isRtl; LayoutMirroring.childrenInherit: true\n"
                          "  OrderTypeSegment { objectName: \"segment\"; till: testTill\n"
                          "    x: 12; y: 12; width: parent.width - 24 } }",
                          {QSize(300, 64), {}, withTill}, &why);
    ASSERT_TRUE(view) << why.toStdString();
    QQuickItem* top = view->contentItem();
    QQuickItem* delivery = nullptr;
    // The item exists before the layout has given it a size. Waiting for a width keeps the centre
    // computed below from falling on the chip's corner.
    ASSERT_TRUE(vtest::waitUntil([&] { return (delivery = vtest::findItem(top, "order-type-delivery")) && delivery->width() > 0; }));
    // The chip is pressed as a finger does: the segment switches to delivery.
    (void)vtest::settledGrab(view.get());
    // The point is taken from the chip itself, as mirroring puts delivery on the other side in
    // Arabic.
    const QPointF c = delivery->mapToScene(QPointF(delivery->width() / 2, delivery->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    ASSERT_TRUE(vtest::waitUntil([&] { return till.mode == 2; }));
    const QString name = QStringLiteral("order_type_segment_%1.png").arg(QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
    // Put back without any switch steps, so the next language starts from take away. Left at 2,
    // the next wait for mode 2 would pass without the click having done anything.
    till.mode = 1;
    view.reset();
  }
}

}  // namespace
