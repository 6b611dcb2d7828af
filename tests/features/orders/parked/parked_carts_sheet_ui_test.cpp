// The parked carts sheet and chip as the cashier sees them, in English and
// Arabic, compared with their kept references.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_root/app_providers.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/theme/app_tokens.h"
#include "core/time/clock.h"
#include "features/orders/domain/cart_autosaver.h"
#include "features/orders/presentation/parked_carts_sheet_cubit.h"
#include "parked_fixture.h"
#include "qml_view_host.h"

using namespace vel;
using namespace parked_test;

namespace {

// Shows the sheet and the chip in a real window, fed by the fake back end and a clock fixed at
// 09:00 UTC. Tests put carts on the back end, load a QML snippet whose engine is served from the
// providers, then look items up by name. Because the stores fill over HTTP, lookups wait for items
// to appear.
class ParkedSheetUiTest : public ParkedFixture {
 public:
  void SetUp() override
  {
    ParkedFixture::SetUp();
    AppFonts::registerAppFonts();
    providers.qml().put<vel::ParkedCartsContext>(&context);
  }
  // The view goes before the base teardown, so no QML item is left reading the context or the
  // stores while the fixture is taken down.
  void TearDown() override
  {
    view.reset();
    ParkedFixture::TearDown();
  }
  void serverCart(const char* id, const char* label, int mode, std::initializer_list<const char*> names, int minutesAgo)
  {
    ParkedCart c;
    c.id = QString::fromLatin1(id);
    c.storeId = QStringLiteral("1");
    // Counted back from the fake clock, so ages are the same on every run: at 09:00, 130 minutes
    // ago is 06:50.
    c.createdAt = Clock::now().addSecs(-60 * minutesAgo);
    c.mode = mode;
    if (label) c.label = QString::fromUtf8(label);
    c.order = draftOf(names);
    // Without this, a seed value that is neither null nor an array would make push_back throw.
    if (!serverCarts().is_array()) serverCarts() = Json::array();
    serverCarts().push_back(c.wireForm());
  }
  QQuickItem* load(const QByteArray& source, QSize size)
  {
    QString why;
    const auto served = [this](QQuickView& shown) { providers.serve(*shown.engine()); };
    view = vtest::showQml("import QtQuick\nimport Velmora\n" + source, {size, {}, served}, &why);
    EXPECT_TRUE(view) << why.toStdString();
    // Null when the QML failed to load; callers must assert on it before find(), which
    // dereferences the view.
    return view ? view->rootObject() : nullptr;
  }
  // Searches from the window's content item rather than the loaded root, so items placed outside
  // that root are found too.
  QQuickItem* find(const QString& name) { return vtest::findItem(view->contentItem(), name); }

  FakeClock clock{QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC)};
  TestCart cart{http, prefs};
  TestSell sell;
  TestTables tables;
  CartAutosaver saver{prefs, cart, sell};
  // The till's parked carts, as the root gives them to the sheet.
  ParkedCartStore parkedCarts{http, prefs};
  // The holders the views read as ParkedCarts, served as a root serves them.
  ParkedCartsContext context{{&cart.liveCart(), &sell, &tables, &saver, &parkedCarts}};
  // The context points at the members above it, so it has to stay declared after them and before
  // the view.
  AppProviders providers{http, prefs};
  std::unique_ptr<QQuickView> view;
};

TEST_F(ParkedSheetUiTest, TheSheetInEnglishAndArabic)
{
  serverCart("s-1", "A12", 1, {"Tea", "Latte", "Cake", "Water"}, 12);
  serverCart("s-2", nullptr, 2, {"Shawarma"}, 130);
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    I18n::instance().setCurrentLanguage(lang);
    QQuickItem* root = load("Rectangle { color: \"white\"; ParkedCartsSheetContent { width: 560; maxHeight: 600 } }", {560, 420});
    ASSERT_TRUE(root);
    // The rows come from an asynchronous load; grabbing earlier could capture a list without them.
    ASSERT_TRUE(vtest::waitUntil([&] { return find("parked-list") && find("parked-recall-s-2"); }, std::chrono::seconds(10)));
    EXPECT_TRUE(find("parked-s-1"));
    EXPECT_TRUE(find("parked-delete-s-1"));
    QCoreApplication::processEvents();
    const QImage shot = view->grabWindow();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(vtest::compareShot(shot, QStringLiteral("parked_sheet_%1.png").arg(lang)));
  }
}

TEST_F(ParkedSheetUiTest, TheChipShowsOnlyWithParkedCartsAndOpensTheSheet)
{
  I18n::instance().setCurrentLanguage("en");
  ASSERT_TRUE(load("Item { ParkedCartsChip {} }", {400, 600}));
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/parked-carts", 1));
  // The request arriving does not mean its answer was handled; pending events run first, so the
  // chip's absence means more.
  vtest::drainEvents();
  EXPECT_FALSE(find("parked-carts-chip"));
  serverCart("s-1", nullptr, 1, {"Tea"}, 1);
  // The new cart exists only on the back end, and moving the clock one reload interval makes the
  // chip ask again.
  clock.advance(ParkedCartsChipModel::kReloadMs);
  ASSERT_TRUE(vtest::waitUntil([&] { return find("parked-carts-chip") != nullptr; }));

  // Pressed, it opens the sheet with the parked cart in it.
  EXPECT_FALSE(find("parked-title"));
  QQuickItem* chip = find("parked-carts-chip");
  // An item can exist before it is laid out, and a zero width would put the click off its centre.
  ASSERT_TRUE(vtest::waitUntil([&] { return chip->isVisible() && chip->width() > 0; }));
  (void)vtest::settledGrab(view.get());
  const QPointF c = chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2));
  QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
  ASSERT_TRUE(vtest::waitUntil([&] { return find("parked-title") != nullptr && find("parked-title")->isVisible(); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("parked-s-1") != nullptr; }));
}

}  // namespace
