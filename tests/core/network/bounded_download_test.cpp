// The plain bounded GET shared by the image cache and the receipt logo:
// what an answer gives, and that a wait always ends.
#include "core/network/bounded_download.h"

#include <QCoroTask>
#include <QtNetwork/QNetworkAccessManager>
#include <gtest/gtest.h>

#include <memory>

#include "core/time/clock.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {

namespace {

class BoundedDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(backend.start()); }
  QString url(const char* path) const { return backend.baseUrl() + path; }
  // Runs one download to its end and returns its answer, with a limit of 8 bytes unless told
  // otherwise. The holder's value is an optional around the download's own optional; value_or
  // folds both kinds of emptiness into one.
  std::optional<QByteArray> get(const QString& address, qint64 maxBytes = 8) {
    auto r = vtest::start([this, address, maxBytes] {
      return boundedDownload(network.get(), address, DownloadBounds{maxBytes, 1000, 5000});
    });
    EXPECT_TRUE(vtest::finish(r));
    return r->value.value_or(std::nullopt);
  }

  vtest::FakeBackend backend;
  // Declared after the back end, so it is destroyed first, while the server it talks to still
  // exists.
  std::unique_ptr<QNetworkAccessManager> network = std::make_unique<QNetworkAccessManager>();
};

TEST_F(BoundedDownloadTest, GivesTheBodyOfAPlain200WithinTheBound) {
  backend.reply("GET", "/eight", 200, QByteArray("12345678"), "image/png");
  backend.reply("GET", "/nine", 200, QByteArray("123456789"), "image/png");
  backend.reply("GET", "/empty", 200, QByteArray(), "image/png");
  backend.reply("GET", "/gone", 404, QByteArray("1"), "image/png");
  EXPECT_EQ(get(url("/eight")), QByteArray("12345678"));
  // One byte over the bound gives nothing at all, not the first eight bytes.
  EXPECT_FALSE(get(url("/nine")));
  // An empty body is what was sent; the caller decides what it means.
  EXPECT_EQ(get(url("/empty")), QByteArray());
  EXPECT_FALSE(get(url("/gone")));
  EXPECT_FALSE(backend.requestsTo("/eight").at(0).hasHeader("Cookie"));
  // Emptied here so that the check after the loop counts only traffic caused by the refused
  // addresses.
  backend.clearRequests();
  for (const char* address : {"file:///etc/hostname", "qrc:/logo.png", "logo.png", "http:///logo.png"})
    EXPECT_FALSE(get(QString::fromLatin1(address))) << address;
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(BoundedDownloadTest, ASilentServerOrAManagerThatGoesEndsTheWait) {
  vtest::FakeResponse silent = vtest::FakeResponse::raw(200, "late");
  silent.delayMs = 600000;
  backend.enqueue("GET", "/silent", silent);
  backend.enqueue("GET", "/silent", silent);
  FakeClock clock;
  auto timed = vtest::start([this] { return boundedDownload(network.get(), url("/silent"), DownloadBounds{8, 0, 5000}); });
  ASSERT_TRUE(backend.waitForRequestsTo("/silent", 1));
  // The wait is bounded at 5000 on the fake clock: 4999 must leave it open and one more ends it.
  clock.advance(4999);
  EXPECT_FALSE(timed->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(timed));
  // A task that ended without a value would read as "x" and fail here, so this passes only for a
  // real empty answer.
  EXPECT_FALSE(timed->value.value_or(QByteArray("x")));

  auto orphaned = vtest::start([this] { return boundedDownload(network.get(), url("/silent"), DownloadBounds{8, 0, 5000}); });
  ASSERT_TRUE(backend.waitForRequestsTo("/silent", 2));
  // The clock stands still from here on, so only the manager's end can finish this wait.
  network.reset();
  ASSERT_TRUE(vtest::finish(orphaned));
  EXPECT_FALSE(orphaned->value.value_or(QByteArray("x")));
}

}  // namespace

}  // namespace vel
