// The product views against the fake image server: the retry schedule, the
// corrupt cached copy, and an offscreen screenshot of a tile going from the
// placeholder to the photo.
#include <QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>
#include <gtest/gtest.h>

#include "core/images/image_cache.h"
#include "core/images/product_image_fallback.h"
#include "core/images/product_network_image.h"
#include "core/images/rounded_tile_image.h"
#include "core/images/store_logo_avatar.h"
#include "core/images/store_logo_disk_cache.h"
#include "core/images/texture_painted_item.h"
#include "core/theme/pos_theme_controller.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "image_test_support.h"
#include "test_support.h"

namespace vel {
using vtest::FakeBackend;
using vtest::FakeResponse;

namespace {

class TileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(backend.start());
  }
  QString url(const QString& p) const { return backend.baseUrl() + p; }

  QTemporaryDir dir;
  FakeBackend backend;
  // The views' cache, as the root gives it to the ones the menu makes.
  VelImageCache cache{dir.path()};
  // The logo discs' cache, as the root gives it to the shift footer's.
  StoreLogoDiskCache logos{dir.path()};
};

TEST_F(TileTest, AFailingPhotoShowsTheFallbackAndRetriesOnTheSchedule) {
  FakeClock clock;
  backend.reply("GET", "/broken.png", 404, QByteArray("gone"));
  RoundedTileImage tile;
  tile.setFades(false);
  tile.setCache(&cache);
  tile.setSize({120, 120});
  tile.setLabel("Chicken Shawarma");
  tile.setImageUrl(url("/broken.png"));
  ASSERT_TRUE(vtest::waitUntil([&] { return tile.failed(); }));
  EXPECT_TRUE(tile.showsFallback());

  for (qint64 delay : {2000, 5000, 15000, 30000, 60000}) {
    SCOPED_TRACE(delay);
    ASSERT_TRUE(tile.retryPending());
    EXPECT_EQ(tile.retryRemainingMs(), delay);
    const int loads = tile.loadsStarted();
    clock.advance(delay - 1);
    EXPECT_EQ(tile.loadsStarted(), loads);
    clock.advance(1);
    EXPECT_EQ(tile.loadsStarted(), loads + 1);
    ASSERT_TRUE(vtest::waitUntil([&] { return tile.failed(); }));
  }
  EXPECT_FALSE(tile.retryPending());
  EXPECT_EQ(tile.retryCount(), 5);

  // A new address starts the schedule again at 2 s.
  tile.setImageUrl(url("/broken.png?v=2"));
  ASSERT_TRUE(vtest::waitUntil([&] { return tile.failed() && tile.retryPending(); }));
  EXPECT_EQ(tile.retryRemainingMs(), 2000);
}

TEST_F(TileTest, ACorruptCachedFileGoesToTheNetworkAtOnce) {
  FakeClock clock;
  const QByteArray png = itest::pngBytes(40, 40);
  backend.reply("GET", "/ok.png", 200, png, "image/png");
  const QString u = url("/ok.png");
  // Passes the content check, does not decode.
  QFile f(cache.filePathFor(u));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(itest::fakePngOfSize(64));
  f.close();

  RoundedTileImage tile;
  tile.setFades(false);
  tile.setCache(&cache);
  tile.setSize({80, 80});
  tile.setImageUrl(u);
  ASSERT_TRUE(vtest::waitUntil([&] { return tile.hasImage(); }));
  EXPECT_FALSE(tile.cameFromCache());
  EXPECT_TRUE(tile.bypassesCache());
  EXPECT_EQ(tile.retryCount(), 0);
  EXPECT_FALSE(tile.retryPending());
}

TEST_F(TileTest, ProductPhotoWithBadCachedBytesRetriesOverTheNetworkAfterTwoSeconds) {
  FakeClock clock;
  const QString u = url("/small.png");
  backend.reply("GET", "/small.png", 200, itest::pngBytes(48, 48), "image/png");
  cache.remember(u, itest::fakePngOfSize(64));
  ProductNetworkImage view;
  view.setFades(false);
  view.setCache(&cache);
  view.setSize({48, 48});
  view.setName("Latte");
  view.setPhotoUrl(u);
  // The bad bytes may already have failed to decode here (a warm decoder
  // thread answers before the view waits), so the first attempt is read
  // from what it was made of.
  ASSERT_TRUE(view.lastSource());
  ASSERT_EQ(view.lastSource()->kind, VelImageSource::Kind::memory);
  ASSERT_TRUE(vtest::waitUntil([&] { return view.failed(); }));
  EXPECT_FALSE(view.hasCachedBytes());
  EXPECT_FALSE(cache.memory(u));
  EXPECT_EQ(view.retryRemainingMs(), 2000);
  clock.advance(2000);
  EXPECT_EQ(view.lastSource()->kind, VelImageSource::Kind::network);
  ASSERT_TRUE(vtest::waitUntil([&] { return view.hasImage(); }));
}

// A picture view keeps its photo in the cache it was given, where the next
// view finds it; one given none loads the photo and keeps nothing.
TEST_F(TileTest, APictureKeepsItsPhotoInTheCacheItWasGivenAndWithoutOneOnlyLoadsIt) {
  backend.reply("GET", "/p.png", 200, itest::pngBytes(40, 40), "image/png");
  const QString u = url("/p.png");
  const QString file = cache.filePathFor(u);

  RoundedTileImage bare;
  bare.setFades(false);
  bare.setSize({80, 80});
  bare.setImageUrl(u);
  ProductNetworkImage bareRow;
  bareRow.setFades(false);
  bareRow.setSize({48, 48});
  bareRow.setPhotoUrl(u);
  ASSERT_TRUE(vtest::waitUntil([&] { return bare.hasImage() && bareRow.hasImage(); }));
  EXPECT_FALSE(bare.cameFromCache());
  EXPECT_EQ(backend.requestsTo("/p.png").size(), 2) << "one load each, no download to keep";
  EXPECT_FALSE(QFile::exists(file));

  RoundedTileImage first;
  first.setFades(false);
  first.setCache(&cache);
  first.setSize({80, 80});
  first.setImageUrl(u);
  ASSERT_TRUE(vtest::waitUntil([&] { return first.hasImage() && cache.isOnDisk(u) && QFile::exists(file); }));
  EXPECT_FALSE(first.cameFromCache());

  const int asked = int(backend.requestsTo("/p.png").size());
  RoundedTileImage next;
  next.setFades(false);
  next.setCache(&cache);
  next.setSize({80, 80});
  next.setImageUrl(u);
  ASSERT_TRUE(vtest::waitUntil([&] { return next.hasImage(); }));
  EXPECT_TRUE(next.cameFromCache());
  EXPECT_EQ(backend.requestsTo("/p.png").size(), asked);
}

TEST_F(TileTest, APictureDecodedAtItsSizeTakesItsOwnPixelsAndFadesIn) {
  backend.reply("GET", "/p.png", 200, itest::pngBytes(40, 40), "image/png");
  RoundedTileImage tile;
  tile.setDecodesAtSize(true);
  tile.setSize({120.4, 80.6});
  EXPECT_EQ(tile.pixelWidth(), 120);
  EXPECT_EQ(tile.pixelHeight(), 81);
  EXPECT_DOUBLE_EQ(tile.fade(), 1.0) << "nothing to fade yet";
  tile.setImageUrl(url("/p.png"));
  ASSERT_TRUE(vtest::waitUntil([&] { return tile.hasImage() && tile.fade() >= 1.0; }));
  EXPECT_EQ(tile.loadsStarted(), 1);

  // A new size is a new decode; the same size again is none.
  tile.setSize({200, 100});
  EXPECT_EQ(tile.pixelWidth(), 200);
  EXPECT_EQ(tile.pixelHeight(), 100);
  ASSERT_TRUE(vtest::waitUntil([&] { return tile.loadsStarted() == 2 && tile.hasImage(); }));
  tile.setSize({200.2, 99.8});
  EXPECT_EQ(tile.loadsStarted(), 2);

  // Set apart, the pixel size stays as given.
  RoundedTileImage given;
  given.setPixelWidth(64);
  given.setSize({120, 80});
  EXPECT_EQ(given.pixelWidth(), 64);
  EXPECT_EQ(given.pixelHeight(), 0);
}

TEST_F(TileTest, StoreLogoLoadsAreSharedAndABareNameAsksNothing) {
  backend.on("GET", "/logo.png", [](const vtest::FakeRequest&) {
    FakeResponse r = FakeResponse::raw(200, itest::pngBytes(64, 64, Qt::blue), "image/png");
    r.delayMs = 100;
    return r;
  });
  const QString u = url("/logo.png");
  auto a = vtest::start([this, u] { return logos.load(u); });
  auto b = vtest::start([this, u] { return logos.load(u); });
  EXPECT_EQ(logos.pendingCount(), 1);
  ASSERT_TRUE(vtest::finish(a));
  ASSERT_TRUE(vtest::finish(b));
  EXPECT_EQ(backend.requestsTo("/logo.png").size(), 1);
  EXPECT_TRUE(logos.peek(u));
  EXPECT_TRUE(QFile::exists(logos.filePathFor(u)));
  EXPECT_TRUE(logos.filePathFor(u).contains("/store_logo_cache/"));

  QQuickItem fallback;
  StoreLogoAvatar avatar;
  avatar.setCache(&logos);
  avatar.setFades(false);
  avatar.setFallback(&fallback);
  avatar.setLogoUrl("logo.png");
  EXPECT_FALSE(avatar.showsLogo());
  EXPECT_TRUE(fallback.isVisible());
  avatar.setLogoUrl(u);  // in memory now
  EXPECT_TRUE(avatar.showsLogo());
  EXPECT_EQ(avatar.logoSource(), "memory");
  EXPECT_FALSE(fallback.isVisible());
  EXPECT_EQ(backend.requestsTo("/logo.png").size(), 1);

  // A disc given no cache knows nothing of it: it asks the network itself.
  StoreLogoAvatar bare;
  bare.setLogoUrl(u);
  EXPECT_FALSE(bare.showsLogo());
  ASSERT_TRUE(vtest::waitUntil([&] { return bare.showsLogo(); }));
  EXPECT_EQ(bare.logoSource(), "network");
  EXPECT_EQ(backend.requestsTo("/logo.png").size(), 2);
}

TEST_F(TileTest, AStoreLogoCacheThatGoesMidFetchKeepsNothing) {
  backend.on("GET", "/late.png", [](const vtest::FakeRequest&) {
    FakeResponse r = FakeResponse::raw(200, itest::pngBytes(8, 8, Qt::red), "image/png");
    r.held = true;
    return r;
  });
  const QString u = url("/late.png");
  auto gone = std::make_unique<StoreLogoDiskCache>(dir.path());
  const QString file = gone->filePathFor(u);
  auto load = vtest::start([&gone, u] { return gone->load(u); });
  ASSERT_TRUE(backend.waitForRequestsTo("/late.png", 1));
  gone.reset();
  EXPECT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::finish(load));
  EXPECT_FALSE(load->value.value_or(std::nullopt));
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(TileTest, StoreLogoFailureIsNotRetriedWithinAMinute) {
  FakeClock clock;
  backend.reply("GET", "/nologo.png", 500, QByteArray("x"));
  const QString u = url("/nologo.png");
  auto loadOnce = [&] {
    EXPECT_TRUE(vtest::finish(vtest::start([this, u] { return logos.load(u); })));
  };
  loadOnce();
  loadOnce();
  EXPECT_EQ(backend.requestsTo("/nologo.png").size(), 1);
  clock.advance(StoreLogoDiskCache::kFailureBackoffMs);
  loadOnce();
  EXPECT_EQ(backend.requestsTo("/nologo.png").size(), 2);
}

TEST_F(TileTest, ScreenshotPlaceholderThenPhoto) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // A photo of four colour blocks, served after a short delay so that the
  // placeholder is drawn first.
  QImage photo(400, 300, QImage::Format_ARGB32);
  photo.fill(QColor(0xE0, 0x6C, 0x2B));
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) photo.setPixelColor(x, y, QColor(0x2B, 0x6C, 0xE0));
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    photo.save(&b, "PNG");
  }
  backend.on("GET", "/photo.png", [png](const vtest::FakeRequest&) {
    FakeResponse r = FakeResponse::raw(200, png, "image/png");
    r.delayMs = 400;
    return r;
  });

  QQuickWindow window;
  window.resize(200, 200);
  window.setColor(Qt::white);
  auto* tile = new RoundedTileImage(window.contentItem());
  tile->setFades(false);
  tile->setCache(&cache);
  tile->setPosition({20, 20});
  tile->setSize({160, 160});
  tile->setRadius(10);
  tile->setLabel("Latte");
  tile->setPixelWidth(160);
  tile->setPixelHeight(160);
  window.show();
  tile->setImageUrl(url("/photo.png"));
  ASSERT_TRUE(vtest::waitUntil([&] { return window.isExposed(); }));

  const QImage before = window.grabWindow();
  ASSERT_FALSE(before.isNull());
  EXPECT_FALSE(tile->hasImage());
  EXPECT_EQ(before.pixelColor(100, 100).rgb(), QColor(0xF6, 0xF8, 0xFB).rgb());

  ASSERT_TRUE(vtest::waitUntil([&] { return tile->hasImage(); }));
  const QImage after = window.grabWindow();
  // Cover-scaled: the top-left block is blue, the bottom-right orange.
  const QColor tl = after.pixelColor(40, 40), br = after.pixelColor(160, 160);
  EXPECT_GT(tl.blue(), 200);
  EXPECT_GT(br.red(), 200);
  EXPECT_EQ(after.pixelColor(5, 5).rgb(), QColor(Qt::white).rgb());  // outside the tile

  QImage sheet(before.width() * 2 + 10, before.height(), QImage::Format_ARGB32);
  sheet.fill(Qt::lightGray);
  {
    QPainter p(&sheet);
    p.drawImage(0, 0, before);
    p.drawImage(before.width() + 10, 0, after);
  }
  EXPECT_TRUE(vtest::compareShot(sheet, "product_tile_placeholder_then_photo.png"));
}

// An item painted into a texture of its own: painted once a frame at most,
// again after update() or a new size, and at its size rounded. With an
// overlay colour, a square of it lies over the fill.
class CountedFill final : public TexturePaintedItem {
 public:
  using TexturePaintedItem::TexturePaintedItem;
  void paint(QPainter* p) override {
    ++paints;
    p->fillRect(QRectF(QPointF(), size()), colour);
  }
  QString pictureKey() const override { return key; }
  QString overlayKey() const override { return overlay.isValid() ? overlay.name() : QString(); }
  QRectF overlayRect() const override { return {10.5, 10, 10, 10}; }
  void paintOverlay(QPainter* p) override {
    ++overlayPaints;
    p->fillRect(overlayRect(), overlay);
  }
  QColor colour = Qt::red;
  QString key;
  QColor overlay;
  int paints = 0;
  int overlayPaints = 0;
};

TEST(TexturePaintedItemTest, PaintsOnceAFrameAndAgainWhenUpdatedOrResized) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickWindow window;
  window.resize(100, 100);
  window.setColor(Qt::white);
  auto* item = new CountedFill(window.contentItem());
  item->setPosition({10, 10});
  item->setSize({40.4, 30});
  window.show();
  ASSERT_TRUE(vtest::waitUntil([&] { return window.isExposed() && item->paints > 0; }));
  QImage shot = window.grabWindow();
  EXPECT_EQ(shot.pixelColor(49, 39), QColor(Qt::red)) << "its size rounded";
  EXPECT_EQ(shot.pixelColor(50, 20), QColor(Qt::white));
  const int painted = item->paints;
  item->setPosition({12, 10});
  shot = window.grabWindow();
  EXPECT_EQ(item->paints, painted) << "a move keeps the picture";

  item->colour = Qt::blue;
  item->update();
  shot = window.grabWindow();
  EXPECT_EQ(shot.pixelColor(30, 20), QColor(Qt::blue));
  item->setSize({70, 30});
  shot = window.grabWindow();
  EXPECT_EQ(shot.pixelColor(80, 20), QColor(Qt::blue));
  EXPECT_EQ(item->paints, painted + 2);
}

// Items naming one picture at one size share a texture painted once; the
// picture of another key or size is painted for itself.
TEST(TexturePaintedItemTest, ItemsOfOneKeyAndSizeShareOnePicture) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickWindow window;
  window.resize(200, 60);
  window.setColor(Qt::white);
  std::vector<CountedFill*> items;
  for (int i = 0; i < 4; ++i) {
    auto* item = new CountedFill(window.contentItem());
    item->key = QStringLiteral("placeholder");
    item->setPosition({10.0 + 45 * i, 10});
    item->setSize({40, 40});
    items.push_back(item);
  }
  items[3]->setSize({30, 40});
  window.show();
  ASSERT_TRUE(vtest::waitUntil([&] { return window.isExposed(); }));
  QImage shot = window.grabWindow();
  const auto paints = [&] {
    int n = 0;
    for (const CountedFill* item : items) n += item->paints;
    return n;
  };
  EXPECT_EQ(paints(), 2) << "one for the three alike, one for the narrower";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shot.pixelColor(30 + 45 * i, 30), QColor(Qt::red)) << i;

  // Another key is a picture of its own; the others keep theirs.
  items[1]->key = QStringLiteral("other");
  items[1]->colour = Qt::blue;
  items[1]->update();
  shot = window.grabWindow();
  EXPECT_EQ(shot.pixelColor(75, 30), QColor(Qt::blue));
  EXPECT_EQ(shot.pixelColor(30, 30), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(120, 30), QColor(Qt::red));
  EXPECT_EQ(paints(), 3);
  // The last of a key to go takes its picture along: a new item paints it.
  delete items[0];
  delete items[2];
  items.erase(items.begin() + 2);
  items.erase(items.begin());
  shot = window.grabWindow();
  auto* again = new CountedFill(window.contentItem());
  again->key = QStringLiteral("placeholder");
  again->setPosition({10, 10});
  again->setSize({40, 40});
  items.push_back(again);
  shot = window.grabWindow();
  EXPECT_EQ(again->paints, 1);
  EXPECT_EQ(shot.pixelColor(30, 30), QColor(Qt::red));
}

// Items alike but for a small part share the large picture and each kind of
// part: the part shows over the picture at its place, and an item whose
// part goes shows the picture alone.
TEST(TexturePaintedItemTest, AnOverlayIsSharedByItsKeyAndShowsOverThePicture) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickWindow window;
  window.resize(200, 60);
  window.setColor(Qt::white);
  std::vector<CountedFill*> items;
  for (int i = 0; i < 3; ++i) {
    auto* item = new CountedFill(window.contentItem());
    item->key = QStringLiteral("ground");
    item->overlay = i == 1 ? QColor(Qt::green) : QColor(Qt::blue);
    item->setPosition({10.0 + 45 * i, 10});
    item->setSize({40, 40});
    items.push_back(item);
  }
  window.show();
  ASSERT_TRUE(vtest::waitUntil([&] { return window.isExposed(); }));
  QImage shot = window.grabWindow();
  const auto count = [&](int CountedFill::*what) {
    int n = 0;
    for (const CountedFill* item : items) n += item->*what;
    return n;
  };
  EXPECT_EQ(count(&CountedFill::paints), 1) << "one fill for the three";
  EXPECT_EQ(count(&CountedFill::overlayPaints), 2) << "one square a colour";
  // The square lies at its place, grown to whole pixels; the fill around it.
  for (int i = 0; i < 3; ++i) {
    const int x = 10 + 45 * i;
    EXPECT_EQ(shot.pixelColor(x + 15, 25), i == 1 ? QColor(Qt::green) : QColor(Qt::blue)) << i;
    EXPECT_EQ(shot.pixelColor(x + 5, 25), QColor(Qt::red)) << i;
    EXPECT_EQ(shot.pixelColor(x + 25, 25), QColor(Qt::red)) << i;
    EXPECT_EQ(shot.pixelColor(x + 15, 35), QColor(Qt::red)) << i;
  }

  items[2]->overlay = QColor();
  items[2]->update();
  shot = window.grabWindow();
  EXPECT_EQ(shot.pixelColor(100 + 15, 25), QColor(Qt::red)) << "no square";
  EXPECT_EQ(shot.pixelColor(10 + 15, 25), QColor(Qt::blue)) << "the first keeps its own";
  EXPECT_EQ(count(&CountedFill::paints), 1);
  EXPECT_EQ(count(&CountedFill::overlayPaints), 2);
}

TEST(ProductFallbackPicture, DrawsTheGuessedIconOnThePlaceholder) {
  QImage sheet(3 * 96 + 20, 96, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  const QStringList names{"Chicken Shawarma", "Latte", "Screwdriver"};
  for (int i = 0; i < names.size(); ++i)
    ProductImageFallback::paintFallback(p, QRectF(i * 106, 0, 96, 96), names[i], std::nullopt, false,
                                        PosThemeController::startTheme());
  p.end();
  // The placeholder fill around the icon, the icon itself darker.
  EXPECT_EQ(sheet.pixelColor(5, 10).rgb(), QColor(0xF6, 0xF8, 0xFB).rgb());
  int inked = 0;
  for (int y = 30; y < 66; ++y)
    for (int x = 30; x < 66; ++x) inked += sheet.pixelColor(x, y).lightness() < 200;
  EXPECT_GT(inked, 50);
  EXPECT_TRUE(vtest::compareShot(sheet, "product_fallback_icons.png"));
}

}  // namespace

}  // namespace vel
