/*
 * Runs the secret store against real files in a temporary directory. The file tests create a store
 * on a path, load it and write to it, then open a second store on the same path, so what they read
 * back must have come from disk. Permission bits are read straight from the file system, apart
 * from the store's own reports. The in-memory store is checked separately.
 */
#include "core/security/secret_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using vel::SecretStore;

namespace {

// Returns 0 when the file can't be read, so a missing file fails a comparison with 0600. The mask
// drops the file-type bits.
unsigned modeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

class FileSecretStoreTest : public ::testing::Test {
 protected:
  // The "app" folder does not exist in a fresh temporary directory, so the store has to create it.
  QString path() const { return dir.filePath("app/prefs.secrets"); }
  QTemporaryDir dir;
};

TEST_F(FileSecretStoreTest, WritesSurviveAReloadAndTheFileIsTheOwnersOnly) {
  // Even a permissive umask must not widen the file's mode.
  const mode_t old = ::umask(0);
  auto store = SecretStore::createForPlatform(path());
  ASSERT_TRUE(store->load());  // nothing there yet
  EXPECT_TRUE(store->keys().isEmpty());
  // The length is passed because the data starts with a zero byte, where a plain C string would
  // end.
  const QByteArray binary("\x00\x01\xff token \n", 10);
  EXPECT_TRUE(store->write("token", "abc"));
  EXPECT_TRUE(store->write("token", "abc2"));
  EXPECT_TRUE(store->write("other", binary));
  ::umask(old);
  EXPECT_EQ(modeOf(path()), 0600u);
  EXPECT_FALSE(QFile::exists(path() + ".tmp"));

  auto again = SecretStore::createForPlatform(path());
  ASSERT_TRUE(again->load());
  EXPECT_EQ(again->read("token"), QByteArray("abc2"));
  EXPECT_EQ(again->read("other"), binary);
  EXPECT_TRUE(again->remove("token"));
  // Removing a key that isn't there counts as success.
  EXPECT_TRUE(again->remove("never-there"));

  auto third = SecretStore::createForPlatform(path());
  ASSERT_TRUE(third->load());
  EXPECT_FALSE(third->read("token"));
  EXPECT_EQ(third->keys(), QList<QString>{"other"});
}

TEST_F(FileSecretStoreTest, AFileOpenToOthersIsNarrowedWhenLoaded) {
  auto store = SecretStore::createForPlatform(path());
  ASSERT_TRUE(store->load());
  ASSERT_TRUE(store->write("token", "abc"));
  // Must succeed, or the mode would still be 0600 and the check below would prove nothing.
  ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
  auto again = SecretStore::createForPlatform(path());
  ASSERT_TRUE(again->load());
  EXPECT_EQ(modeOf(path()), 0600u);
  EXPECT_EQ(again->read("token"), QByteArray("abc"));
}

TEST_F(FileSecretStoreTest, ADamagedFileFailsToLoad) {
  auto store = SecretStore::createForPlatform(path());
  ASSERT_TRUE(store->load());
  ASSERT_TRUE(store->write("token", "abc"));
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QByteArray whole = f.readAll();
  for (const QByteArray& damaged : {QByteArray("junk"), whole.left(whole.size() - 2), whole + "tail"}) {
    f.resize(0);
    // Shrinking a file does not move the write position, which readAll left at the end. Without
    // the seek, the new bytes would land behind a gap of zeros.
    f.seek(0);
    f.write(damaged);
    // The store opens the path by itself and would not see bytes still in this object's buffer.
    f.flush();
    auto again = SecretStore::createForPlatform(path());
    EXPECT_FALSE(again->load()) << damaged.toHex().toStdString();
    EXPECT_FALSE(again->error().isEmpty());
    EXPECT_FALSE(again->error().contains("abc"));
  }
}

TEST(InMemorySecretStoreTest, KeepsValuesForItsLifetimeOnly) {
  auto store = SecretStore::createInMemory();
  ASSERT_TRUE(store->load());
  EXPECT_TRUE(store->write("token", "t"));
  EXPECT_EQ(store->read("token"), QByteArray("t"));
  EXPECT_TRUE(store->remove("token"));
  EXPECT_FALSE(store->read("token"));
  EXPECT_TRUE(SecretStore::createInMemory()->keys().isEmpty());
}

}  // namespace
