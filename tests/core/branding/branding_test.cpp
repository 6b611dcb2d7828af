// Platform branding: the document rules, the refresh with its entity tag and
// 304, the cache, the logo views' image choice and the chef hat's SVG.
#include <QCoroTask>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/branding/brand_logo.h"
#include "core/branding/platform_branding.h"
#include "core/branding/velmora_chef_hat.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "test_doubles.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {


void refreshNow(BrandingRepository& repo) {
  ASSERT_TRUE(vtest::finish(vtest::start([&] { return repo.refresh(); })));
}

class BrandingTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs.initInMemory(); }
  void refreshNow() { vel::refreshNow(*repo); }
  // A fetch that answers `doc` (nothing for a null) and counts its calls.
  void answer(Json doc) {
    repo->setFetch([this, doc](std::optional<int> v) -> QCoro::Task<std::optional<BrandingData>> {
      ++calls;
      sentVersions.push_back(v);
      if (doc.is_null()) co_return std::nullopt;
      auto d = BrandingData::fromJson(doc);
      if (!d) throw std::runtime_error("invalid");
      co_return d;
    });
  }
  int calls = 0;
  std::vector<std::optional<int>> sentVersions;
  // The till's helper and branding, as the root makes them; a test that
  // starts the program again makes a new branding.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::unique_ptr<BrandingRepository> repo = std::make_unique<BrandingRepository>(http, prefs);
};

TEST(BrandingData, DocumentRules) {
  auto d = BrandingData::fromJson(Json::parse(
      R"({"version":3.9,"name":null,"variants":{"light":{"logo":"https://x/l.svg","mark":5},"dark":"no"}})"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->version, 3);
  EXPECT_EQ(d->name, "Dovik Tick");
  EXPECT_EQ(d->preset, "custom");
  EXPECT_EQ(d->variants.size(), 1);
  EXPECT_EQ(d->remoteUrl(BrandSurface::light, BrandSlot::logo), "https://x/l.svg");
  EXPECT_FALSE(d->remoteUrl(BrandSurface::light, BrandSlot::mark));
  EXPECT_FALSE(BrandingData::fromJson(Json::parse(R"({"version":"3"})")));
  EXPECT_FALSE(BrandingData::fromJson(Json::parse(R"({"name":7})")));
  EXPECT_FALSE(BrandingData::fromJson(Json::parse("[1]")));
  EXPECT_EQ(QString::fromStdString(d->toJson().dump()),
            R"({"version":3,"name":"Dovik Tick","preset":"custom","variants":{"light":{"logo":"https://x/l.svg"}}})");
  EXPECT_EQ(BrandingRepository::entityTagFor(3), QByteArray("\"branding-v3\""));
}

TEST_F(BrandingTest, FirstStartStoresThenNextStartSendsTheTagAndA304ChangesNothing) {
  vtest::FakeBackend backend;
  ASSERT_TRUE(vtest::startClientOn(backend, http));
  int notified = 0;
  auto c = QObject::connect(repo.get(), &BrandingRepository::changed, [&] { ++notified; });

  backend.on("GET", "/api/home/branding", [](const vtest::FakeRequest& r) {
    if (r.header("If-None-Match") == "\"branding-v3\"") return vtest::FakeResponse::raw(304, {});
    return vtest::FakeResponse::json(200, Json::parse(R"({"data":{"version":3,"name":"Smile","preset":"smile-ve"}})"));
  });
  // Two refreshes asked for together make one request.
  auto a = vtest::start([&] { return repo->refresh(); });
  auto b = vtest::start([&] { return repo->refresh(); });
  ASSERT_TRUE(vtest::finish(a));
  ASSERT_TRUE(vtest::finish(b));
  ASSERT_EQ(backend.requestsTo("/api/home/branding").size(), 1);
  EXPECT_FALSE(backend.requestsTo("/api/home/branding")[0].hasHeader("If-None-Match"));
  EXPECT_EQ(repo->version(), 3);
  EXPECT_EQ(repo->preset(), "smile-ve");
  EXPECT_EQ(notified, 1);
  ASSERT_TRUE(prefs.getDataString(BrandingRepository::kPrefKey));

  // The next start: loaded from the cache, the tag goes out, 304 keeps it.
  repo = std::make_unique<BrandingRepository>(http, prefs);
  c = QObject::connect(repo.get(), &BrandingRepository::changed, [&] { ++notified; });
  repo->loadCached();
  EXPECT_EQ(repo->version(), 3);
  refreshNow();
  ASSERT_EQ(backend.requestsTo("/api/home/branding").size(), 2);
  EXPECT_EQ(backend.requestsTo("/api/home/branding")[1].header("If-None-Match"), "\"branding-v3\"");
  EXPECT_EQ(repo->preset(), "smile-ve");
  EXPECT_EQ(notified, 1);

  // A refused status leaves the branding as it is.
  backend.reply("GET", "/api/home/branding", 500, Json::object());
  refreshNow();
  EXPECT_EQ(repo->version(), 3);
  QObject::disconnect(c);
  qunsetenv("VELMORA_API_BASE_URL");
}

TEST_F(BrandingTest, SameVersionAndPresetIsIgnoredAndVersionZeroIsNotLoadedFromCache) {
  int notified = 0;
  auto c = QObject::connect(repo.get(), &BrandingRepository::changed, [&] { ++notified; });
  answer(Json::parse(R"({"version":3,"preset":"smile-ve"})"));
  refreshNow();
  answer(Json::parse(R"({"version":3,"preset":"smile-ve","variants":{"navy":{"logo":"https://x/n.png"}}})"));
  refreshNow();
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(repo->current().variants.isEmpty());
  EXPECT_EQ(sentVersions.back(), 3);

  answer(Json::parse(R"({"version":0,"preset":"custom"})"));
  refreshNow();
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(repo->preset(), "custom");
  repo = std::make_unique<BrandingRepository>(http, prefs);
  repo->loadCached();
  EXPECT_EQ(repo->preset(), "dovik-tick");  // the default stays
  QObject::disconnect(c);
}

TEST_F(BrandingTest, AnInvalidOrLateReplyLeavesTheBranding) {
  FakeClock clock;
  answer(Json::parse(R"({"version":"3","preset":"smile-ve"})"));
  refreshNow();
  EXPECT_EQ(repo->version(), 0);

  // Never answers: dropped after 8 s.
  repo->setFetch([](std::optional<int>) -> QCoro::Task<std::optional<BrandingData>> {
    co_await Clock::sleep(60000);
    co_return BrandingData{7, "Late", "smile-ve", {}};
  });
  auto t = vtest::start([&] { return repo->refresh(); });
  clock.advance(BrandingRepository::kFetchLimitMs);
  ASSERT_TRUE(vtest::finish(t));
  EXPECT_EQ(repo->version(), 0);
  clock.advance(60000);
  EXPECT_EQ(repo->version(), 0);
}

TEST_F(BrandingTest, PlatformBrandingRefreshesEvery300Seconds) {
  FakeClock clock;
  answer(Json());
  PlatformBranding branding(*repo);
  auto t = branding.start();
  clock.advance(PlatformBranding::kRefreshPeriodMs - 1);
  EXPECT_EQ(calls, 0);
  clock.advance(1);
  EXPECT_EQ(calls, 1);
  clock.advance(PlatformBranding::kRefreshPeriodMs);
  EXPECT_EQ(calls, 2);
  branding.dispose();
  clock.advance(PlatformBranding::kRefreshPeriodMs);
  EXPECT_EQ(calls, 2);
}

TEST_F(BrandingTest, LogoViewsPickBuiltInImagesAndNeverFetchForBuiltInPresets) {
  answer(Json::parse(R"({"version":2,"preset":"dovik-tick","variants":{"dark":{"mark":"https://x/m.png"}}})"));
  refreshNow();
  BrandLogo mark;
  mark.setBranding(repo.get());
  mark.setSlot(BrandSlot::mark);
  mark.setSurface(BrandSurface::dark);
  EXPECT_EQ(mark.shownSource(), ":/Velmora/assets/brand/dovik-tick/mark-dark.svg");
  EXPECT_EQ(mark.imageKey(), "brand-dovik-tick-dark-mark");
  EXPECT_EQ(mark.remoteLoads(), 0);

  answer(Json::parse(R"({"version":3,"preset":"custom"})"));
  refreshNow();
  BrandLogo logo;
  logo.setBranding(repo.get());
  EXPECT_EQ(logo.shownSource(), ":/Velmora/assets/brand/dovik-tick/logo-light.svg");
  EXPECT_EQ(logo.imageKey(), "brand-custom-light-logo");
  EXPECT_EQ(logo.remoteLoads(), 0);
  // Every built-in asset is present and draws.
  for (const char* preset : {"dovik-tick", "smile-ve"})
    for (auto slot : {BrandSlot::logo, BrandSlot::mark})
      for (const char* variant : {"light", "dark", "navy"})
        EXPECT_TRUE(QFile::exists(BrandingData::builtInAsset(preset, slot, variant))) << preset << variant;
}

// A logo follows the branding it was given and no other; without one it
// draws the default preset.
TEST_F(BrandingTest, LogoViewsFollowTheirOwnBranding) {
  BrandLogo given;
  given.setBranding(repo.get());
  BrandLogo without;
  BrandingRepository other(http, prefs);
  BrandLogo elsewhere;
  elsewhere.setBranding(&other);
  answer(Json::parse(R"({"version":2,"preset":"smile-ve"})"));
  refreshNow();
  EXPECT_EQ(given.imageKey(), "brand-smile-ve-light-logo");
  EXPECT_EQ(given.shownSource(), ":/Velmora/assets/brand/smile-ve/logo-light.svg");
  for (const BrandLogo* unchanged : {&without, &elsewhere}) {
    EXPECT_EQ(unchanged->imageKey(), "brand-dovik-tick-light-logo");
    EXPECT_EQ(unchanged->remoteLoads(), 0);
  }
  // Taken back, it draws the default again and no longer follows.
  given.setBranding(nullptr);
  EXPECT_EQ(given.imageKey(), "brand-dovik-tick-light-logo");
  answer(Json::parse(R"({"version":3,"preset":"smile-ve","variants":{"light":{"logo":"https://x/l.svg"}}})"));
  refreshNow();
  EXPECT_EQ(given.imageKey(), "brand-dovik-tick-light-logo");
}

TEST_F(BrandingTest, RemoteImagesLoadWithBuiltInFallbacks) {
  vtest::FakeBackend server;
  ASSERT_TRUE(server.start());
  const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";
  server.reply("GET", "/brand/LOGO.SVG", 200, svg, "image/svg+xml");
  server.reply("GET", "/brand/mark.png", 404, QByteArray("no"));
  Json doc = {{"version", 4},
              {"preset", "acme"},
              {"variants",
               {{"light", {{"logo", (server.baseUrl() + "/brand/LOGO.SVG").toStdString()},
                           {"mark", (server.baseUrl() + "/brand/mark.png").toStdString()}}},
                {"navy", {{"logo", (server.baseUrl() + "/brand/LOGO.SVG").toStdString()}}}}}};
  answer(doc);
  refreshNow();

  BrandLogo logo;
  logo.setBranding(repo.get());
  EXPECT_EQ(logo.shownSource(), ":/Velmora/assets/brand/dovik-tick/logo-light.svg");  // while loading
  ASSERT_TRUE(vtest::waitUntil([&] { return logo.shownSource().endsWith("/brand/LOGO.SVG"); }));

  BrandLogo mark;
  mark.setBranding(repo.get());
  mark.setSlot(BrandSlot::mark);
  ASSERT_TRUE(server.waitForRequestsTo("/brand/mark.png", 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return mark.loadsInFlight() == 0; }));
  EXPECT_EQ(mark.shownSource(), ":/Velmora/assets/brand/dovik-tick/mark-light.svg");

  // The splash logo reads only the navy variant.
  PlatformBrandLogo splashMark;
  splashMark.setBranding(repo.get());
  const int loadsBefore = splashMark.remoteLoads();  // the navy logo, made first
  splashMark.setLogo(false);
  EXPECT_EQ(splashMark.shownSource(), ":/Velmora/assets/brand/dovik-tick/mark-navy.svg");
  EXPECT_EQ(splashMark.remoteLoads(), loadsBefore);  // no navy mark; light's mark is never used
  PlatformBrandLogo splashLogo;
  splashLogo.setBranding(repo.get());
  ASSERT_TRUE(vtest::waitUntil([&] { return splashLogo.shownSource().endsWith("/brand/LOGO.SVG"); }));
  EXPECT_EQ(splashMark.imageKey(), "platform-brand-acme-navy-mark");
}

TEST(VelmoraChefHat, SvgTextAccentRulesAndSharing) {
  const QString svg = VelmoraChefHat::svgFor(0xFFFFFFFF, QRgb(0xFFEA580C));
  EXPECT_TRUE(svg.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path d=\"M7.2 14.1C4.5"));
  EXPECT_EQ(svg.count("fill=\"#ffffff\" fill-opacity=\"1.0\""), 2);
  EXPECT_TRUE(svg.contains("<circle cx=\"12\" cy=\"18.4\" r=\"1.45\" fill=\"#ea580c\" fill-opacity=\"1.0\"/>"));
  EXPECT_FALSE(VelmoraChefHat::svgFor(0x80102030, std::nullopt).contains("circle"));
  EXPECT_TRUE(VelmoraChefHat::svgFor(0x80102030, std::nullopt).contains("fill=\"#102030\" fill-opacity=\"0.502\""));

  EXPECT_FALSE(VelmoraChefHat::accentFor(14, 0xFFFFFFFF, 0xFFEA580C));
  EXPECT_TRUE(VelmoraChefHat::accentFor(16, 0xFFFFFFFF, 0xFFEA580C));
  EXPECT_FALSE(VelmoraChefHat::accentFor(24, 0xFFEA580C, 0xFFEA580C));
  EXPECT_FALSE(VelmoraChefHat::accentFor(24, 0xFFF0601C, 0xFFEA580C));  // close: 0.094 in sum

  const int before = VelmoraChefHat::svgCacheSize();
  VelmoraChefHat a, b;
  a.setColor(QColor(0x11, 0x22, 0x33));
  b.setColor(QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(a.currentSvg(), b.currentSvg());
  EXPECT_EQ(VelmoraChefHat::svgCacheSize(), before + 1);
  EXPECT_EQ(VelmoraChefHat::orIcon(false, false), VelmoraChefHat::OrIcon::empty);
  EXPECT_EQ(VelmoraChefHat::orIcon(true, true), VelmoraChefHat::OrIcon::chefHat);
}

}  // namespace

}  // namespace vel
