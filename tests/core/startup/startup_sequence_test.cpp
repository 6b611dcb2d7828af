/*
 * Drives StartupSequence with hand-made steps, then the till's real step list through vel::main,
 * and compares the recorded trace, status and phase with what each step mode promises. Gates hold
 * a step half-way until the test releases them, while instant and throwing steps supply the other
 * outcomes. Results that arrive through the event loop are waited for with vtest::waitUntil before
 * they are compared. The application window and the cubit observer are process-wide, so the full
 * start-up fixture resets both around its tests. The last tests cover the print switch's argument
 * parsing and the shader warm-up.
 */
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuick/QQuickWindow>
#include <stdexcept>

#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/observability/error_reporter.h"
#include "core/perf/pos_shader_warm_up.h"
#include "core/routes/app_router.h"
#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "core/startup/my_state_observer.h"
#include "core/startup/root_view.h"
#include "core/time/clock.h"
#include "di/service_locator.h"
#include "features/printing/services/print_test_hook.h"
#include "test_platform.h"
#include "test_support.h"
#include "core/ui/app_window.h"

namespace vel {
using Mode = StartupStep::Mode;

namespace {

// A step that completes only when its gate opens.
struct Gate {
  std::unique_ptr<AsyncNotifier> notifier = std::make_unique<AsyncNotifier>();
  bool open = false;
  void release() {
    // Set before the signal goes out, so a wait that begins after the release sees the open gate
    // and does not wait for a signal already sent.
    open = true;
    emit notifier->fired();
  }
};

// Takes the gate by value: the coroutine frame then holds a share of it, and the notifier stays
// alive while the wait is suspended.
QCoro::Task<void> waitFor(std::shared_ptr<Gate> gate) {
  // A signal is not remembered, so waiting on a gate that is already open would never end.
  if (!gate->open) co_await qCoro(gate->notifier.get(), &AsyncNotifier::fired);
}

StartupStep gated(const char* name, Mode mode, std::shared_ptr<Gate> gate) {
  // The lambda is no coroutine itself; it passes its share of the gate on to waitFor, so the
  // suspended wait does not depend on the lambda's captures.
  return {name, mode, [gate] { return waitFor(gate); }};
}
StartupStep instant(const char* name, Mode mode = Mode::Awaited) {
  return {name, mode, []() -> QCoro::Task<void> { co_return; }};
}
StartupStep throwing(const char* name, Mode mode = Mode::Awaited) {
  return {name, mode, []() -> QCoro::Task<void> {
            throw std::runtime_error("disk full");
            // Never reached, but it makes the lambda a coroutine. The exception is then stored in
            // the task and surfaces where the task is awaited, instead of leaving the call itself.
            co_return;
          }};
}

// Each test gets a fresh fixture and so a reporter of its own, which is why the tests can expect
// exact counts such as 1.
class StartupTest : public ::testing::Test {
 protected:
  // What the steps report reaches this test's own reporter.
  ErrorReporter reporter;
};

}  // namespace

TEST_F(StartupTest, AwaitedStepsRunOneAfterTheOther) {
  auto a = std::make_shared<Gate>();
  StartupSequence seq({gated("a", Mode::Awaited, a), instant("b")});
  // The returned task is dropped on purpose: a QCoro task starts running at the call, so step a
  // has already started when the next line reads the trace.
  seq.run();
  // b completes instantly, so its absence here shows that it waits for a and is not merely slow.
  EXPECT_EQ(seq.trace(), (QStringList{"start a"}));
  EXPECT_EQ(seq.status(), StartupSequence::Status::Running);
  a->release();
  ASSERT_TRUE(vtest::waitUntil([&] { return seq.status() == StartupSequence::Status::Done; }));
  EXPECT_EQ(seq.trace(), (QStringList{"start a", "done a", "start b", "done b"}));
}

TEST_F(StartupTest, TogetherStepsStartAtOnceAndTheGroupWaitsForAll) {
  auto x = std::make_shared<Gate>();
  auto y = std::make_shared<Gate>();
  StartupSequence seq({instant("first"), gated("x", Mode::Together, x), gated("y", Mode::Together, y),
                       instant("z", Mode::Together), instant("after")});
  seq.run();
  // z has finished by now but has no done entry, because the group is still held by x and y. The
  // start entries follow list order.
  EXPECT_EQ(seq.trace(), (QStringList{"start first", "done first", "start x", "start y", "start z"}));
  y->release();
  // Gives the sequence a chance to go on wrongly after y alone; without it the next check would
  // hold simply because nothing had run yet.
  QCoreApplication::processEvents();
  EXPECT_FALSE(seq.trace().contains("start after"));
  x->release();
  ASSERT_TRUE(vtest::waitUntil([&] { return seq.status() == StartupSequence::Status::Done; }));
  const QStringList t = seq.trace();
  // The order of the done entries within the group is left open; what counts is that each comes
  // before the next step starts.
  EXPECT_LT(t.indexOf("done x"), t.indexOf("start after"));
  EXPECT_LT(t.indexOf("done y"), t.indexOf("start after"));
  EXPECT_LT(t.indexOf("done z"), t.indexOf("start after"));
}

TEST_F(StartupTest, BackgroundStepsAreNotWaitedForAndTheirErrorsAreReported) {
  auto never = std::make_shared<Gate>();
  StartupSequence seq({gated("slowNetwork", Mode::Background, never), throwing("branding", Mode::Background),
                       instant("mount")});
  auto run = vtest::start([&] { return seq.run(); });
  // The run has to finish while the slowNetwork gate is still closed, which proves that nobody
  // waits for it.
  ASSERT_TRUE(vtest::finish(run));
  EXPECT_EQ(run->value, true);
  // A background step leaves a single spawn entry: neither the failure of branding nor a later
  // completion shows in the trace. The failure reaches the reporter instead, and the run still
  // returns true.
  EXPECT_EQ(seq.trace(), (QStringList{"spawn slowNetwork", "spawn branding", "start mount", "done mount"}));
  EXPECT_EQ(reporter.capturedCount(), 1);
  EXPECT_TRUE(reporter.lastMessage().contains("branding"));
  // Opens the gate at the end so the wait still parked on it can resume.
  never->release();
}

TEST_F(StartupTest, AFailedStepStopsTheSequenceAndRetryGoesOnFromIt) {
  int sanitiseRuns = 0;
  int earlierRuns = 0;
  // The zoom step captures this by reference, so changing it later alters the outcome of the same
  // step on the retry.
  bool failNext = true;
  StartupSequence seq({
      {"earlier", Mode::Awaited, [&]() -> QCoro::Task<void> { ++earlierRuns; co_return; }},
      instant("cache", Mode::Together),
      {"zoom", Mode::Together, [&]() -> QCoro::Task<void> {
         if (failNext) throw std::runtime_error("zoom unreadable");
         co_return;
       }},
      {"sanitise", Mode::Awaited, [&]() -> QCoro::Task<void> { ++sanitiseRuns; co_return; }},
      instant("mount"),
  });
  auto run = vtest::start([&] { return seq.run(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return seq.status() == StartupSequence::Status::Failed; }));
  ASSERT_TRUE(vtest::finish(run));
  EXPECT_EQ(run->value, false);
  EXPECT_EQ(seq.failedStep(), "zoom");
  EXPECT_EQ(seq.failureReason(), "zoom unreadable");
  EXPECT_EQ(sanitiseRuns, 0);
  EXPECT_FALSE(seq.trace().contains("start mount"));
  // Skips the two entries of earlier. The failure of zoom does not hide that cache, started in the
  // same group, completed.
  EXPECT_EQ(seq.trace().mid(2), (QStringList{"start cache", "start zoom", "done cache", "fail zoom"}));
  EXPECT_EQ(reporter.capturedCount(), 1);

  failNext = false;
  seq.retry();
  ASSERT_TRUE(vtest::waitUntil([&] { return seq.status() == StartupSequence::Status::Done; }));
  EXPECT_EQ(earlierRuns, 1);  // done steps stay done
  EXPECT_EQ(sanitiseRuns, 1);
  EXPECT_TRUE(seq.failedStep().isEmpty());
  // The first run left six entries, so index 6 is where the retry begins. It restarts the whole
  // group: cache runs again although it was done, while earlier, outside the group, does not. A
  // step in a group must therefore bear being run twice.
  EXPECT_EQ(seq.trace().mid(6, 2), (QStringList{"start cache", "start zoom"}));
  EXPECT_EQ(seq.trace().last(), "done mount");
}

TEST_F(StartupTest, TheTillsStepsAreInTheirFixedOrder) {
  // The steps are just listed here, not run, so the root needs no window or prepared preference
  // store.
  CompositionRoot root{nullptr, vtest::testPlatform()};
  QStringList names;
  QList<Mode> modes;
  for (const auto& s : defaultStartupSteps(root)) {
    names.append(s.name);
    modes.append(s.mode);
  }
  EXPECT_EQ(names, (QStringList{"initUiBinding", "preferLandscape", "scheduleShaderWarmUp", "installStateObserver",
                                "localization", "seedDefaultLocale", "dateFormatting", "cacheHelper", "posZoom",
                                "sanitizeLocales", "writeLang", "httpHelper", "platformBranding",
                                "configureAppRouter", "pushMessaging", "locatorSetup", "soundService",
                                "scaleService", "codePushUpdater", "mountUi"}));
  // Matched to the names by position. The five steps from localization to posZoom form one group,
  // so sanitizeLocales starts after the preference store and the seeded locale are ready. Moving a
  // step means changing both lists.
  const QList<Mode> expected = {Mode::Awaited,    Mode::Awaited,    Mode::Awaited,    Mode::Awaited,
                                Mode::Together,   Mode::Together,   Mode::Together,   Mode::Together,
                                Mode::Together,   Mode::Awaited,    Mode::Awaited,    Mode::Background,
                                Mode::Background, Mode::Awaited,    Mode::Background, Mode::Awaited,
                                Mode::Awaited,    Mode::Background, Mode::Background, Mode::Awaited};
  EXPECT_EQ(modes, expected);
}

// The till's own sequence on a fresh preference store.
class FullStartupTest : public ::testing::Test {
 protected:
  CompositionRoot root{nullptr, vtest::testPlatform()};
  void SetUp() override {
    // Has to come before the removal below: test mode redirects the standard paths, and without it
    // the user's real application data would be deleted.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    setAppWindow(nullptr);
  }
  void TearDown() override {
    setAppWindow(nullptr);
    // The start-up installs the root's own observer in this process-wide slot. It is cleared here
    // because the root is destroyed after TearDown and would leave a dangling pointer behind.
    CubitBase::setObserver(nullptr);
  }
};

TEST_F(FullStartupTest, AFirstStartSeedsArabicAndMountsTheUi) {
  // The result of main is not kept; the test follows the phase of the app root instead.
  vtest::start([this] { return vel::main(root, {}); });
  ASSERT_TRUE(vtest::waitUntil([this] { return root.core().providers().appRoot().phase() == AppRoot::Phase::Mounted; }));
  EXPECT_EQ(root.core().prefs().getDataString("locale"), QString("ar"));
  EXPECT_EQ(root.core().prefs().getDataString("lang"), QString("ar"));
  // Compares addresses: the observer has to be the one this root owns, not just some observer.
  EXPECT_EQ(CubitBase::observer(), &root.core().stateObserver());
  EXPECT_EQ(root.core().router().location(), "/splash");
  EXPECT_EQ(root.core().providers().locator().registrationOrder().size(), 22);
  ASSERT_FALSE(root.startupSequence().trace().isEmpty()) << "the start-up ran the root's own sequence";
  EXPECT_EQ(root.startupSequence().trace().last(), "done mountUi");
}

TEST_F(FullStartupTest, AStoredLocaleKeepsItsLanguageForLang) {
  // Written before the start, into the file the start opens: by a store of
  // its own on that file, gone (its writes on disk) before the start.
  {
    CacheHelper earlier;
    ASSERT_TRUE(earlier.init().result());
    earlier.putString("locale", "en_US").waitForFinished();
    // Disagrees with the stored locale on purpose. Finding "en" after the start shows that lang is
    // derived from en_US and that the old value is overwritten.
    earlier.putString("lang", "fr").waitForFinished();
  }
  vtest::start([this] { return vel::main(root, {}); });
  ASSERT_TRUE(vtest::waitUntil([this] { return root.core().providers().appRoot().phase() == AppRoot::Phase::Mounted; }));
  EXPECT_EQ(root.core().prefs().getDataString("locale"), QString("en_US"));
  EXPECT_EQ(root.core().prefs().getDataString("lang"), QString("en"));
}

TEST_F(FullStartupTest, AFailingAwaitedStepShowsTheFailureAndRetryMounts) {
  bool soundBroken = true;
  // Works on a copy of the real list and swaps what one step does; its name, mode and place stay,
  // so the steps around it run as they do in the till.
  auto steps = defaultStartupSteps(root);
  for (auto& s : steps) {
    if (s.name == "soundService")
      s.run = [&]() -> QCoro::Task<void> {
        if (soundBroken) throw std::runtime_error("no audio device");
        co_return;
      };
  }
  vtest::start([this, steps] { return vel::main(root, {}, steps); });
  ASSERT_TRUE(vtest::waitUntil([this] { return root.core().providers().appRoot().phase() == AppRoot::Phase::Failed; }));
  EXPECT_EQ(root.core().providers().appRoot().failedStep(), "soundService");
  EXPECT_EQ(root.core().providers().appRoot().failureReason(), "no audio device");
  // A lower bound, since the real background steps run as well and may report errors of their own.
  EXPECT_GE(root.core().errorReporter().capturedCount(), 1);
  // scaleService comes right after soundService. Being a background step does not let it start
  // past a failed awaited one.
  EXPECT_FALSE(root.startupSequence().trace().contains("spawn scaleService"));

  soundBroken = false;
  // Goes through the app root, the way the failure screen would, rather than calling the sequence
  // directly.
  root.core().providers().appRoot().retryStartup();
  ASSERT_TRUE(vtest::waitUntil([this] { return root.core().providers().appRoot().phase() == AppRoot::Phase::Mounted; }));
}

// Each root runs its own steps in a sequence of its own: a second root's
// start-up runs the steps given to it and leaves the first root's sequence
// as it was.
TEST(StartupSteps, EachRootRunsItsOwnStepsInASequenceOfItsOwn) {
  QStringList ran;
  const auto mark = [&ran](const char* name) {
    // The name is captured by value because the step runs long after mark has returned; the list
    // is captured by reference because it outlives the steps.
    return StartupStep{QString::fromLatin1(name), Mode::Awaited, [&ran, name]() -> QCoro::Task<void> {
                         ran << QString::fromLatin1(name);
                         co_return;
                       }};
  };
  CompositionRoot first{nullptr, vtest::testPlatform()};
  CompositionRoot second{nullptr, vtest::testPlatform()};
  const QList<StartupStep> firstSteps{mark("first")};
  const QList<StartupStep> secondSteps{mark("second")};
  vtest::start([&first, firstSteps] { return vel::main(first, {}, firstSteps); });
  // The second root starts after the first is done, which fixes the order of the shared list
  // checked below.
  ASSERT_TRUE(vtest::waitUntil([&] { return first.startupSequence().status() == StartupSequence::Status::Done; }));
  vtest::start([&second, secondSteps] { return vel::main(second, {}, secondSteps); });
  ASSERT_TRUE(vtest::waitUntil([&] { return second.startupSequence().status() == StartupSequence::Status::Done; }));
  EXPECT_EQ(ran, (QStringList{"first", "second"}));
  EXPECT_EQ(first.startupSequence().trace(), (QStringList{"start first", "done first"}));
  EXPECT_EQ(second.startupSequence().trace(), (QStringList{"start second", "done second"}));
}

TEST(PrintTestHook, RecognisesTheFlagAndItsValue) {
  struct Case {
    QStringList args;
    bool requested;
    std::optional<QString> printer;
  };
  // The flag has to match whole: one dash, or an extra letter at the end, is no request. A value
  // is trimmed, so " Kitchen 1 " gives "Kitchen 1", and an empty one still requests the print but
  // names no printer. When the flag is repeated the first one counts.
  const Case cases[] = {
      {{}, false, std::nullopt},
      {{"--other", ""}, false, std::nullopt},
      {{"--print-test-receipt"}, true, std::nullopt},
      {{"x", "--print-test-receipt= Kitchen 1 "}, true, QString("Kitchen 1")},
      {{"--print-test-receipt="}, true, std::nullopt},
      {{"--print-test-receipts"}, false, std::nullopt},
      {{"-print-test-receipt"}, false, std::nullopt},
      {{"--print-test-receiptx"}, false, std::nullopt},
      {{"--print-test-receipt=127.0.0.1:9100", "--print-test-receipt=Bar"}, true, QString("127.0.0.1:9100")},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a printer found by one case cannot pass for the result of the next.
    std::optional<QString> printer;
    EXPECT_EQ(PrintTestHook::isRequested(c.args, &printer), c.requested) << c.args.join(' ').toStdString();
    EXPECT_EQ(printer, c.printer) << c.args.join(' ').toStdString();
  }
}

// With the switch the process ends inside main (tests/features/printing/tools
// run the program for that); without it the hook writes nothing and the
// start-up runs.
TEST(PrintTestHook, WithoutTheSwitchTheStartUpRuns) {
  QTemporaryDir appData;
  ASSERT_TRUE(appData.isValid());
  // Points the process at an empty directory of this test's own, so files from earlier runs are
  // not found there.
  qputenv("APPDATA", appData.path().toUtf8());
  bool ranSteps = false;
  CompositionRoot root{nullptr, vtest::testPlatform()};
  const QList<StartupStep> steps{{"mark", Mode::Awaited, [&]() -> QCoro::Task<void> { ranSteps = true; co_return; }}};
  // The second argument shares the whole switch as its prefix, so a plain prefix test would take
  // it for the switch and end the process here.
  const QStringList otherArgs{QString::fromUtf8("--verbose"), QString::fromUtf8("--print-test-receiptx")};
  vtest::start([&root, otherArgs, steps] { return vel::main(root, otherArgs, steps); });
  ASSERT_TRUE(vtest::waitUntil([&] { return ranSteps; }));
  EXPECT_FALSE(QFile::exists(PrintTestHook::logFilePath()));
  qunsetenv("APPDATA");
}

TEST(ShaderWarmUp, DrawsItsSceneOffScreen) {
  QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
  PosShaderWarmUp::warmUpOnCanvas(canvas);
  EXPECT_NE(canvas.pixelColor(50, 50).alpha(), 0);
  // The centre differs from a point near the bottom left corner, so filling the canvas with one
  // colour would not pass.
  EXPECT_NE(canvas.pixelColor(50, 50), canvas.pixelColor(2, 98));
  PosShaderWarmUp warmUp;
  // Without a window there is no frame to wait for, and the warm-up must neither crash nor count
  // as run.
  warmUp.scheduleAfterFirstFrame(nullptr);
  EXPECT_FALSE(warmUp.hasRun());
}

// The warm-up waits on its window for the frame: it runs after it, and one
// that goes first takes its wait off the window, so no frame reaches it.
TEST(ShaderWarmUp, RunsAfterTheFrameAndLeavesNothingWaitingWhenItGoesFirst) {
  QQuickWindow window;
  window.resize(40, 40);
  // The pending wait is a direct child object of the window, so counting the children shows
  // whether one is left.
  const auto waiting = [&window] { return window.findChildren<QObject*>(Qt::FindDirectChildrenOnly).size(); };
  // The window may have children of its own, so the checks compare with this count and not with
  // zero.
  const auto before = waiting();
  auto early = std::make_unique<PosShaderWarmUp>();
  early->scheduleAfterFirstFrame(&window);
  EXPECT_EQ(waiting(), before + 1);
  early.reset();
  // No events are processed in between: the wait has to be gone as soon as the warm-up is
  // destroyed.
  EXPECT_EQ(waiting(), before);

  // Declared after the window and so destroyed before it, while the window it waits on still
  // exists.
  PosShaderWarmUp warmUp;
  warmUp.scheduleAfterFirstFrame(&window);
  window.show();
  // A window that is not exposed renders no frames, and the wait below would then run out for the
  // wrong reason.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(vtest::waitUntil([&] { return warmUp.hasRun(); }));
}

}  // namespace vel
