// The receipt logo's pre-cache: downloaded once per address, kept on disk
// and in memory, every error swallowed.
#include <QCoroTask>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "fake_backend.h"
#include "features/printing/services/store_logo_cache.h"
#include "test_support.h"

namespace vel {

namespace {

void precache(std::optional<QString> url) {
  ASSERT_TRUE(vtest::finish(vtest::start([url] { return StoreLogoCache::precacheAsync(url); })));
}

TEST(StoreLogoCache, DownloadsOncePerAddressAndSwallowsErrors) {
  CacheHelper::initInMemoryForTesting();
  QTemporaryDir dir;
  StoreLogoCache::resetForTesting(dir.path());
  vtest::FakeBackend backend;
  ASSERT_TRUE(backend.start());
  backend.reply("GET", "/logo.png", 200, QByteArray("\x89PNG-logo-bytes"), "image/png");
  backend.reply("GET", "/missing.png", 404, QByteArray("no"));
  const QString url = backend.baseUrl() + "/logo.png";

  precache(std::nullopt);
  precache(QString("   "));
  EXPECT_TRUE(backend.requests().isEmpty());

  precache(" " + url + " ");
  EXPECT_EQ(StoreLogoCache::bytes(), QByteArray("\x89PNG-logo-bytes"));
  EXPECT_TRUE(QFile::exists(StoreLogoCache::logoFilePath()));
  EXPECT_EQ(CacheHelper::getDataString(StoreLogoCache::kUrlKey), url);

  precache(url);  // same address, file present: nothing asked
  EXPECT_EQ(backend.requestsTo("/logo.png").size(), 1);
  QFile::remove(StoreLogoCache::logoFilePath());
  precache(url);  // file gone: fetched again
  EXPECT_EQ(backend.requestsTo("/logo.png").size(), 2);

  precache(backend.baseUrl() + "/missing.png");
  EXPECT_EQ(CacheHelper::getDataString(StoreLogoCache::kUrlKey), url);
  EXPECT_EQ(StoreLogoCache::bytes(), QByteArray("\x89PNG-logo-bytes"));
}

}  // namespace

}  // namespace vel
