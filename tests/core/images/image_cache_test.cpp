// VelImageCache against the fake back end serving PNG bytes: shared
// downloads, newest-first slots, retry-after windows, size caps, corrupt
// files, prefetch and pruning.
#include <QCoroTask>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "core/images/image_cache.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "image_test_support.h"
#include "test_support.h"

namespace vel {
using vtest::FakeBackend;
using vtest::FakeResponse;

namespace {

// Gives each test its own temporary folder, a running back end and a cache over both. Tests look
// at the cache's counters and files on one side and at the requests the back end received on the
// other, which tells an answer from disk apart from a download.
class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(backend.start());
    cache = std::make_unique<VelImageCache>(dir.path());
  }
  QString url(const QString& path) const { return backend.baseUrl() + path; }
  // The bytes are copied into the handler, so it does not depend on the fixture member when it
  // runs. A delay keeps a download open long enough for a test to look at the cache in the
  // meantime.
  void servePng(const QString& path, int delayMs = 0) {
    const QByteArray png = png_;
    backend.on("GET", path, [png, delayMs](const vtest::FakeRequest&) {
      FakeResponse r = FakeResponse::raw(200, png, "image/png");
      r.delayMs = delayMs;
      return r;
    });
  }
  // Runs one load to its end. The value is an optional inside an optional: the outer one is empty
  // while the task is unfinished, the inner one when there is no image. Both come out as empty
  // here, and an unfinished task is reported separately by the expectation.
  std::optional<QByteArray> fetch(const QString& u) {
    auto r = vtest::start([&] { return cache->bytes(u); });
    EXPECT_TRUE(vtest::finish(r, std::chrono::seconds(10)));
    return r->value.value_or(std::nullopt);
  }
  // retryAfterMs gives a point in time, so the current time is subtracted to get the remaining
  // wait. The result is -1 when no window is open. Under a FakeClock time stands still, which lets
  // tests compare it with the constants exactly.
  qint64 retryWindow(const QString& u) const {
    auto r = cache->retryAfterMs(u);
    return r ? *r - Clock::nowMs() : -1;
  }

  QTemporaryDir dir;
  FakeBackend backend;
  // Declared after the folder and the back end, so it is destroyed before both and never outlives
  // what it works on.
  std::unique_ptr<VelImageCache> cache;
  QByteArray png_ = itest::pngBytes();
};

// The address is trimmed before hashing, so the same address with blanks around it shares one
// file. A SHA-1 written in hex has 40 characters.
TEST(ImageCacheNames, FileNameIsSha1OfUtf8AndContentCheckReadsSignatures) {
  const QString u = QStringLiteral("  https://cdn.example/é.png ");
  const QByteArray expected =
      QCryptographicHash::hash(QStringLiteral("https://cdn.example/é.png").toUtf8(), QCryptographicHash::Sha1).toHex();
  EXPECT_EQ(VelImageCache::fileNameFor(u), QString::fromLatin1(expected));
  EXPECT_EQ(VelImageCache::fileNameFor(u).size(), 40);

  // Adds 12 zero bytes, because shorter content is refused whatever it starts with.
  auto pad = [](QByteArray head) { return head.append(QByteArray(12, '\0')); };
  // The rows with zero bytes inside give their length explicitly; without it the text would end at
  // the first zero. RIFF alone is not enough: the marker after the size field has to be WEBP, so
  // the AVI row is refused.
  struct Case {
    QByteArray bytes;
    bool image;
  } cases[] = {
      {pad(QByteArray("\xFF\xD8", 2)), true},
      {pad(QByteArray("\x89PNG", 4)), true},
      {pad("GIF89a"), true},
      {QByteArray("RIFF\0\0\0\0WEBPxxxx", 16), true},
      {QByteArray("RIFF\0\0\0\0AVI xxxx", 16), false},
      {pad("BM"), true},
      {pad(QByteArray("\0\0\1\0", 4)), true},
      {pad("<html>"), false},
      {QByteArray("\x89PNG", 4), false},  // shorter than 12
      {QByteArray(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(VelImageCache::looksLikeImage(c.bytes), c.image) << c.bytes.toHex().constData();
}

TEST_F(ImageCacheTest, MemoryIsAnLruCappedAt24MiBAndAHugeEntryEvictsItself) {
  const QByteArray tenMiB(10 * 1024 * 1024, 'a');
  cache->remember("a", tenMiB);
  cache->remember("b", tenMiB);
  // Reading counts as use. Without this line "a" would be the oldest entry and would be dropped in
  // place of "b".
  ASSERT_TRUE(cache->memory("a"));  // a becomes the most recent
  cache->remember("c", tenMiB);     // 30 MiB: the oldest (b) goes
  EXPECT_FALSE(cache->memory("b"));
  EXPECT_TRUE(cache->memory("a"));
  EXPECT_EQ(cache->memoryTotal(), 20 * 1024 * 1024);

  // An entry of 30 MiB is over the 24 MiB cap by itself. Dropping the oldest entries until the
  // total fits removes "a", "c" and finally the new entry too, which leaves an empty cache with a
  // total of 0.
  cache->remember("huge", QByteArray(30 * 1024 * 1024, 'h'));
  EXPECT_EQ(cache->memoryCount(), 0);
  EXPECT_EQ(cache->memoryTotal(), 0);
}

TEST_F(ImageCacheTest, BlankAddressYieldsNothingAtOnce) {
  EXPECT_FALSE(fetch("   "));
  EXPECT_EQ(cache->inFlightCount(), 0);
  // Storing in advance follows the same rule as loading: an empty address starts no download.
  cache->store("");
  EXPECT_EQ(cache->inFlightCount(), 0);
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ImageCacheTest, TwoRequestsForOneAddressShareOneDownloadWithoutAppHeaders) {
  // The delay keeps the first download open while the second request arrives.
  servePng("/img/a.png", 150);
  auto first = vtest::start([&] { return cache->bytes(url("/img/a.png")); });
  // The leading blank shows that addresses are trimmed before they are compared, so both calls
  // join one download.
  auto second = vtest::start([&] { return cache->bytes(" " + url("/img/a.png")); });
  EXPECT_EQ(cache->inFlightCount(), 1);
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_TRUE(vtest::finish(second));
  EXPECT_EQ(*first->value, png_);
  EXPECT_EQ(*second->value, png_);
  EXPECT_EQ(backend.requestsTo("/img/a.png").size(), 1);
  EXPECT_EQ(cache->inFlightCount(), 0);
  // Saved in the background, then the next load is answered from disk.
  ASSERT_TRUE(vtest::waitUntil([&] { return cache->isOnDisk(url("/img/a.png")); }));
  EXPECT_TRUE(QFile::exists(cache->filePathFor(url("/img/a.png"))));
  EXPECT_FALSE(QFile::exists(cache->filePathFor(url("/img/a.png")) + ".part"));
  // The back end still counts a single request after this load, which proves that the answer came
  // from the saved file.
  EXPECT_EQ(fetch(url("/img/a.png")), png_);
  EXPECT_EQ(backend.requestsTo("/img/a.png").size(), 1);

  const auto req = backend.requestsTo("/img/a.png").first();
  // Image addresses may lead to other hosts, so the headers that identify the app, its device, its
  // branch or its session must not go along.
  for (const char* h : {"Authorization", "X-Device-Id", "X-Branch-Id", "Cookie"})
    EXPECT_FALSE(req.hasHeader(h)) << h;
  // Downloads do not fill memory; only disk reads do.
  EXPECT_EQ(cache->memoryCount(), 0);
}

TEST_F(ImageCacheTest, RetryAfterWindowsByFailure) {
  // With time standing still, the wait measured after each failure equals its constant to the
  // millisecond, however long the requests really take.
  FakeClock clock;
  backend.reply("GET", "/s404", 404, QByteArray("no"));
  backend.reply("GET", "/s503", 503, QByteArray("busy"));
  backend.reply("GET", "/html", 200, QByteArray("<html><body>hello world</body></html>"), "text/html");
  backend.reply("GET", "/empty", 200, QByteArray(), "image/png");
  // Only the header announces one byte more than the cap; 64 bytes are sent before the connection
  // closes. The long window therefore has to come from the declared size and not from the amount
  // received.
  backend.on("GET", "/declared-big", [](const vtest::FakeRequest&) {
    FakeResponse r = FakeResponse::raw(200, itest::fakePngOfSize(64), "image/png");
    r.withHeader("Content-Length", QByteArray::number(VelImageCache::kMaxDownloadBytes + 1));
    r.closeAfterBytes = 64;
    return r;
  });
  // Started only to obtain an address with a real port and then stopped, so that connecting to it
  // is refused.
  FakeBackend refused;
  ASSERT_TRUE(refused.start());
  const QString refusedUrl = refused.baseUrl() + "/x.png";
  refused.stop();

  struct Case {
    QString url;
    qint64 window;
    bool requested;
  } cases[] = {
      {url("/s404"), VelImageCache::kRetryLongMs, true},
      {url("/s503"), VelImageCache::kRetryServerMs, true},
      {url("/html"), VelImageCache::kRetryLongMs, true},
      {url("/empty"), VelImageCache::kRetryLongMs, true},
      {url("/declared-big"), VelImageCache::kRetryLongMs, true},
      {refusedUrl, VelImageCache::kRetryShortMs, false},
      {"ftp://127.0.0.1/a.png", VelImageCache::kRetryLongMs, false},
      {"not a url at all", VelImageCache::kRetryLongMs, false},
  };
  // Refused connections get the short window, a 503 the server window, and the rest the long one:
  // a 404, content that is empty or no image, a declared size over the cap, and addresses that
  // cannot be fetched over HTTP.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    EXPECT_FALSE(fetch(c.url));
    EXPECT_EQ(retryWindow(c.url), c.window);
  }
  EXPECT_TRUE(backend.requestsTo("/img/never").isEmpty());

  // Inside the window nothing is asked; after it, the address is tried again.
  const int before = backend.requestsTo("/s503").size();
  EXPECT_FALSE(fetch(url("/s503")));
  EXPECT_EQ(backend.requestsTo("/s503").size(), before);
  // One millisecond past the window the address is asked again. That attempt fails too and opens a
  // new window from the new time, which is why the clock has to be advanced a second time before
  // the success below.
  clock.advance(VelImageCache::kRetryServerMs + 1);
  EXPECT_FALSE(fetch(url("/s503")));
  EXPECT_EQ(backend.requestsTo("/s503").size(), before + 1);

  // A success clears the window.
  servePng("/s503");
  clock.advance(VelImageCache::kRetryServerMs + 1);
  EXPECT_EQ(fetch(url("/s503")), png_);
  EXPECT_FALSE(cache->retryAfterMs(url("/s503")));
}

TEST_F(ImageCacheTest, EightMiBIsAcceptedAndOneMoreByteAborts) {
  FakeClock clock;
  // The cap itself is still allowed; only a size above it is refused, and the address then gets
  // the long window.
  const QByteArray exact = itest::fakePngOfSize(VelImageCache::kMaxDownloadBytes);
  backend.reply("GET", "/exact.png", 200, exact, "image/png");
  backend.reply("GET", "/over.png", 200, itest::fakePngOfSize(VelImageCache::kMaxDownloadBytes + 1), "image/png");
  auto got = fetch(url("/exact.png"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size(), VelImageCache::kMaxDownloadBytes);
  EXPECT_FALSE(fetch(url("/over.png")));
  EXPECT_EQ(retryWindow(url("/over.png")), VelImageCache::kRetryLongMs);
}

TEST_F(ImageCacheTest, TheTwentySecondBudgetEndsASlowDownload) {
  FakeClock clock;
  // The delay is real time and merely keeps the answer away. The twenty seconds of the budget pass
  // on the fake clock.
  servePng("/slow.png", 3000);
  auto result = vtest::start([&] { return cache->bytes(url("/slow.png")); });
  // The clock may only move once the request has reached the back end, so that the budget runs out
  // during a download already under way.
  ASSERT_TRUE(backend.waitForRequestsTo("/slow.png", 1));
  clock.advance(VelImageCache::kDownloadBudgetMs - 1);
  // One millisecond before the limit the load is still open; the next step ends it.
  EXPECT_FALSE(result->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(result));
  // The outer value shows that the task finished, the inner one that it finished without an image.
  ASSERT_TRUE(result->value);
  EXPECT_FALSE(*result->value);
  // A timeout is treated like a refused connection, with the short window, and its slot has to be
  // free again afterwards.
  EXPECT_EQ(retryWindow(url("/slow.png")), VelImageCache::kRetryShortMs);
  EXPECT_EQ(cache->activeDownloads(), 0);
}

TEST_F(ImageCacheTest, SixSlotsAndWaitersAreServedNewestFirst) {
  // The delays run from 300 to 1300 ms in steps of 200, so the slots come free one after another
  // and the order in which waiting loads start can be observed.
  for (int i = 0; i < 6; ++i) servePng(QString("/block%1.png").arg(i), 300 + 200 * i);
  for (const char* p : {"/A.png", "/B.png", "/C.png"}) servePng(p);
  std::vector<vtest::StartedPtr<std::optional<QByteArray>>> tasks;
  for (int i = 0; i < 6; ++i) tasks.push_back(vtest::start([&] { return cache->bytes(url(QString("/block%1.png").arg(i))); }));
  for (const char* p : {"/A.png", "/B.png", "/C.png"}) tasks.push_back(vtest::start([&] { return cache->bytes(url(p)); }));
  EXPECT_EQ(cache->activeDownloads(), 6);
  // The six slow loads fill all slots, so A, B and C have to queue in that order.
  EXPECT_EQ(cache->waitingDownloads(), 3);
  for (const auto& t : tasks) ASSERT_TRUE(vtest::finish(t, std::chrono::seconds(10)));
  QStringList order;
  for (const auto& r : backend.requests())
    if (!r.path.startsWith("/block")) order << r.path;
  // The first free slot goes to C, which asked last, then B and finally A follow.
  EXPECT_EQ(order, (QStringList{"/C.png", "/B.png", "/A.png"}));
  EXPECT_EQ(cache->activeDownloads(), 0);
}

TEST_F(ImageCacheTest, ACorruptFileIsDeletedAndFetchedAgain) {
  servePng("/c.png");
  const QString u = url("/c.png");
  // The broken file is put directly where the cache would keep this address, as if an earlier save
  // had gone wrong.
  QFile f(cache->filePathFor(u));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<html>not an image at all</html>");
  f.close();

  auto fromDisk = vtest::start([&] { return cache->disk(u); });
  ASSERT_TRUE(vtest::finish(fromDisk));
  // The read has to finish normally with no image; a damaged file is not an error for the caller.
  ASSERT_TRUE(fromDisk->value);
  EXPECT_FALSE(*fromDisk->value);
  // The deletion is waited for, since it need not be complete when the read returns. The download
  // below then starts without the file.
  ASSERT_TRUE(vtest::waitUntil([&] { return !QFile::exists(cache->filePathFor(u)); }));

  EXPECT_EQ(fetch(u), png_);
  EXPECT_EQ(backend.requestsTo("/c.png").size(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return cache->isOnDisk(u); }));
}

TEST_F(ImageCacheTest, ForgetDropsMemoryDiskAndFileSoStoreDownloadsAgain) {
  servePng("/f.png");
  const QString u = url("/f.png");
  EXPECT_EQ(fetch(u), png_);
  ASSERT_TRUE(vtest::waitUntil([&] { return cache->isOnDisk(u); }));
  // A download leaves memory empty, so this read from disk is needed to have something in memory
  // for forget to drop.
  ASSERT_TRUE(vtest::finish(vtest::start([&] { return cache->disk(u); })));
  EXPECT_TRUE(cache->memory(u));

  bool forgotten = false;
  // Connected before the call, so the signal cannot be missed.
  QObject::connect(cache.get(), &VelImageCache::forgotten, [&] { forgotten = true; });
  cache->forget(u);
  // Memory and the record of what is on disk are cleared by the time forget returns. The file
  // itself may go later, which the signal announces.
  EXPECT_FALSE(cache->memory(u));
  EXPECT_FALSE(cache->isOnDisk(u));
  ASSERT_TRUE(vtest::waitUntil([&] { return forgotten; }));
  EXPECT_FALSE(QFile::exists(cache->filePathFor(u)));

  cache->store(u);
  // The count includes the first download, so a second request proves that store did not take the
  // address for already saved.
  ASSERT_TRUE(backend.waitForRequestsTo("/f.png", 2));
  ASSERT_TRUE(vtest::waitUntil([&] { return cache->isOnDisk(u); }));
}

TEST_F(ImageCacheTest, PrefetchQueuesTheCleanListOnceAndDrainsAfterThePause) {
  FakeClock clock;
  servePng("/p.png");
  const QString u = url("/p.png");
  // The null text, the empty text and the word "null" in blanks are all dropped, and the last
  // entry loses its trailing blank. Four entries leave one address in the queue.
  const QStringList list{QString(), "", "  null  ", u + " "};
  cache->prefetchWhenIdle(list);
  EXPECT_EQ(cache->prefetchQueue(), QStringList{u});
  // Draining begins with the call itself, although the first download waits for the pause to pass.
  EXPECT_TRUE(cache->isDraining());
  clock.advance(VelImageCache::kPrefetchPauseMs - 1);
  EXPECT_TRUE(backend.requestsTo("/p.png").isEmpty());
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return !cache->isDraining(); }));
  EXPECT_EQ(backend.requestsTo("/p.png").size(), 1);

  // The same list again is ignored by its hash.
  cache->prefetchWhenIdle(list);
  EXPECT_FALSE(cache->isDraining());
  EXPECT_EQ(cache->prefetchQueueLength(), 0);
}

TEST(ImageCachePrune, TrimsOldestFirstToTargetAndLeavesExactTriggerAlone) {
  QTemporaryDir dir;
  const qint64 mib = 1024 * 1024;
  const QDateTime base = QDateTime::currentDateTime().addDays(-30);
  // A higher rank means a newer file, one minute per rank, all starting thirty days back.
  auto makeFile = [&](const QString& name, qint64 size, int ageRank) {
    QFile f(QDir(dir.path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));  // sparse: costs no disk
    f.close();
    // Opened again because a file's time can only be set while it is open, and the size change has
    // to be finished first, as it would renew the modification time.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(base.addSecs(ageRank * 60), QFileDevice::FileModificationTime));
    f.close();
  };
  // Exactly 256 MiB: left alone.
  for (int i = 0; i < 16; ++i) makeFile(QString("f%1").arg(i, 2, 10, QChar('0')), 16 * mib, i);
  // Sixteen files of 16 MiB make exactly 256 MiB. Pruning starts only above that, so nothing may
  // be deleted.
  auto stats = VelImageCache::pruneFolder(dir.path());
  EXPECT_EQ(stats.totalBefore, 256 * mib);
  EXPECT_EQ(stats.deletedFiles, 0);

  // 300 MiB (and a left-over .part): down to at most 192 MiB, oldest first.
  makeFile("f16", 16 * mib, 16);
  makeFile("f17", 16 * mib, 17);
  makeFile("f18", 12 * mib, 18);
  // The newest file of all is still deleted, because a .part file goes whatever its age. Its 1 MiB
  // is not part of the 300 MiB total.
  makeFile("half.part", 1 * mib, 99);
  stats = VelImageCache::pruneFolder(dir.path());
  EXPECT_EQ(stats.totalBefore, 300 * mib);
  EXPECT_EQ(stats.deletedPartFiles, 1);
  EXPECT_LE(stats.totalAfter, 192 * mib);
  // Six deletions would leave 204 MiB, still above the target, so a seventh is needed. That makes
  // f07 the oldest file to survive.
  EXPECT_EQ(stats.deletedFiles, 7);  // 300 - 7 x 16 = 188
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QString("f%1").arg(i, 2, 10, QChar('0')))));
  EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("f07")));
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("half.part")));
}

TEST(ImageCachePrune, RunsInTheBackground45SecondsAfterTheFolderOpened) {
  FakeClock clock;
  QTemporaryDir dir;
  VelImageCache cache(dir.path());
  // Asked for first, so that the folder exists and its delay is running before the left-over file
  // is placed in it.
  auto folder = cache.folderPath();
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->endsWith("/vel_img"));
  QFile part(QDir(*folder).filePath("x.part"));
  ASSERT_TRUE(part.open(QIODevice::WriteOnly));
  part.close();
  bool pruned = false;
  QObject::connect(&cache, &VelImageCache::pruned, [&] { pruned = true; });
  // One millisecond before the delay ends nothing may have been touched.
  clock.advance(VelImageCache::kPruneDelayMs - 1);
  EXPECT_TRUE(part.exists());
  clock.advance(1);
  // Moving the clock only sets the pruning off. The work itself runs in the background, so the
  // signal is awaited before the file is looked for.
  ASSERT_TRUE(vtest::waitUntil([&] { return pruned; }));
  EXPECT_FALSE(part.exists());
}

TEST_F(ImageCacheTest, WithoutAFolderTheCacheWorksFromTheNetworkOnly) {
  // An ordinary file takes the place of the parent folder, so the cache cannot create its own
  // folder beneath it.
  QFile blocker(dir.filePath("not-a-dir"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A second cache beside the fixture's own, which keeps its working folder and takes no part in
  // this test.
  VelImageCache networkOnly(blocker.fileName());
  servePng("/n.png");
  auto got = vtest::start([&] { return networkOnly.bytes(url("/n.png")); });
  ASSERT_TRUE(vtest::finish(got));
  EXPECT_EQ(*got->value, png_);
  // The load still succeeds: a missing folder costs only the saving, and nothing is ever reported
  // as being on disk.
  EXPECT_FALSE(networkOnly.folderPath());
  EXPECT_FALSE(networkOnly.isOnDisk(url("/n.png")));
}

}  // namespace

}  // namespace vel
