/*
 * Checks how the splash step picks the next page from the stored token and leaves only once, how
 * the version line is built, and how the loader's text follows elapsed time, connection and
 * language. The splash cases share an in-memory preference store and a router started on it. The
 * loader cases move a FakeClock by hand, so the 3000 ms and 8000 ms limits are met to the
 * millisecond without real waiting.
 */
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QSignalSpy>

#include "core/env/app_info.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/time/clock.h"
#include "core/widgets/loader/dovik_loader_state.h"
#include "features/splash/presentation/splash_controller.h"

namespace vel {

namespace {
class SplashTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
    router.start();
  }
  // Members are built in the order they are declared, so prefs has to stay above the router that
  // takes it.
  AppRouter router{prefs};
};
}  // namespace

TEST_F(SplashTest, VersionLine) {
  // Both parts are trimmed. A blank build number drops the brackets, while a blank version gives
  // an empty line even when the build is 45.
  EXPECT_EQ(SplashController::versionLine(PackageInfo{"Velmora", " 1.2.0 ", " 45 "}), "1.2.0 (45)");
  EXPECT_EQ(SplashController::versionLine(PackageInfo{"Velmora", "1.2.0", "  "}), "1.2.0");
  EXPECT_EQ(SplashController::versionLine(PackageInfo{"Velmora", " ", "45"}), "");
  EXPECT_EQ(SplashController::versionLine(std::nullopt), "");
}

TEST_F(SplashTest, GoesOnOnceByTheCachedToken) {
  struct Case {
    std::optional<QString> token;
    QString location;
    QString page;
  };
  // A missing token and an empty one both lead to the login page; "abc" leads to the pin code
  // page.
  for (const Case& c : {Case{std::nullopt, "/LoginScreen", "LoginScreen"}, Case{QString(""), "/LoginScreen", "LoginScreen"},
                        Case{QString("abc"), "/pinCodeScreen", "PinCodeScreen"}}) {
    prefs.initInMemory();
    // Waiting for the write puts the token in the store before the router starts and the
    // controller looks for it.
    if (c.token) prefs.putString("token", *c.token).waitForFinished();
    AppRouter caseRouter{prefs};
    caseRouter.start();
    SplashController ctl;
    ctl.setRouter(&caseRouter);
    ctl.setPrefs(&prefs);
    // The page made while the animation plays is the one it goes on to.
    const QVariantMap next = ctl.nextPage();
    EXPECT_EQ(next.value("source").toUrl(), AppRouter::pageSource(c.page));
    EXPECT_EQ(next.value("properties").toMap(), caseRouter.resolve(c.location)->properties);
    EXPECT_TRUE(ctl.goNext());
    EXPECT_TRUE(ctl.navigated());
    EXPECT_EQ(caseRouter.location(), c.location);
    EXPECT_EQ(caseRouter.depth(), 1);  // the splash was replaced
    // A second run (the loader's retry) does nothing.
    caseRouter.go("/layoutScreen");
    // The router was moved elsewhere first, so a second navigation would show up as a changed
    // location.
    EXPECT_FALSE(ctl.goNext());
    EXPECT_EQ(caseRouter.location(), "/layoutScreen");
  }
}

TEST_F(SplashTest, WithoutARouterNoPageIsMadeAhead) {
  SplashController ctl;
  EXPECT_TRUE(ctl.nextPage().value("source").toUrl().isEmpty());
}

TEST_F(SplashTest, APageNoLongerShownDoesNotNavigate) {
  SplashController ctl;
  ctl.setRouter(&router);
  // Being hidden blocks the move although a router is set, and it does not mark the controller as
  // navigated.
  ctl.setShown(false);
  EXPECT_FALSE(ctl.goNext());
  EXPECT_FALSE(ctl.navigated());
  EXPECT_EQ(router.location(), "/splash");
}

TEST_F(SplashTest, VersionIsReadFromThePackageInformation) {
  SplashController ctl{AppInfo{[]() -> QCoro::Task<PackageInfo> { co_return PackageInfo{"Velmora", "2.0.1", "7"}; }}};
  QSignalSpy spy(&ctl, &SplashController::versionTextChanged);
  ctl.loadVersion();
  // The signal may already have come during loadVersion, and wait only notices later ones, so the
  // count is checked first.
  ASSERT_TRUE(spy.count() > 0 || spy.wait(2000));
  EXPECT_EQ(ctl.versionText(), "2.0.1 (7)");
}

TEST(DovikLoader, LanguageRule) {
  for (const char* l : {"en", "de", "es", "fr", "zh"}) EXPECT_FALSE(DovikLoaderState::isArabicLanguage(l)) << l;
  // Only the five languages above read as not Arabic; an empty or unknown code falls to Arabic.
  for (const char* l : {"ar", "", "xx", "he", "iw"}) EXPECT_TRUE(DovikLoaderState::isArabicLanguage(l)) << l;
}

TEST(DovikLoader, AnimationParsesOnce) {
  EXPECT_TRUE(DovikLoaderState::animationAvailable());
  EXPECT_EQ(DovikLoaderState::durationMs(), 1500);
  const auto j = nlohmann::ordered_json::parse(DovikLoaderState::animationJson().toStdString());
  EXPECT_EQ(j["nm"], "velmora-dovik-pulse");
  EXPECT_EQ(j["v"], "5.12.2");
  // This has to be an ASSERT: j is const, and indexing a const array past its end is undefined.
  ASSERT_EQ(j["layers"][0]["shapes"].size(), 3u);
  EXPECT_EQ(j["layers"][0]["shapes"][0]["nm"], "halo");
  EXPECT_EQ(j["layers"][0]["shapes"][2]["nm"], "stroke");
  EXPECT_TRUE(DovikLoaderState::animationSource().startsWith("data:application/json;base64,"));
}

TEST(DovikLoader, SlowThenOfflineThenRetry) {
  FakeClock clock;
  std::optional<bool> connected = false;
  I18n::instance().setCurrentLanguage("en");
  DovikLoaderState st{[&] { return connected; }};
  QSignalSpy retries(&st, &DovikLoaderState::retryRequested);
  EXPECT_EQ(st.message(), "");
  EXPECT_EQ(st.accessibleLabel(), "Loading");
  // The slow state starts at 3000 ms: still off at 2999, on one millisecond later.
  clock.advance(2999);
  EXPECT_FALSE(st.slow());
  clock.advance(1);
  EXPECT_TRUE(st.slow());
  EXPECT_EQ(st.message(), "Getting things ready…");
  // 3000 + 5000 reaches 8000 ms, where the probe's false answer turns into the offline message.
  clock.advance(5000);
  EXPECT_TRUE(st.offline());
  EXPECT_EQ(st.message(), "No internet — continuing with the last saved data");
  EXPECT_EQ(st.retryLabel(), "Try again");

  // A retry clears offline, keeps slow, and starts a new 8000 ms count, which the 7999 + 1 steps
  // below measure.
  st.retry();
  EXPECT_FALSE(st.offline());
  EXPECT_TRUE(st.slow());
  EXPECT_EQ(retries.count(), 1);
  clock.advance(7999);
  EXPECT_FALSE(st.offline());
  clock.advance(1);
  EXPECT_TRUE(st.offline());

  // The texts follow the language at the time they are read, so the same offline state now answers
  // in Arabic.
  I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(st.message(), "مفيش إنترنت — هنكمّل بآخر بيانات محفوظة");
  EXPECT_EQ(st.retryLabel(), "جرّب تاني");
}

TEST(DovikLoader, ConnectedOrUnknownNeverShowsOffline) {
  FakeClock clock;
  for (std::optional<bool> answer : {std::optional<bool>(true), std::optional<bool>()}) {
    // Only a definite false counts as offline; true and an empty answer leave the loader merely
    // slow, even after 60 s.
    DovikLoaderState st{[answer] { return answer; }};
    clock.advance(60000);
    EXPECT_TRUE(st.slow());
    EXPECT_FALSE(st.offline());
  }
  // A probe that throws is treated like an unknown answer, and the exception does not get out of
  // the clock's advance.
  DovikLoaderState st{[]() -> std::optional<bool> { throw std::runtime_error("dbus"); }};
  clock.advance(9000);
  EXPECT_FALSE(st.offline());
}

}  // namespace vel
