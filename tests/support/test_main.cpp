// One QGuiApplication for every test program: the offscreen platform unless
// the caller chose another, so UI tests and event-loop tests share a main.
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

#include "core/i18n/answer_language.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/locale_rules.h"

namespace {

// The languages the till shows and the back end is asked in live with the
// text tables, for the whole process; every test starts in the till's first
// ones, as it starts from a store of its own.
class FreshLanguages : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override
  {
    vel::I18n::instance().setCurrentLanguage(vel::startLanguage());
    vel::setAnswerLanguage(QStringLiteral("ar"));
  }
};

// A test that crashes once in a thousand runs on a busy machine leaves only
// its "RUN" line in CTest's log; the stack it died on is written beside it,
// and the signal then ends the program as it would have.
void writeStackAndDie(int signal)
{
  static const char heading[] = "\n*** fatal signal; the stack:\n";
  (void)!::write(STDERR_FILENO, heading, sizeof heading - 1);
  void* frames[64];
  ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void writeStackOnCrash()
{
  void* warm[1];
  // Loads the unwinder now: loading it inside the handler needs the heap,
  // which may be what crashed.
  ::backtrace(warm, 1);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, &writeStackAndDie);
}

}  // namespace

int main(int argc, char** argv) {
  writeStackOnCrash();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Background refreshes (branding, update check) started by a test that set
  // no back end of its own go to a closed loopback port, never to a real host.
  if (qEnvironmentVariableIsEmpty("VELMORA_API_BASE_URL")) qputenv("VELMORA_API_BASE_URL", "http://127.0.0.1:9/api");
  // CTest runs every test case as its own process, many at once: each gets a
  // home of its own so that preferences, caches and the data folder (also in
  // QStandardPaths' test mode, which lives under the home) never meet, and
  // nothing is written to the real user's folders. Child programs inherit it.
  QTemporaryDir home(QDir::tempPath() + "/velmora-test-XXXXXX");
  if (home.isValid()) {
    const QByteArray path = QFile::encodeName(home.path());
    qputenv("HOME", path);
    for (const char* dir : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      const QByteArray sub = path + '/' + QByteArray(dir).toLower();
      QDir().mkpath(QFile::decodeName(sub));
      QFile::setPermissions(QFile::decodeName(sub), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      qputenv(dir, sub);
    }
  }
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLanguages);
  return RUN_ALL_TESTS();
}
