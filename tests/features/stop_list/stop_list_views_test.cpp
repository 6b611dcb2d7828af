// The availability screen and the stop-product sheet on screen, and what the
// sheet does with the menu's product record.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <ctime>

#include "app_root/app_providers.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/theme/app_tokens.h"
#include "core/widgets/notices/app_notice.h"
#include "features/barcodes/presentation/product_barcode_editor.h"
#include "features/stop_list/data/stop_list_remote.h"
#include "features/stop_list/presentation/stock_screen_model.h"
#include "features/stop_list/presentation/stop_product_sheet.h"
#include "stop_list_fixture.h"
#include "qml_view_host.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Stands in for the label actions. It notes the action with the product's id and keeps the
// record's address, so a test can tell the menu's own record from a copy. The addresses are only
// for comparing.
class RecordingLabels final : public ProductLabelActions {
 public:
  QStringList calls;
  QList<const Products*> records;
  QCoro::Task<void> printLabel(QQuickItem*, std::shared_ptr<Products> p) override {
    calls << "print " + p->id.value_or("");
    records << p.get();
    // Changes the record it was given, so a test can see the change arrive at the caller's
    // product.
    p->barcode = QStringLiteral("999");  // the print sheet gave it a barcode
    co_return;
  }
  QCoro::Task<void> editBarcode(QQuickItem*, std::shared_ptr<Products> p) override {
    calls << "barcode " + p->id.value_or("");
    records << p.get();
    co_return;
  }
  QCoro::Task<void> linkBarcode(QQuickItem*, std::shared_ptr<Products> p) override {
    calls << "link " + p->id.value_or("");
    records << p.get();
    co_return;
  }
};

// The till's barcode sheet as the stock screen opens it: records what it was
// opened with and answers a saved code.
class RecordingBarcodeEditor final : public ProductBarcodeEditor {
 public:
  bool canEdit() const override { return mayEdit; }
  QCoro::Task<std::optional<QString>> edit(QPointer<QQuickItem>, QString productId, QString name,
                                           QString barcode) override {
    // The separator lets a test match a whole id: "1|" fits product 1 but not product 10.
    calls << productId + u'|' + name + u'|' + barcode;
    // Answers with a code each time, as if the user had saved.
    co_return QStringLiteral("NEW-1");
  }
  bool mayEdit = true;
  QStringList calls;
};

// Shows real QML in a window and works it with mouse clicks, while the requests go to the
// fixture's back end. Items are found by name and mostly waited for, because they appear only
// after loads and layout.
class StopListViewsTest : public sltest::StopListFixture {
 protected:
  void SetUp() override {
    StopListFixture::SetUp();
    // The shown resume time is local time: the kept shot is made in UTC.
    qputenv("TZ", "UTC");
    // Makes the C library read the changed TZ; setting the variable alone need not affect local
    // time.
    tzset();
    AppFonts::registerAppFonts();
    labels = std::make_shared<RecordingLabels>();
  }
  // The view goes first, while the helper, the prefs and the back end it uses are still there.
  void TearDown() override {
    view.reset();
    StopListFixture::TearDown();
  }
  // Replaces the shown view, so a second call in one test gives a new screen. The providers are
  // handed to the engine in the callback, and a failure brings its reason in the message.
  void load(const QByteArray& qml, QSize size = {1000, 700}) {
    QString why;
    // The screen's model reads the helper the root serves (the fixture's,
    // which the fake back end is started on).
    view = vtest::showQml(qml, {size, {}, [this](QQuickView& v) { providers.serve(*v.engine()); }}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  // Starts one level above the content item when it has a parent, so items placed beside the
  // content are found too. Looks once and does not wait.
  QQuickItem* find(const QString& name) {
    QQuickItem* root = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    return vtest::findItem(root, name);
  }
  // Being found is not enough: an item can exist before layout gives it a width, and a click needs
  // its real centre.
  QQuickItem* waitFor(const QString& name) {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0 && hit->isVisible(); });
    return hit;
  }
  // Clicks the item's centre in window coordinates, as a user would, so what lies on top of it
  // gets the click. What the click starts may still be running on return; callers wait for its
  // result.
  void click(const QString& name) {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    QCoreApplication::processEvents();
  }
  QImage shot() {
    // Lets pending events run first, so the picture shows the settled state.
    vtest::drainEvents();
    QTest::qWait(0);
    return view->grabWindow();
  }
  StockScreenModel* screenModel() {
    // The screen offers its model as the property "vm"; with a root that has none this gives null.
    return view->rootObject()->property("vm").value<StockScreenModel*>();
  }
  static std::shared_ptr<Products> product(const char* json) {
    return std::make_shared<Products>(Products::fromJson(Json::parse(json)));
  }

  // Declared before the view, which is therefore destroyed first if a test ends early.
  AppProviders providers{http, prefs};
  std::unique_ptr<QQuickView> view;
  std::shared_ptr<RecordingLabels> labels;
};

TEST_F(StopListViewsTest, TheScreenListsStatesAndChangesOneFromItsMenu) {
  backend.reply("GET", "/api/store/category", 200,
                Json{{"categories", Json::array({{{"id", 1}, {"name", "Coffee"}}, {{"id", 2}, {"name", "Sweets"}}})}});
  backend.seed()["stop_list"] = {{"options", Json::array({{{"option_id", 22}, {"stock_status", "stopped"}}})}};
  load("import Velmora\nStockScreen {}");
  // Option 22's row appears only once the load is done and Latte has opened by itself, so this
  // wait covers both.
  ASSERT_TRUE(waitFor("stock.optionRow.22"));
  ASSERT_TRUE(waitFor("stock.chip.2"));
  ASSERT_TRUE(screenModel());
  QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel*>(screenModel()->rows()),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Taken before any click, so the kept picture shows the list as it was loaded.
  EXPECT_TRUE(vtest::compareShot(shot(), "stock_screen_1000_en.png"));

  // The first click opens the row's menu, the second picks the entry named by kind, id and new
  // state.
  click("stock.toggle.1");
  click("stock.menu.product.1.stopped");
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/product/1/stop", 1));
  // The request has arrived, but the row is settled only when it leaves the busy set.
  ASSERT_TRUE(vtest::waitUntil([&] { return screenModel()->cubit()->state().busy.isEmpty(); }));
  EXPECT_EQ(screenModel()->cubit()->state().rows[0].state, ItemState::stopped);

  // Closing Latte's options hides them; the chip filters.
  click("stock.row.2");
  // The row goes some time after the click, so its absence is waited for as well.
  EXPECT_TRUE(vtest::waitUntil([&] { return !find("stock.optionRow.22"); }));
  click("stock.chip.2");
  // Category 2 holds only Date cake: row 1 must be gone and row 3 present at the same moment,
  // which rules out a list between two loads.
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("stock.row.1") && find("stock.row.3"); }));
}

// A user who may edit products gets each product's barcode button; the
// code saved in the sheet shows on the row at once.
TEST_F(StopListViewsTest, TheBarcodeButtonOpensTheSheetAndTheSavedCodeStaysOnTheRow) {
  RecordingBarcodeEditor editor;
  // Served before the screen is loaded, so the screen finds it when it is made.
  providers.qml().put<ProductBarcodeEditor>(&editor);
  load("import Velmora\nStockScreen {}");
  ASSERT_TRUE(waitFor("stock.row.1"));
  ASSERT_TRUE(waitFor("stock.barcode.1"));
  // The button may be missing or merely hidden; either way the user does not see it.
  QQuickItem* option = find("stock.barcode.22");
  EXPECT_TRUE(!option || !option->isVisible()) << "option rows have none";
  click("stock.barcode.1");
  ASSERT_TRUE(vtest::waitUntil([&] { return !editor.calls.isEmpty(); }));
  EXPECT_TRUE(editor.calls[0].startsWith(u"1|")) << editor.calls[0].toStdString();
  // The code the editor answered shows on the row after the sheet's task has gone on, hence the
  // wait.
  ASSERT_TRUE(vtest::waitUntil([&] { return screenModel()->cubit()->state().rows[0].barcode == QStringLiteral("NEW-1"); }));

  // Changed before the second load, so the new screen is made for a user who may not edit.
  editor.mayEdit = false;
  load("import Velmora\nStockScreen {}");
  ASSERT_TRUE(waitFor("stock.row.1"));
  QQuickItem* none = find("stock.barcode.1");
  EXPECT_TRUE(!none || !none->isVisible()) << "without product_edit";
  view.reset();  // before the editor it was served
}

TEST_F(StopListViewsTest, WithoutEitherRightOnlyTheRefusalShows) {
  // The fixture stores only this right, so removing it leaves neither.
  prefs.removeData("can_manage_availability").waitForFinished();
  load("import Velmora\nStockScreen {}");
  ASSERT_TRUE(waitFor("stock.noPermission"));
  // Looked up once and only after the refusal is on screen; waiting for something that must not
  // come would use up the whole time limit.
  EXPECT_FALSE(find("stock.search"));
  EXPECT_FALSE(find("stock.list"));
}

TEST_F(StopListViewsTest, TheSheetShowsItsTilesAndResumesAStoppedProduct) {
  // A plain rectangle is enough here: the sheet only needs an item to open over.
  load("import QtQuick\nRectangle { color: \"white\" }", {900, 700});
  auto p = product(R"({"id": 3, "name_en": "Date cake", "name_ar": "كيكة التمر", "barcode": " 6281000000035 ",
                       "stock_status": "sold_out_today", "resume_at": "2026-01-02T05:00:00Z", "is_available": false})");
  auto remote = std::make_shared<HttpStopListRemote>(http);
  StopProductSheet sheet(prefs, remote, labels);
  // The task stays open while the sheet is up and ends with the user's choice, so the test clicks
  // first and finishes it afterwards.
  auto shown = vtest::start([&] { return sheet.show(view->rootObject(), p, true); });
  ASSERT_TRUE(waitFor("stop-toggle"));
  EXPECT_TRUE(vtest::compareShot(shot(), "stop_product_sheet_900_en.png"));
  click("stop-toggle");
  ASSERT_TRUE(vtest::finish(shown));
  // True is the answer for customizing; resuming is carried out by the sheet itself and answers
  // false.
  EXPECT_FALSE(*shown->value);
  EXPECT_EQ(stopCalls(), QStringList{"DELETE /api/store/product/3/stop"});
  // A resume sends no body at all, whereas a stop sends an empty JSON object.
  EXPECT_TRUE(backend.requests().last().body.isEmpty());
  // The caller's record is updated in place: it is available again, and both the status and the
  // resume time are cleared, not just one of them.
  EXPECT_EQ(p->isAvailable, true);
  EXPECT_EQ(p->stock.get().stockStatus, std::nullopt);
  EXPECT_EQ(p->stock.get().resumeAt, std::nullopt);
}

TEST_F(StopListViewsTest, CustomizeAnswersYesAndDismissingAnswersNo) {
  load("import QtQuick\nRectangle { color: \"white\" }", {900, 700});
  auto p = product(R"({"id": 1, "name_en": "Espresso"})");
  StopProductSheet sheet(prefs, std::make_shared<HttpStopListRemote>(http), labels);
  auto customised = vtest::start([&] { return sheet.show(view->rootObject(), p, true); });
  click("product-customize");
  ASSERT_TRUE(vtest::finish(customised));
  EXPECT_TRUE(*customised->value);
  // Choosing to customize must not touch the record, so it still equals one freshly read from the
  // same text.
  EXPECT_EQ(*p, Products::fromJson(Json::parse(R"({"id": 1, "name_en": "Espresso"})")));

  // The last argument decides whether the customize tile is offered; with false it is missing.
  auto dismissed = vtest::start([&] { return sheet.show(view->rootObject(), p, false); });
  ASSERT_TRUE(waitFor("stop-toggle"));
  EXPECT_FALSE(find("product-customize"));
  QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));  // beside the sheet
  ASSERT_TRUE(vtest::finish(dismissed));
  EXPECT_FALSE(*dismissed->value);
  // Covers both sheets shown above: neither answer sent a stop or a resume.
  EXPECT_TRUE(stopCalls().isEmpty());
}

TEST(StopSheetRules, ManualStopIsAHardStopOrUnavailabilityOtherThanOutOfStock) {
  struct Case {
    const char* product;
    bool stopped;
  };
  // A stopping status decides by itself, even with is_available true. Otherwise is_available false
  // counts as a manual stop unless the availability says out_of_stock. A missing is_available is
  // not the same as false, so an empty record is not stopped.
  const Case cases[] = {
      {R"({"stock_status": "stopped"})", true},
      {R"({"stock_status": "sold_out_today", "is_available": true})", true},
      {R"({"is_available": false, "availability": {"status": "out_of_stock"}})", false},
      {R"({"is_available": false, "availability": {"status": "low"}})", true},
      {R"({"is_available": false})", true},
      {R"({"is_available": true, "stock_status": "low"})", false},
      {R"({})", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isManuallyStopped(Products::fromJson(Json::parse(c.product))), c.stopped) << c.product;
}

TEST(StopSheetRules, TilesFollowTheFlagsTheRightsAndTheVertical) {
  I18n::instance().setCurrentLanguage("en");
  const Products p = Products::fromJson(Json::parse(R"({"id": 1, "barcode": " 628 "})"));
  // Marks a disabled tile with "(off)", so one comparison checks which tiles there are, their
  // order and whether they can be used.
  const auto keys = [&](StopSheetGates g, bool stopped = false) {
    QStringList out;
    for (const auto& t : stopSheetTiles(p, stopped, g)) out << t.key + (t.enabled ? "" : "(off)");
    return out;
  };
  // The first flag adds the customize tile. With the third on, the second chooses between the two
  // barcode tiles: off gives product-barcode, on gives link-barcode. With all three off neither is
  // there, while the toggle and the print tile remain.
  EXPECT_EQ(keys({true, false, true}),
            (QStringList{"product-customize", "stop-toggle", "print-barcode-label", "product-barcode"}));
  EXPECT_EQ(keys({false, false, false}), (QStringList{"stop-toggle", "print-barcode-label"}));
  EXPECT_EQ(keys({false, true, true}), (QStringList{"stop-toggle", "print-barcode-label", "link-barcode"}));
  const auto tiles = stopSheetTiles(p, true, {false, false, true});
  EXPECT_EQ(tiles[0].label, "Make available");
  EXPECT_EQ(tiles[0].color, "#00CC66");
  // The barcode is trimmed and gets a left-to-right mark in front, so its digits keep their order
  // within Arabic text.
  EXPECT_EQ(tiles[2].detail, QString(QChar(0x200E)) + "628");
  EXPECT_EQ(stopSheetTiles(p, false, {})[0].label, "Stop selling");

  StopProductSheetModel model("t", stopSheetTiles(p, false, {false, false, false}));
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Only the toggle and the print tile are in this model, so an answer belonging to another tile
  // is ignored and the sheet stays open for a real choice.
  model.choose("barcode");  // not shown: no answer
  EXPECT_FALSE(model.answered());
  model.choose("sticker");
  EXPECT_EQ(model.answer(), "sticker");
}

// Carries out a tile's answer directly, without showing a sheet, so the requests and the record's
// changes can be checked without a window.
class StopSheetActionsTest : public sltest::StopListFixture {
 protected:
  // Takes the stopped flag from the record itself, so the record's fields decide whether "stop"
  // sends a stop or a resume.
  bool carryOut(std::shared_ptr<Products> p, const char* answer) {
    auto r = vtest::start([=, this] {
      return sheet.carryOut(QPointer<QQuickItem>(&context), p, isManuallyStopped(*p), QString(answer));
    });
    EXPECT_TRUE(vtest::finish(r));
    // The tests expect false, so a task that ended without a value gives true and fails them.
    return r->value.value_or(true);
  }
  QQuickItem context;
  // Declared before the sheet, which is built with it.
  std::shared_ptr<RecordingLabels> labels = std::make_shared<RecordingLabels>();
  StopProductSheet sheet{prefs, std::make_shared<HttpStopListRemote>(http), labels};
};

TEST_F(StopSheetActionsTest, StoppingSendsAnEmptyBodyAndMarksTheRecordStopped) {
  // Unavailable because it is out of stock, which is not a manual stop; the toggle must therefore
  // send POST and not DELETE.
  auto p = std::make_shared<Products>(Products::fromJson(
      Json::parse(R"({"id": 1, "is_available": false, "availability": {"status": "out_of_stock"}, "resume_at": "r"})")));
  EXPECT_FALSE(carryOut(p, "stop"));
  EXPECT_EQ(stopCalls(), QStringList{"POST /api/store/product/1/stop"});
  EXPECT_EQ(backend.requests().last().json(), Json::object());
  EXPECT_EQ(p->isAvailable, false);
  EXPECT_EQ(p->stock.get().stockStatus, "stopped");
  EXPECT_EQ(p->stock.get().resumeAt, "r");  // not touched by a stop
}

TEST_F(StopSheetActionsTest, ARefusalLeavesTheRecordAlone) {
  auto p = std::make_shared<Products>(Products::fromJson(Json::parse(R"({"id": 1})")));
  // A copy of the record's value: the shared pointer itself would show later changes and prove
  // nothing.
  const Products before = *p;
  // The toggle is offered to every user: the back end decides, and its
  // refusal leaves the record as it was.
  backend.reply("POST", "/api/store/product/:id/stop", 403, Json{{"message", "Not your branch"}});
  EXPECT_FALSE(carryOut(p, "stop"));
  // The stop was sent once and refused; it is not tried again.
  EXPECT_EQ(stopCalls().size(), 1);
  EXPECT_EQ(*p, before);
}

TEST_F(StopSheetActionsTest, LabelTilesGoToTheLabelActions) {
  auto p = std::make_shared<Products>(Products::fromJson(Json::parse(R"({"id": 4})")));
  for (const char* answer : {"sticker", "barcode", "link"}) EXPECT_FALSE(carryOut(p, answer));
  EXPECT_EQ(labels->calls, (QStringList{"print 4", "barcode 4", "link 4"}));
  // Each action worked on the menu's own record, not a copy: a barcode the
  // print or the editor gives lands on the tile's product.
  EXPECT_EQ(labels->records, (QList<const Products*>{p.get(), p.get(), p.get()}));
  // Only the print action sets this code, and it is still there after the two later actions.
  EXPECT_EQ(p->barcode, "999");
  EXPECT_TRUE(stopCalls().isEmpty());
}

}  // namespace

}  // namespace vel
