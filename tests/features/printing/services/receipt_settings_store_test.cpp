// The receipt settings store against the fake back end: a first start, the
// template's versions, staleness and the one refresh at a time, the scope per
// store and branch, device overrides, the merge of pushed printer profiles,
// branding, the mirror into the printer preferences, and answers that
// change nothing (a failure, a body that is not an object).
#include "features/printing/services/receipt_settings_store.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "client_start.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "printer_service_fixture.h"
#include "printer_settings_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Runs a real store and HTTP client against the fake back end, signed in to store 12 and branch 7.
// Documents therefore land under the scope "12:7" unless a test changes the sign-in or the branch.
class ReceiptSettingsStoreTest : public vtest::PrinterServiceFixture {
 protected:
  void SetUp() override
  {
    PrinterServiceFixture::SetUp();
    vtest::installPrinterSettingsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    // A Saudi store with a tax number is the starting point, so the country rule for the QR code
    // is in force unless a test signs in differently.
    signIn(QStringLiteral("SA"), QStringLiteral("300000000000003"));
  }
  void TearDown() override
  {
    PrinterServiceFixture::TearDown();
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that run later.
    qunsetenv("VELMORA_API_BASE_URL");
  }
  // Store 12, the user's own branch 7.
  void signIn(const QString& country, const QString& vat)
  {
    const Json store = {{"id", "12"}, {"country", country.toStdString()},
                        {"tax_registration_number", vat.toStdString()}};
    const Json login = {{"user", {{"id", "101"}, {"store_id", "12"}, {"branch_id", "7"}, {"store", store}}},
                        {"branches", Json::array()}};
    // The write is waited for because the scope and the country rules are read from this record.
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump())).waitForFinished();
  }
  // A reference into the back end's own data: a change made through it shows in the next answer,
  // with no further call.
  Json& served() { return backend.seed()["printer_settings"]; }
  ReceiptSettings refreshNow()
  {
    // Runs the refresh to its end and passes on its error, which the failure test relies on.
    return vtest::resultOf([this] { return store.refresh(); });
  }
  // Counts requests that reached the back end, so a refresh that joined a running one adds
  // nothing.
  int fetches() const { return int(backend.requestsTo(QStringLiteral("/api/store/printer-settings")).size()); }
  std::optional<QString> pref(const QString& key) { return prefs.getDataString(key); }
  static PrinterProfile profile(const char* id, bool isDefault = false)
  {
    PrinterProfile p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.host = QStringLiteral("127.0.0.1");
    p.isDefault = isDefault;
    return p;
  }

  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  // Declared after the HTTP client because its data source uses that client: members are built in
  // this order and destroyed in reverse.
  ReceiptSettingsStore store{prefs, sharedService(),
                             std::make_shared<PrinterSettingsRemoteDataSource>(http)};

 private:
  std::shared_ptr<BluetoothPosPrinterService> sharedService()
  {
    // The fixture owns the service as a plain member, so the shared pointer gets a deleter that
    // does nothing. The default one would delete an object that was never allocated on its own.
    return std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {});
  }
};

// The printer starts with 58 mm paper, inversion and automatic printing. Loading takes over the
// paper and the automatic printing but sets the inversion to false, in the overrides and in the
// printer's own preference alike.
TEST_F(ReceiptSettingsStoreTest, AFirstStartSeedsTheOverridesFromThePrinterAndAppliesTheCountryRules)
{
  service.savePaperSize(PrinterPaperSize::mm58);
  service.saveInvertPrintPolarity(true);
  service.saveAutoPrintAfterOrder(true);

  const ReceiptSettings s = store.load();
  EXPECT_EQ(s.paperSize, PrinterPaperSize::mm58);
  EXPECT_FALSE(s.invertColors);
  EXPECT_EQ(s.autoPrintOnOrderCreate, true);
  EXPECT_FALSE(service.loadInvertPrintPolarity());
  // An ordered_json object compares its members in sequence, so the order in which the keys are
  // written matters here too.
  EXPECT_EQ(Json::parse(pref(ReceiptSettingsStore::kOverridesKey)->toStdString()),
            (Json{{"paper_size", "mm58"}, {"invert_colors", false}, {"auto_print_on_order_create", true}}));
  // A VAT-registered Saudi store prints the e-invoice QR whatever the template says.
  EXPECT_EQ(s.qrMode, ReceiptQrMode::zatca);
  EXPECT_TRUE(s.legalLocked);
  // Nothing fetched yet: the load started a refresh.
  EXPECT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/printer-settings"), 1));
  // The fetch time is written by the refresh that runs in the background, so it must have ended
  // before the key is read.
  ASSERT_TRUE(vtest::waitUntil([&] { return !store.isRefreshing(); }));
  EXPECT_TRUE(prefs.getDataInt(ReceiptSettingsStore::kFetchedPrefix + QStringLiteral("12:7")).has_value());
}

TEST_F(ReceiptSettingsStoreTest, TheOlderSingleTemplateMovesIntoTheScopeOnceAndCountsAsStale)
{
  ReceiptSettings old;
  // Copies should end up in the scoped template alone, while paper size and inversion also become
  // device overrides. That is why the overrides checked below hold two keys and no third.
  old.copies = 3;
  old.paperSize = PrinterPaperSize::mm58;
  old.invertColors = true;
  prefs.putString(ReceiptSettingsStore::kLegacyTemplateKey, old.encode());
  prefs.putInt(ReceiptSettingsStore::kLegacyFetchedKey, 1);
  // With the refresh held back, what is read below comes from the move itself and not from a
  // served template.
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("no_answer"));  // the refresh it starts stays out

  const ReceiptSettings s = store.load();
  EXPECT_EQ(s.copies, 3);
  EXPECT_EQ(s.paperSize, PrinterPaperSize::mm58);
  // The inversion is kept here because it came with the old template; on a first start, where it
  // comes from the printer, it is switched off.
  EXPECT_TRUE(s.invertColors);
  EXPECT_EQ(ReceiptSettings::decode(*pref(ReceiptSettingsStore::kTemplatePrefix + QStringLiteral("12:7"))).copies, 3);
  EXPECT_FALSE(prefs.get(ReceiptSettingsStore::kLegacyTemplateKey).has_value());
  // The old fetch time is dropped and not carried into the scope, which is what makes the moved
  // template stale.
  EXPECT_FALSE(prefs.get(ReceiptSettingsStore::kLegacyFetchedKey).has_value());
  EXPECT_EQ(Json::parse(pref(ReceiptSettingsStore::kOverridesKey)->toStdString()),
            (Json{{"paper_size", "mm58"}, {"invert_colors", true}}));
  EXPECT_TRUE(store.isRefreshing()) << "no fetch time: stale";
}

TEST_F(ReceiptSettingsStoreTest, TheVersionDecidesWhetherTheTemplateIsReplaced)
{
  // Time stands still unless the test advances it, so the stored fetch time can be compared for
  // equality further down.
  FakeClock clock;
  served()["receipt"] = {{"copies", 2}};
  served()["receipt_version"] = "v1";
  EXPECT_EQ(refreshNow().copies, 2);
  const QString scope = QStringLiteral("12:7");
  EXPECT_EQ(pref(ReceiptSettingsStore::kVersionPrefix + scope), QStringLiteral("v1"));

  // The same version with another template: the template stays, everything else moves on.
  clock.advance(60'000);
  served()["receipt"] = {{"copies", 4}};
  // One usable lock among three entries: a blank key and an entry that is not an object are
  // dropped without spoiling the rest. The missing Arabic or other reason stays an empty string.
  served()["locks"] = Json::array({{{"key", "qr_mode"}, {"reason_en", "Law"}}, {{"key", " "}}, "odd"});
  served()["profiles"] = Json::array({profile("kitchen-1").toJson()});
  EXPECT_EQ(refreshNow().copies, 2);
  EXPECT_EQ(store.lockReasons(), (std::vector<ReceiptLock>{{QStringLiteral("qr_mode"), QString(), QStringLiteral("Law")}}));
  // The fetch time moves even though the template was kept; otherwise an unchanged version would
  // leave the scope stale and cause a fetch on every load.
  EXPECT_EQ(*prefs.getDataInt(ReceiptSettingsStore::kFetchedPrefix + scope), Clock::nowMs());
  const QList<PrinterProfile> merged = vtest::resultOf([&] { return service.loadProfiles(); });
  EXPECT_TRUE(std::any_of(merged.begin(), merged.end(), [](const auto& p) { return p.id == u"kitchen-1"; }));

  // No version: replaced every time, and the stored version goes.
  served().erase("receipt_version");
  // The four copies were already being served in the previous round and are taken only now that no
  // version holds them back.
  EXPECT_EQ(refreshNow().copies, 4);
  EXPECT_FALSE(pref(ReceiptSettingsStore::kVersionPrefix + scope).has_value());
  served()["receipt"] = {{"copies", 3}};
  EXPECT_EQ(refreshNow().copies, 3);
  EXPECT_TRUE(store.lockReasons().size() == 1);
}

// The limit lies between the two moments tried: 29 minutes after the fetch the scope is fresh, and
// at 31 minutes it is stale.
TEST_F(ReceiptSettingsStoreTest, AStaleScopeRefreshesOnceAndAFreshOneNotAtAll)
{
  FakeClock clock;
  refreshNow();
  ASSERT_EQ(fetches(), 1);
  clock.advance(29 * 60'000);
  store.load();
  EXPECT_FALSE(store.isRefreshing());
  clock.advance(2 * 60'000);
  store.load();
  // The second load finds a refresh already running and must not start another; the count of two
  // below shows it.
  store.load();
  EXPECT_TRUE(store.isRefreshing());
  ASSERT_TRUE(vtest::waitUntil([&] { return !store.isRefreshing(); }));
  EXPECT_EQ(fetches(), 2);

  // Two refreshes asked together share one fetch and one answer.
  auto a = vtest::start([&] { return store.refresh(); });
  // Started while the first is still under way, so the count goes from 2 to 3 and not to 4.
  auto b = vtest::start([&] { return store.refresh(); });
  ASSERT_TRUE(vtest::finish(a));
  ASSERT_TRUE(vtest::finish(b));
  EXPECT_EQ(fetches(), 3);
  EXPECT_EQ(a->value, b->value);
}

// The scope is the store id and the branch id joined by a colon. A chosen branch comes before the
// user's own, "store" takes the place of a missing branch, and "-" that of a missing store.
TEST_F(ReceiptSettingsStoreTest, EachStoreAndBranchKeepsItsOwnDocuments)
{
  served()["receipt"] = {{"copies", 2}};
  refreshNow();
  EXPECT_EQ(ReceiptSettingsStore::currentScope(prefs), QStringLiteral("12:7"));

  prefs.putString(QStringLiteral("branchId"), QStringLiteral("9"));
  EXPECT_EQ(ReceiptSettingsStore::currentScope(prefs), QStringLiteral("12:9"));
  EXPECT_EQ(store.load(false).copies, 1) << "branch 9 has no template of its own yet";
  served()["receipt"] = {{"copies", 5}};
  refreshNow();
  EXPECT_EQ(store.load(false).copies, 5);

  // Back on the user's own branch 7, the two copies fetched at the start are still there: the
  // refresh for branch 9 wrote under its own keys.
  prefs.removeData(QStringLiteral("branchId"));
  EXPECT_EQ(store.load(false).copies, 2);
  const Json login = {{"user", {{"id", "101"}, {"store_id", "12"}}}};
  prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump())).waitForFinished();
  EXPECT_EQ(ReceiptSettingsStore::currentScope(prefs), QStringLiteral("12:store"));
  prefs.removeData(QStringLiteral("userdata"));
  EXPECT_EQ(ReceiptSettingsStore::currentScope(prefs), QStringLiteral("-:store"));
}

TEST_F(ReceiptSettingsStoreTest, DeviceOverridesOutliveTemplateUpdatesAndAreMirroredToThePrinter)
{
  store.load(false);
  // The first load has seeded the overrides. Comparing the stored text shows that saving unchanged
  // settings adds no keys to it.
  const QString before = *pref(ReceiptSettingsStore::kOverridesKey);
  store.save(store.load(false));
  EXPECT_EQ(*pref(ReceiptSettingsStore::kOverridesKey), before) << "equal settings leave the overrides";

  store.setPaperSize(PrinterPaperSize::mm58);
  EXPECT_EQ(service.loadPaperSize(), PrinterPaperSize::mm58);
  // Each served value contradicts what the device holds, so a template that won over an override
  // would show at once. The version is removed to make sure the template is really replaced.
  served()["receipt"] = {{"paper_size", "mm80"}, {"invert_colors", true}, {"auto_print_on_order_create", false}};
  served().erase("receipt_version");
  const ReceiptSettings s = refreshNow();
  EXPECT_EQ(s.paperSize, PrinterPaperSize::mm58);
  EXPECT_FALSE(s.invertColors) << "the seeded override";

  ReceiptSettings changed = s;
  changed.copies = 3;
  changed.invertColors = true;
  store.save(changed);
  const ReceiptSettings after = store.load(false);
  EXPECT_EQ(after.copies, 3);
  EXPECT_TRUE(after.invertColors);
  // The template as served names no number of copies, so it reads 1, while the device's 3 lives in
  // the overrides.
  EXPECT_EQ(store.loadTemplate().copies, 1) << "the template itself is the store's";
  // The printer follows the effective values.
  EXPECT_EQ(service.loadPaperSize(), PrinterPaperSize::mm58);
  EXPECT_TRUE(service.loadInvertPrintPolarity());
}

// Profiles known to the device keep their places, a pushed one with the same id replaces its
// content, and new ones go to the end. Here a, b, c with d and b pushed become a, b, c, d, and the
// default moves from a to b.
TEST_F(ReceiptSettingsStoreTest, PushedProfilesMergeByIdAndTheDefaultIdIsTakenOnlyWhenItNamesOne)
{
  service.saveProfiles({profile("a", true), profile("b"), profile("c")});
  PrinterProfile pushedB = profile("b");
  pushedB.name = QStringLiteral("B from the store");
  served()["profiles"] = Json::array({profile("d").toJson(), pushedB.toJson()});
  served()["default_profile_id"] = "b";
  refreshNow();
  QList<PrinterProfile> merged = vtest::resultOf([&] { return service.loadProfiles(); });
  QStringList order;
  // The asterisk marks the default, so one comparison covers both the order and the flag.
  for (const auto& p : merged) order << p.id + (p.isDefault ? QStringLiteral("*") : QString());
  EXPECT_EQ(order, (QStringList{"a", "b*", "c", "d"}));
  EXPECT_EQ(merged[1].name, QStringLiteral("B from the store"));
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("b"));

  // A default id that names no profile leaves the flags, and is not taken
  // while a profile is active.
  served()["profiles"] = Json::array({profile("e").toJson()});
  served()["default_profile_id"] = "zz";
  refreshNow();
  merged = vtest::resultOf([&] { return service.loadProfiles(); });
  EXPECT_TRUE(merged[1].isDefault);
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("b"));
  // With no active profile the pushed id is taken as it is, even though no profile is called "zz".
  service.saveActiveProfileId(std::nullopt);
  refreshNow();
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("zz"));
}

TEST_F(ReceiptSettingsStoreTest, APayloadWithoutProfilesLeavesThePrinterAlone)
{
  service.saveProfiles({profile("a")});
  // Removed first, so that a refresh writing to the printer's preferences would give itself away
  // by bringing the key back.
  prefs.removeData(PrinterPrefKeys::configured);
  const auto storedProfiles = pref(PrinterPrefKeys::profiles);
  refreshNow();
  EXPECT_EQ(pref(PrinterPrefKeys::profiles), storedProfiles);
  EXPECT_FALSE(prefs.get(PrinterPrefKeys::configured).has_value());
}

// "printed" decides when it is there, even against "hidden"; "hidden" counts only without it. A
// value that is not a boolean, or no branding at all, means the line does not print.
TEST_F(ReceiptSettingsStoreTest, TheBrandingObjectSaysWhetherTheBrandingLinePrints)
{
  const struct {
    Json branding;
    bool printed;
  } cases[] = {{Json{{"printed", false}}, false}, {Json{{"hidden", false}}, true},
               {Json{{"printed", true}, {"hidden", true}}, true}, {Json{{"printed", "yes"}}, false},
               {Json(), false}};
  for (const auto& c : cases) {
    // Without a version every answer is taken in full, so no case keeps the result of the one
    // before.
    served().erase("receipt_version");
    if (c.branding.is_null())
      served().erase("branding");
    else
      served()["branding"] = c.branding;
    EXPECT_EQ(refreshNow().brandingPrinted, c.printed) << c.branding.dump();
  }
}

// A body that is not an object has no version: taken as it stands it would
// put the all-default template in place of the store's and drop its locks.
TEST_F(ReceiptSettingsStoreTest, AFailedFetchOrABodyThatIsNotAnObjectChangesNothing)
{
  FakeClock clock;
  served()["receipt"] = {{"copies", 4}};
  served()["locks"] = Json::array({{{"key", "qr_mode"}}});
  refreshNow();
  const QString scope = QStringLiteral("12:7");
  const auto keys = {ReceiptSettingsStore::kTemplatePrefix, ReceiptSettingsStore::kVersionPrefix,
                     ReceiptSettingsStore::kLocksPrefix};
  std::vector<std::optional<QString>> before;
  for (const QString& k : keys) before.push_back(pref(k + scope));
  const auto fetchedAt = prefs.getDataInt(ReceiptSettingsStore::kFetchedPrefix + scope);
  // Moves the time on, so that a fetch time written by a failed refresh would differ from the one
  // remembered.
  clock.advance(60'000);

  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("not_object"));
  EXPECT_EQ(refreshNow().copies, 4);
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("error"));
  // The two failures reach the caller differently: a body of the wrong kind yields the stored
  // settings, while a failed request throws. Neither touches the stored keys.
  EXPECT_THROW(refreshNow(), TransportError);
  size_t i = 0;
  for (const QString& k : keys) EXPECT_EQ(pref(k + scope), before[i++]) << k.toStdString();
  EXPECT_EQ(prefs.getDataInt(ReceiptSettingsStore::kFetchedPrefix + scope), fetchedAt);
  EXPECT_EQ(store.load(false).copies, 4);
  EXPECT_FALSE(store.isRefreshing());

  // The settings object as the whole body, without "data", reads the same.
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("bare"));
  served()["receipt"] = {{"copies", 5}};
  served().erase("receipt_version");
  EXPECT_EQ(refreshNow().copies, 5);
}

}  // namespace
}  // namespace vel
