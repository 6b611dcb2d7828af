// The settings panels and the device and profile pages: what the store
// panel shows of each state of the store profile, the notifications switch
// that moves only once the push work is done (and keeps its new value when
// that work fails), the logo a fetched profile keeps for the receipts and
// on the signed-in user, the device page's rows, the profile page of a
// user without a store, the language the chooser selects and the sounds
// panel's volume words.
#include <gtest/gtest.h>

#include <QtCore/QTimeZone>
#include <QtTest/QSignalSpy>

#include "client_start.h"
#include "core/async/async_notifier.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/settings/data/my_store_repo.h"
#include "features/settings/presentation/device_info_page.h"
#include "features/settings/presentation/setting_cubit.h"
#include "features/settings/presentation/settings_display_panels.h"
#include "features/settings/presentation/sounds_settings_panel.h"
#include "features/settings/presentation/store_info_panel.h"
#include "memory_prefs.h"
#include "store_routes.h"
#include "test_support.h"
#include "zone_guard.h"

namespace {

using PanelsJson = nlohmann::ordered_json;
using PanelsKind = vel::SettingState::Kind;

// Wraps the given store object in the "store" envelope and parses it with the model's own
// fromJson, so a case goes through the real parsing rules before the view reads it. The kind is
// success; a test that needs a failure with a profile still held changes only the kind afterwards.
vel::SettingState panelsProfileState(const PanelsJson& store)
{
  vel::SettingState s;
  s.kind = PanelsKind::successStoreData;
  s.store = vel::MyStoreModel::fromJson({{"store", store}});
  return s;
}

TEST(StoreInfoPanelView, WhatEachStateOfTheProfileShows)
{
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // This state carries a failure but no store, and that pair is what gives "retry". The same
  // failure with a store set reads as "profile", as the end of this test shows.
  vel::SettingState failed;
  failed.kind = PanelsKind::errorStoreData;
  failed.message = QStringLiteral("down");
  EXPECT_EQ(vel::StoreInfoView::of(failed).mode, "retry");
  EXPECT_EQ(vel::StoreInfoView::of(failed).message, "down");
  // A message of spaces only counts as blank, so the view puts its own sentence in place of an
  // empty error line.
  failed.message = QStringLiteral("  ");
  EXPECT_EQ(vel::StoreInfoView::of(failed).message, "Failed to load store information");
  EXPECT_EQ(vel::StoreInfoView::of(vel::SettingState()).mode, "loading") << "nothing held and no failure yet";

  // Each row lists raw store fields and the view they must give. In the first, the four types are
  // Cafe, an empty name, an entry with no name and Bakery, so just Cafe and Bakery remain, and the
  // logo loses its outer spaces. In the second, "12a" is no VAT number, the text "null" is no
  // logo, and the text "yes" does not count as the boolean true.
  const struct {
    const char* what;
    PanelsJson store;
    QString name, vat, address, logo;
    bool verified;
    QStringList types;
  } cases[] = {
      {"whole",
       {{"name", "Cafe"}, {"tax_registration_number", "300123"}, {"address", "Riyadh"}, {"logo", " http://x/l.png "},
        {"is_verified", true}, {"types", {{{"name", "Cafe"}}, {{"name", ""}}, {{"id", 3}}, {{"name", "Bakery"}}}}},
       "Cafe", "300123", "Riyadh", "http://x/l.png", true, {"Cafe", "Bakery"}},
      {"letters in the VAT number, a blank address, logo null, verified yes",
       {{"tax_registration_number", "12a"}, {"address", "   "}, {"logo", "null"}, {"is_verified", "yes"}},
       "-", "-", "-", "", false, {}},
      {"nothing", PanelsJson::object(), "-", "-", "-", "", false, {}},
  };
  for (const auto& c : cases) {
    const vel::StoreInfoView v = vel::StoreInfoView::of(panelsProfileState(c.store));
    EXPECT_EQ(v.mode, "profile") << c.what;
    EXPECT_EQ(v.name, c.name) << c.what;
    EXPECT_EQ(v.vatNumber, c.vat) << c.what;
    EXPECT_EQ(v.address, c.address) << c.what;
    EXPECT_EQ(v.logo, c.logo) << c.what;
    EXPECT_EQ(v.verified, c.verified) << c.what;
    EXPECT_EQ(v.types, c.types) << c.what;
  }
  // A held profile stays in view when a later fetch failed.
  vel::SettingState kept = panelsProfileState({{"name", "Cafe"}});
  // Only the kind changes here and the store stays set, so the held store has to be looked at
  // before the failure.
  kept.kind = PanelsKind::errorStoreData;
  EXPECT_EQ(vel::StoreInfoView::of(kept).mode, "profile");
}

// The push messages' side as a test holds it: each switch waits until the
// test lets it end, and may fail.
class PanelsPushSide final : public vel::SettingCubitPorts {
 public:
  // The request is recorded before the wait, so a test can see that the work was asked for while
  // it is still pending. The fail flag is read after the wait, so its value at the moment of
  // release decides whether this call throws.
  QCoro::Task<void> setNotificationsEnabled(bool on) override
  {
    asked.push_back(on);
    co_await vel::FiredNow(&release);
    if (fail) throw std::runtime_error("push client gone");
  }
  // Nothing is loaded: the logos are only listed, in order, so a test can tell "not asked" from
  // "asked with this address".
  void precacheStoreLogo(const QString& logo) override { logos << logo; }

  vel::AsyncNotifier release;
  bool fail = false;
  std::vector<bool> asked;
  QStringList logos;
};

class SettingPortsTest : public ::testing::Test {
 protected:
  // The route and the seed are in place before the client starts, and the cubit is built last,
  // once the sign-in values are in the preferences. The seeded name Velmora is what the later
  // profile tests expect to find held.
  void SetUp() override
  {
    vtest::installStoreProfileRoute(backend);
    backend.seed()["store"] = {{"id", 1}, {"name", "Velmora"}};
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Waiting on each write makes sure that the token, store and branch are stored before the
    // cubit and its repository are created.
    for (const auto& [k, v] : {std::pair{"token", "t-1"}, std::pair{"storeId", "1"}, std::pair{"branchId", "11"}})
      prefs.putString(k, v).waitForFinished();
    cubit = std::make_unique<vel::SettingCubit>(prefs, std::make_shared<vel::MyStoreRepoImpl>(http, prefs), push);
  }
  // The order of these members matters. The client is built on prefs, so prefs comes before it,
  // and destruction runs in reverse, so the cubit goes before the push side, the client, the
  // preferences and the back end.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  // Shared with the cubit, so the test keeps a handle to release the wait and read what was asked.
  std::shared_ptr<PanelsPushSide> push = std::make_shared<PanelsPushSide>();
  std::unique_ptr<vel::SettingCubit> cubit;
};

TEST_F(SettingPortsTest, TheSwitchMovesWhenThePushWorkIsDoneAndKeepsItsValueWhenThatFails)
{
  ASSERT_TRUE(cubit->notificationsEnabled()) << "on without a stored choice";
  auto off = vtest::start([c = cubit.get()] { return c->toggleNotifications(false); });
  // Lets the toggle run as far as its wait on the push side; the checks below look at that halfway
  // point, before the release is fired.
  vtest::drainEvents();
  EXPECT_EQ(push->asked, std::vector<bool>{false});
  EXPECT_TRUE(cubit->notificationsEnabled()) << "the push service is still at work";
  emit push->release.fired();
  ASSERT_TRUE(vtest::finish(off));
  EXPECT_FALSE(cubit->notificationsEnabled());
  EXPECT_EQ(cubit->state().kind, PanelsKind::notificationsChanged);
  EXPECT_FALSE(off->error);

  // Set before the second toggle is released, so the same wait now ends in an exception. The run
  // keeps that exception in its error field, where it can be checked beside the new switch value.
  push->fail = true;
  auto on = vtest::start([c = cubit.get()] { return c->toggleNotifications(true); });
  vtest::drainEvents();
  emit push->release.fired();
  ASSERT_TRUE(vtest::finish(on));
  EXPECT_TRUE(cubit->notificationsEnabled()) << "the new value stays";
  EXPECT_EQ(cubit->state().kind, PanelsKind::notificationsChanged);
  EXPECT_TRUE(on->error) << "the failure reaches the caller after the state";
}

TEST_F(SettingPortsTest, AFetchedLogoIsKeptForTheReceiptsAndOnTheUserButNullIsNoLogo)
{
  // The cached user needs a store, as the fetched logo is written onto it. It starts without a
  // logo, so the first fetch can show that none was added.
  vel::LoginModel signedIn;
  signedIn.user = vel::User{};
  signedIn.user->store = vel::Store{};
  vel::CachingData::cacheUserDataInfo(prefs, signedIn).waitForFinished();

  // This is the four-letter text "null", not a JSON null. It must reach neither the receipts' side
  // nor the cached user.
  backend.seed()["store_profile"] = {{"logo", "null"}};
  vtest::resultOf([c = cubit.get()] { return c->getMyStoreData(); });
  ASSERT_TRUE(cubit->myStoreModel());
  EXPECT_TRUE(push->logos.isEmpty());
  EXPECT_FALSE(vel::CachingData::getCachedUserData(prefs)->user->store->logo);

  backend.seed()["store_profile"] = {{"logo", " http://127.0.0.1:1/media/store/cafe.png "}};
  // A profile is already held from the first fetch, so true is passed to fetch again. The address
  // arrives with a space on either side and must be trimmed in both places that keep it.
  vtest::resultOf([c = cubit.get()] { return c->getMyStoreData(true); });
  EXPECT_EQ(push->logos, QStringList{"http://127.0.0.1:1/media/store/cafe.png"});
  EXPECT_EQ(vel::CachingData::getCachedUserData(prefs)->user->store->logo, "http://127.0.0.1:1/media/store/cafe.png");
}

TEST_F(SettingPortsTest, AnAnswerWithATypeThatIsNoObjectLeavesTheProfileAndItsKeptCopy)
{
  vtest::resultOf([c = cubit.get()] { return c->getMyStoreData(); });
  ASSERT_TRUE(cubit->myStoreModel());
  // The number 3 stands where a type object belongs. The whole answer is dropped for it, including
  // the readable new name, so no half of the answer mixes with the held profile.
  backend.seed()["store_profile"] = {{"name", "Renamed"}, {"types", {3}}};
  vtest::resultOf([c = cubit.get()] { return c->getMyStoreData(true); });
  EXPECT_EQ(cubit->myStoreModel()->store.name, "Velmora") << "the held profile stays, silently";
  EXPECT_EQ(cubit->state().kind, PanelsKind::successStoreData);
  // A new repository reads the copy back, so the check covers what is in the preferences and not
  // something the cubit's own repository holds in memory.
  const std::optional<vel::MyStoreModel> kept = vel::MyStoreRepoImpl(http, prefs).cachedMyStoreData();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->store.name, "Velmora") << "the unreadable answer is not kept";
}

TEST(DeviceInfoRows, TheIdIsShortenedTheScreenRoundedAndOnlyAnAbsentNameFallsBack)
{
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // The login time below is 07:04 UTC and is shown in local time, so a fixed zone three hours
  // ahead gives 10:04 on any machine.
  vtest::ZoneGuard zone("Asia/Riyadh");  // UTC+3 all year
  vel::DevicePageFacts f;
  // The id has 32 characters; its first 12 are shown, followed by an ellipsis.
  f.id = QStringLiteral("0123456789abcdef0123456789abcdef");
  f.manufacturer = QStringLiteral("Acme");
  f.modelOnly = QStringLiteral("T1");
  f.osVersion = QStringLiteral("Linux 6");
  f.formFactor = QStringLiteral("tablet");
  f.screenDp = QSizeF(1280.4, 800.6);
  f.appName = QStringLiteral("Velmora POS");
  f.versionWithBuild = QStringLiteral("1.0.0+7");
  const auto signIn = vel::LoginModel::tryFromJson(
      {{"user",
        {{"id", 5}, {"name_ar", ""}, {"name_en", "Sara"}, {"branch_id", 11},
         {"role", {{"name_en", "Cashier"}}}, {"store", {{"id", 1}, {"name_en", "Cafe"}}}}},
       {"branches", {{{"id", 10}, {"name", "North"}}, {{"id", 11}, {"name_en", "Main"}}}}});
  ASSERT_TRUE(signIn);
  const QDateTime login = QDateTime(QDate(2024, 3, 5), QTime(7, 4), Qt::UTC);
  const std::vector<vel::DeviceInfoRow> rows = vel::deviceInfoRows(f, &*signIn, login);
  // An ASSERT, because rows are also read by fixed index further down and a shorter list would be
  // read past its end.
  ASSERT_EQ(rows.size(), 15u);
  const auto value = [&rows](const char* key) {
    for (const auto& r : rows)
      if (r.key == QLatin1String(key)) return r.value;
    return QStringLiteral("<none>");
  };
  EXPECT_EQ(value("Device name"), "Acme T1");
  EXPECT_EQ(value("Device ID"), QString::fromUtf16(u"0123456789ab\u2026"));
  EXPECT_EQ(value("Screen size"), QString::fromUtf16(u"1280 \u00D7 801 dp"));
  EXPECT_EQ(value("Form factor"), "Tablet");
  EXPECT_EQ(value("App version"), "Velmora POS 1.0.0+7");
  EXPECT_EQ(value("Signed in account"), "") << "an empty Arabic name is shown empty";
  EXPECT_EQ(value("Email"), "-");
  EXPECT_EQ(value("Role"), "Cashier");
  EXPECT_EQ(value("Store"), "Cafe");
  EXPECT_EQ(value("Branch"), "Main") << "the branch id matched as text";
  EXPECT_EQ(value("Last login"), "2024-03-05 10:04");
  EXPECT_TRUE(rows[7].copyable);

  f.id = QStringLiteral("0123456789ab");
  // With neither maker nor model the name row falls back to "-". A width of 0 turns the whole size
  // into "-", although the height of 800 is usable.
  f.manufacturer = f.modelOnly = QString();
  f.screenDp = QSizeF(0, 800);
  const std::vector<vel::DeviceInfoRow> bare = vel::deviceInfoRows(f, nullptr, std::nullopt);
  EXPECT_EQ(bare[0].value, "-");
  EXPECT_EQ(bare[5].value, "-") << "a side that is not above 0";
  EXPECT_EQ(bare[7].value, "0123456789ab") << "12 characters are shown whole";
  EXPECT_EQ(bare[13].value, "-");
  EXPECT_EQ(bare[14].value, "Unknown");
}

TEST(ProfilePageRead, AUserWithoutAStoreHasNoStoreCard)
{
  const auto signIn = vel::LoginModel::tryFromJson(
      {{"user", {{"id", 5}, {"name_en", "Sara"}, {"phone", "500"}, {"country_code", "+966"}}}});
  ASSERT_TRUE(signIn);
  vel::ProfilePage page;
  page.read(&*signIn);
  EXPECT_EQ(page.name(), "Sara");
  EXPECT_EQ(page.emailValue(), "-");
  EXPECT_EQ(page.phoneValue(), "+966 500");
  EXPECT_FALSE(page.hasStore());
  // The same page is read again without a user: the earlier name must not linger.
  page.read(nullptr);
  EXPECT_EQ(page.nameValue(), "-");
}

TEST(LanguagePanelIndex, TheInterfaceLanguageFirstThenTheStoredOneThenArabic)
{
  // The indexes come from the chooser's own order: Arabic 0, English 1, French 2, Chinese 4,
  // German 5. An unknown stored code and no stored code differ: with "it" on screen, "xx" gives 0
  // and nothing stored gives 1.
  const struct {
    std::optional<QString> stored;
    const char* ui;
    int index;
  } cases[] = {
      {QStringLiteral("ar"), "fr", 2},          // the UI's language wins
      {QStringLiteral("de"), "it", 5},          // a UI outside the list: the stored one
      {QStringLiteral("xx"), "it", 0},          // neither: Arabic
      {std::nullopt, "it", 1},                  // nothing stored reads as English
      {QStringLiteral("fr"), "zh_CN", 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vel::languagePanelIndex(c.stored, QString::fromLatin1(c.ui)), c.index)
        << c.stored.value_or("<none>").toStdString() << " / " << c.ui;
}

TEST(SoundsPanelVolume, TheLabelIsTheWholePerCent)
{
  // 0.7000001 is 70.00001 per cent and must read "70%", so a slightly inexact volume shows no
  // decimals.
  for (const auto& [volume, text] : {std::pair{0.1, "10%"}, std::pair{1.0, "100%"}, std::pair{0.7000001, "70%"},
                                     std::pair{0.35, "35%"}})
    EXPECT_EQ(vel::SoundsSettingsPanel::volumeText(volume), QString::fromLatin1(text)) << volume;
}

}  // namespace
