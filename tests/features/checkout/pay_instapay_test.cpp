// The store's InstaPay details: how an answer is read, what the cache keeps,
// one refresh at a time, and the transfer reference as the field shows it.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/checkout/data/instapay_repo.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Answers each fetch with the body set, after `release` fires when held.
class HeldInstapaySource final : public InstapaySource {
 public:
  // The fetch is counted before it waits, so a test can see a held fetch in the tally. The body is
  // read after the wait and may still be changed while the fetch is held.
  QCoro::Task<std::optional<Json>> fetchActive() override
  {
    ++fetches;
    if (hold) co_await qCoro(&release, &AsyncNotifier::fired);
    co_return std::optional<Json>(body);
  }
  std::optional<Json> body;
  bool hold = false;
  AsyncNotifier release;
  int fetches = 0;
};

// An answer gives details when at least one field holds a real value; a blank, a null and the text
// "null" do not count. An explicit false for "available" overrules even a filled address, while a
// missing flag or "yes" does not stand in the way. Only the link gives a QR code.
TEST(InstapayDetails, AnswersAreReadLeniently)
{
  struct Case {
    const char* name;
    Json data;
    bool any;
    bool qr;
    QString ipa;
  };
  const Case cases[] = {
      {"unavailable", Json{{"available", false}, {"instapay_ipa", "shop@instapay"}}, false, false, {}},
      {"all blank or null", Json{{"instapay_link", " "}, {"ipa", "null"}, {"mobile", nullptr}}, false, false, {}},
      {"ipa only", Json{{"ipa", " shop@instapay "}}, true, false, QStringLiteral("shop@instapay")},
      {"address only", Json{{"instapay_address", "shop@bank"}}, true, false, QStringLiteral("shop@bank")},
      {"link", Json{{"available", "yes"}, {"link", "https://ipn.eg/S/shop"}}, true, true, {}},
      {"numeric mobile", Json{{"instapay_mobile", 1012345678}}, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = InstapayDetails::fromJson(c.data);
    ASSERT_EQ(d.has_value(), c.any);
    if (!d) continue;
    EXPECT_EQ(d->hasQr(), c.qr);
    EXPECT_EQ(d->ipa.value_or(QString()), c.ipa);
  }
  // A mobile sent as a JSON number is kept as text with the same digits.
  EXPECT_EQ(InstapayDetails::fromJson(Json{{"instapay_mobile", 1012345678}})->mobile, QStringLiteral("1012345678"));
}

class InstapayRepoTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  QString cached() { return prefs.getDataString(InstapayRepo::kCacheKey).value_or(QStringLiteral("<none>")); }
  std::shared_ptr<HeldInstapaySource> source = std::make_shared<HeldInstapaySource>();
};

TEST_F(InstapayRepoTest, ARefreshKeepsTheDetailsAndAnUnavailableAnswerClearsThem)
{
  source->body = Json{{"data", {{"instapay_link", "https://ipn.eg/S/shop"}, {"instapay_ipa", "shop@instapay"}}}};
  {
    // The inner block ends the first repository, so whatever the second one knows can only come
    // from the preferences.
    InstapayRepo repo(prefs, source);
    EXPECT_FALSE(repo.available());
    vtest::resultOf([&] { return repo.refreshNow(); });
    ASSERT_TRUE(repo.available());
    EXPECT_TRUE(repo.hasQr());
  }
  // A new repository starts from the cache, before any refresh.
  InstapayRepo again(prefs, source);
  EXPECT_FALSE(again.available()) << "the cache is read once the preferences are open";
  again.loadCached();
  EXPECT_TRUE(again.available());
  EXPECT_EQ(again.ipa(), QStringLiteral("shop@instapay"));

  // An answer of another form changes nothing.
  for (const Json& odd : {Json::array(), Json{{"data", "none"}}, Json{{"message", "ok"}}}) {
    source->body = odd;
    vtest::resultOf([&] { return again.refreshNow(); });
    EXPECT_TRUE(again.available()) << odd.dump();
  }
  source->body.reset();  // a failed request
  vtest::resultOf([&] { return again.refreshNow(); });
  EXPECT_TRUE(again.available());

  int changes = 0;
  QObject::connect(&again, &InstapayRepo::detailsChanged, [&] { ++changes; });
  source->body = Json{{"data", {{"available", false}}}};
  vtest::resultOf([&] { return again.refreshNow(); });
  EXPECT_FALSE(again.available());
  // The refreshes that changed nothing came before the counter was connected; the one that clears
  // the details is announced exactly once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(cached(), QString());
}

TEST_F(InstapayRepoTest, ACacheThatCannotBeReadIsNoDetails)
{
  prefs.putString(InstapayRepo::kCacheKey, QStringLiteral("{not json"));
  InstapayRepo repo(prefs, source);
  repo.loadCached();
  EXPECT_FALSE(repo.available());
}

// Both ways to ask, refresh() and refreshNow(), are tried while the first fetch is held, and
// neither may start a second one.
TEST_F(InstapayRepoTest, ARefreshWhileOneRunsIsDropped)
{
  source->body = Json{{"data", {{"ipa", "shop@instapay"}}}};
  source->hold = true;
  InstapayRepo repo(prefs, source);
  auto first = vtest::start([&] { return repo.refreshNow(); });
  // The first refresh must have reached its wait before the others are made, or there would be
  // nothing for them to run into.
  ASSERT_TRUE(vtest::waitUntil([&] { return repo.refreshing(); }));
  repo.refresh();
  // This call has to return at once. If it fetched as well, it would be held by the same source
  // and nothing here would release it.
  vtest::resultOf([&] { return repo.refreshNow(); });
  EXPECT_EQ(source->fetches, 1);
  emit source->release.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return first->done; }));
  EXPECT_FALSE(repo.refreshing());
  EXPECT_TRUE(repo.available());
}

TEST(InstapayReference, DigitsAreFoldedAndTheTextIsCutAtForty)
{
  vtest::MemoryPrefs prefs;
  InstapayRepo repo(prefs, std::make_shared<HeldInstapaySource>());
  // The text for the field keeps its trailing blank, so that a blank typed between two words is
  // not lost while typing; reference() returns it trimmed.
  EXPECT_EQ(repo.setReference(QStringLiteral("ref ١٢٣٤ / ۵۶۷۸ ")), QStringLiteral("ref 1234 / 5678 "));
  EXPECT_EQ(repo.reference(), QStringLiteral("ref 1234 / 5678"));
  // A text of 45 digits is cut to the limit, not refused.
  EXPECT_EQ(repo.setReference(QString(45, u'7')).size(), InstapayRepo::kReferenceMax);
  repo.clearReference();
  EXPECT_EQ(repo.reference(), QString());
}

}  // namespace
}  // namespace vel
