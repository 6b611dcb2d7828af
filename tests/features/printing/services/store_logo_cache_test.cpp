// The receipt logo against the fake back end's logo addresses: downloaded
// once per address, kept through failed downloads, dropped for a store
// without a logo, fetched only from http and https, read back from the file.
#include "features/printing/services/store_logo_cache.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/printing/services/store_logo_profile_listener.h"
#include "receipt_routes.h"
#include "test_support.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// Runs the cache against a local HTTP server and a temporary folder. Three things are watched
// together: the logo file, the address kept in the preferences and the bytes in memory, since they
// have to change as one.
class StoreLogo : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    prefs.initInMemory();
    ASSERT_TRUE(docs.isValid());
    // The routes go in before the server starts, so no request can meet it without them.
    vtest::installReceiptRoutes(backend);
    ASSERT_TRUE(backend.start());
  }
  QString logoUrl(const char* name) const { return backend.baseUrl() + "/media/logos/" + name; }
  void precache(StoreLogoCache& cache, std::optional<QString> url)
  {
    // A failed ASSERT in a helper leaves the helper alone, not the test; the checks after the call
    // still run.
    ASSERT_TRUE(vtest::finish(vtest::start([&cache, url] { return cache.precache(url); })));
  }
  void applyProfile(StoreLogoCache& cache, std::optional<QString> url)
  {
    ASSERT_TRUE(vtest::finish(vtest::start([&cache, url] { return cache.applyStoreProfileLogo(url); })));
  }
  // Gives nullopt when the file cannot be opened, which keeps a missing file distinct from an
  // empty one.
  std::optional<QByteArray> fileBytes() const
  {
    QFile f(docs.filePath("receipt_logo.img"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
  }
  std::optional<QString> keptAddress() const { return prefs.getDataString(StoreLogoCache::kUrlKey); }

  // The folder and the preferences must be declared above the cache, whose initialiser uses both.
  // That initialiser runs before SetUp, so the cache is built before the preferences are
  // initialised.
  QTemporaryDir docs;
  vtest::FakeBackend backend;
  StoreLogoCache cache{prefs, docs.path(), std::make_shared<PlainLogoDownloader>()};
};

TEST_F(StoreLogo, DownloadsOncePerAddress)
{
  // A null or blank address ends precache before any request is made.
  precache(cache, std::nullopt);
  precache(cache, QString("   "));
  EXPECT_TRUE(backend.requests().isEmpty());

  const QString url = logoUrl("logo.png");
  precache(cache, " " + url + " ");
  EXPECT_EQ(cache.filePath(), docs.filePath("receipt_logo.img"));
  EXPECT_EQ(fileBytes(), vtest::defaultStoreLogoBytes());
  // The address is trimmed before it is stored as well as before it is fetched. Keeping the padded
  // form would make the next comparison with the plain address fail and cause a second download.
  EXPECT_EQ(keptAddress(), url);
  EXPECT_EQ(cache.bytesInMemory(), vtest::defaultStoreLogoBytes());
  // The logo may live on a foreign host, so the session's credentials must not travel with the
  // request.
  EXPECT_FALSE(backend.requests().at(0).hasHeader("Authorization"));

  precache(cache, url);
  EXPECT_EQ(backend.requestsTo("/media/logos/logo.png").size(), 1);
  // The kept address alone does not suppress a download: the file must be there too. With the file
  // gone, the same address is fetched again, although the bytes are still in memory.
  QFile::remove(cache.filePath());
  precache(cache, url);
  EXPECT_EQ(backend.requestsTo("/media/logos/logo.png").size(), 2);
  EXPECT_EQ(fileBytes(), vtest::defaultStoreLogoBytes());
}

TEST_F(StoreLogo, AFailedDownloadKeepsTheOldLogo)
{
  const QString url = logoUrl("logo.png");
  precache(cache, url);
  ASSERT_EQ(fileBytes(), vtest::defaultStoreLogoBytes());
  // The request count proves that each download was really tried. The old address must stay with
  // the old file; storing the new one would make the cache take the old picture for the new logo.
  for (const char* name : {"missing.png", "empty.png", "unknown.png"}) {
    precache(cache, logoUrl(name));
    EXPECT_EQ(backend.requestsTo(QString("/media/logos/") + name).size(), 1) << name;
    EXPECT_EQ(fileBytes(), vtest::defaultStoreLogoBytes()) << name;
    EXPECT_EQ(keptAddress(), url) << name;
    EXPECT_EQ(cache.bytesInMemory(), vtest::defaultStoreLogoBytes()) << name;
  }
}

TEST_F(StoreLogo, AServerThatDoesNotAnswerGivesNoNewLogoAfterTwelveSeconds)
{
  // Created before the download starts, so that the response bound runs on the fake clock and the
  // test need not wait in real time.
  FakeClock clock;
  auto running = vtest::start([this] { return cache.precache(logoUrl("silent.png")); });
  ASSERT_TRUE(backend.waitForRequestsTo("/media/logos/silent.png", 1));
  // The client's own word that the request left (which ends the connect
  // bound) reaches it a moment after the server has read it.
  vtest::drainEvents();
  // One millisecond short of the bound the download must still be pending; the next step ends it,
  // which pins the limit exactly.
  clock.advance(PlainLogoDownloader::kResponseTimeoutMs - 1);
  EXPECT_FALSE(running->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(running));
  EXPECT_FALSE(QFile::exists(cache.filePath()));
  EXPECT_FALSE(keptAddress());
}

TEST_F(StoreLogo, OnlyHttpAndHttpsAddressesAreFetched)
{
  // The file really exists and is readable, so a refusal of its file address comes from the scheme
  // and not from a failed read.
  QFile local(docs.filePath("secret.txt"));
  ASSERT_TRUE(local.open(QIODevice::WriteOnly));
  local.write("not a logo");
  local.close();
  for (const QString& address : {QUrl::fromLocalFile(local.fileName()).toString(), QString("ftp://127.0.0.1/logo.png"),
                                 QString("qrc:/logo.png"), QString("logo.png")}) {
    precache(cache, address);
    EXPECT_FALSE(QFile::exists(cache.filePath())) << address.toStdString();
    EXPECT_FALSE(keptAddress()) << address.toStdString();
  }
  // The scheme is matched without regard to case, and an address without a host is refused even
  // under http.
  EXPECT_TRUE(PlainLogoDownloader::isFetchable("HTTPS://cdn.example/logo.png"));
  EXPECT_FALSE(PlainLogoDownloader::isFetchable("http:///logo.png"));
}

TEST_F(StoreLogo, AStoreWithoutALogoDropsTheKeptOne)
{
  precache(cache, logoUrl("logo.png"));
  ASSERT_TRUE(QFile::exists(cache.filePath()));
  // Blank means something else here than in precache: a profile with a blank logo says the store
  // has none, so file, address and memory are all cleared.
  applyProfile(cache, QString("  "));
  EXPECT_FALSE(QFile::exists(cache.filePath()));
  EXPECT_FALSE(keptAddress());
  EXPECT_FALSE(cache.bytesInMemory());
  EXPECT_FALSE(vtest::resultOf([this] { return cache.load(); }));

  // The dropped address must have been forgotten, or the same logo could not be brought back.
  applyProfile(cache, logoUrl("logo.png"));
  EXPECT_EQ(fileBytes(), vtest::defaultStoreLogoBytes());
  // A null logo drops the kept one just like a blank one. Callers that merely know nothing about
  // the store must therefore not call this at all.
  applyProfile(cache, std::nullopt);
  EXPECT_FALSE(QFile::exists(cache.filePath()));
}

TEST_F(StoreLogo, ALogoArrivingAfterTheStoreLostItIsNotKept)
{
  vtest::FakeResponse slow = vtest::FakeResponse::raw(200, "late-logo", "image/png");
  // Holds the answer back long enough for the profile change to arrive while the download is in
  // flight.
  slow.delayMs = 300;
  backend.enqueue("GET", "/media/logos/logo.png", slow);
  auto running = vtest::start([this] { return cache.precache(logoUrl("logo.png")); });
  // Waiting for the request to reach the server fixes the order: first the download starts, then
  // the store loses its logo, then the bytes arrive.
  ASSERT_TRUE(backend.waitForRequestsTo("/media/logos/logo.png", 1));
  applyProfile(cache, QString());
  // The checks have to wait for the download to end, as it is the late answer that could write the
  // file again.
  ASSERT_TRUE(vtest::finish(running));
  EXPECT_FALSE(QFile::exists(cache.filePath()));
  EXPECT_FALSE(keptAddress());
  EXPECT_FALSE(cache.bytesInMemory());
}

TEST_F(StoreLogo, LoadReadsTheFileOnceThenServesMemory)
{
  EXPECT_FALSE(vtest::resultOf([this] { return cache.load(); }));
  precache(cache, logoUrl("logo.png"));
  // With the file removed, the next load can succeed from memory alone.
  QFile::remove(cache.filePath());
  EXPECT_EQ(vtest::resultOf([this] { return cache.load(); }), vtest::defaultStoreLogoBytes());  // from memory

  // A new run finds the file and reads it once.
  QFile f(cache.filePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Bytes that differ from the downloaded logo show that the second cache read this file.
  f.write("kept-logo");
  f.close();
  StoreLogoCache later(prefs, docs.path(), std::make_shared<PlainLogoDownloader>());
  // Building a cache reads nothing; the file is opened at the first load.
  EXPECT_FALSE(later.bytesInMemory());
  EXPECT_EQ(vtest::resultOf([&later] { return later.load(); }), QByteArray("kept-logo"));
  QFile::remove(later.filePath());
  EXPECT_EQ(vtest::resultOf([&later] { return later.load(); }), QByteArray("kept-logo"));
}

TEST_F(StoreLogo, FedFromTheFetchedStoreProfile)
{
  // Two kinds of "no logo" are told apart. A store object whose logo is null or absent gives an
  // empty string, meaning the store has none. An answer without a store object under the user,
  // such as store "7" or a store at the top level, gives nullopt, meaning it says nothing about
  // the logo.
  const struct {
    Json answer;
    std::optional<QString> logo;
  } cases[] = {
      {Json::parse(R"({"user": {"store": {"logo": "https://cdn.example/a.png"}}})"), QString("https://cdn.example/a.png")},
      {Json::parse(R"({"user": {"data": {"store": {"logo": "https://cdn.example/b.png"}}}})"),
       QString("https://cdn.example/b.png")},
      {Json::parse(R"({"user": {"store": {"logo": null}}})"), QString()},
      {Json::parse(R"({"user": {"store": {}}})"), QString()},
      {Json::parse(R"({"user": {"store": "7"}})"), std::nullopt},
      {Json::parse(R"({"user": {"id": 1}})"), std::nullopt},
      {Json::parse(R"({"store": {"logo": "x"}})"), std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StoreLogoProfileListener::storeLogoOf(c.answer), c.logo) << c.answer.dump();

  auto shared =
      std::make_shared<StoreLogoCache>(prefs, docs.path(), std::make_shared<PlainLogoDownloader>());
  StoreLogoProfileListener listener(shared);
  listener.applyProfileAnswer({{"user", {{"store", {{"logo", logoUrl("logo.png").toStdString()}}}}}});
  // The listener returns before the download is done, so the file has to be waited for.
  ASSERT_TRUE(vtest::waitUntil([&] { return QFile::exists(shared->filePath()); }));
  // An answer without a store must leave the logo alone. Handing its nullopt on to
  // applyStoreProfileLogo would delete the file.
  listener.applyProfileAnswer({{"user", {{"id", 1}}}});
  EXPECT_TRUE(QFile::exists(shared->filePath()));
  // Dropping needs no network, so the file and the bytes are gone as soon as the call returns.
  listener.applyProfileAnswer({{"user", {{"store", {{"logo", ""}}}}}});
  EXPECT_FALSE(QFile::exists(shared->filePath()));
  EXPECT_FALSE(shared->bytesInMemory());
}

}  // namespace

}  // namespace vel
