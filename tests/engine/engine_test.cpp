// The engine host started in-process on the real app library: the app is
// loaded by path, gets its arguments and draws its first screen; method
// channels reach the plugins registered on the engine.
#include "core/platform/engine_context.h"
#include "core/platform/method_channel.h"
#include "test_support.h"
#include "velmora_engine.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QByteArray appLibrary() { return QDir(vtest::binDir()).filePath("data/libapp.so").toUtf8(); }

// Owns the bytes behind the raw pointers that go into the C properties. start() takes its
// EngineStart by value and drops it on return while the engine lives on, so what a test reads
// later, such as vel::entryArguments(), must not depend on these buffers.
struct EngineStart {
  QByteArray library = appLibrary();
  QByteArray entryPoint;
  std::vector<QByteArray> args;

  VelEngine* create() {
    // The pointer array has no closing null; entry_argc is its only bound. With no arguments it is
    // empty and the count is 0.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.constData());
    VelEngineProperties p{};
    p.assets_path = "data/assets";
    p.icu_data_path = "data/icudtl.dat";
    p.app_library_path = library.constData();
    // An empty entryPoint is handed over as null, which asks for the default routine; a name that
    // the library lacks makes creation fail.
    p.entry_point = entryPoint.isEmpty() ? nullptr : entryPoint.constData();
    p.entry_argc = static_cast<int>(argv.size());
    p.entry_argv = argv.data();
    return VelEngineCreate(&p);
  }
};

// The frame callback takes a plain C function, so the counter travels as a void pointer. It must
// point at an int that is still alive when the event loop runs the callback.
void countCall(void* counter) { ++*static_cast<int*>(counter); }

QQuickView* viewOf(VelViewController* c) {
  // The handle is turned back into QWindow first and only then cast down. A void pointer may be
  // cast only to the type it came from, and the QWindow base need not share an address with the
  // whole QQuickView.
  return static_cast<QQuickView*>(static_cast<QWindow*>(VelViewGetNativeWindow(VelViewControllerGetView(c))));
}

class EngineHost : public ::testing::Test {
 protected:
  // Destroys whatever controller a test has left. A test that destroys it earlier must also set
  // the field to null, or it would be destroyed twice.
  void TearDown() override {
    if (controller) VelViewControllerDestroy(controller);
  }
  // Creates the engine and hands it to a new view controller; later the tests destroy only the
  // controller, and the engine goes with it. When the engine cannot be created the result is null
  // and the field stays as it was.
  VelViewController* start(EngineStart s = {}, int w = 640, int h = 360) {
    VelEngine* engine = s.create();
    if (!engine) return nullptr;
    controller = VelViewControllerCreate(w, h, engine);
    return controller;
  }
  VelViewController* controller = nullptr;
};

TEST_F(EngineHost, DrawsTheFirstScreenOffScreenBeforeTheWindowIsShown) {
  ASSERT_NE(start(), nullptr);
  VelEngine* engine = VelViewControllerGetEngine(controller);
  ASSERT_NE(engine, nullptr);
  QQuickView* view = viewOf(controller);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->size(), QSize(640, 360));
  ASSERT_NE(view->rootObject(), nullptr);
  EXPECT_EQ(view->rootObject()->objectName(), "appRoot");

  int frames = 0;
  // Registered before the redraw, so that the forced frame is the one it reports.
  VelEngineSetNextFrameCallback(engine, &countCall, &frames);
  VelViewControllerForceRedraw(controller);
  EXPECT_EQ(frames, 0) << "the callback runs from the event loop, not inside the redraw call";
  ASSERT_TRUE(vtest::waitUntil([&] { return frames == 1; }));
  EXPECT_FALSE(view->isVisible()) << "showing is the host's decision";

  const QImage image = view->grabWindow();
  ASSERT_FALSE(image.isNull());
  // One pixel near the corner serves as the reference for the splash check below, so it has to be
  // plain background at this moment.
  const QRgb background = image.pixel(2, 2);
  EXPECT_EQ(QColor(background), QColor("#0B2265"));
  // The root shows the splash's background until the start-up has mounted
  // the splash page, which then draws its brand and caption.
  int differing = 0;
  EXPECT_TRUE(vtest::waitUntil([&] {
    // The view is still hidden and gets no frames of its own, so each poll forces one before
    // grabbing the picture.
    VelViewControllerForceRedraw(controller);
    const QImage later = view->grabWindow();
    // Reset on each poll, so the count describes one picture and not the sum of several. Every
    // second pixel is sampled both ways: at 640 by 360 that is 320 x 180 = 57600 samples, of which
    // more than 50 must differ.
    differing = 0;
    for (int y = 0; y < later.height(); y += 2)
      for (int x = 0; x < later.width(); x += 2)
        if (later.pixel(x, y) != background) ++differing;
    return differing > 50;
  })) << "the splash is drawn";

  // Once shown the window draws on its own; the callback does not run again.
  int swapped = 0;
  // With a threaded render loop frameSwapped comes from the render thread. The queued connection
  // runs the lambda on the view's own thread, where the test reads the counter, so the two do not
  // race.
  QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] { ++swapped; }, Qt::QueuedConnection);
  view->show();
  // Asks for a frame after the connection is in place, so there is a swap to count.
  view->update();
  ASSERT_TRUE(vtest::waitUntil([&] { return swapped >= 1; }));
  EXPECT_EQ(frames, 1);
}

TEST_F(EngineHost, NextFrameCallbackOfAShownViewRunsOnceAfterTheNextFrame) {
  ASSERT_NE(start(), nullptr);
  VelEngine* engine = VelViewControllerGetEngine(controller);
  QQuickView* view = viewOf(controller);
  view->show();
  // Qt renders a window only while it is exposed, and show() returns before that is settled.
  ASSERT_TRUE(vtest::waitUntil([&] { return view->isExposed(); }));

  int frames = 0;
  VelEngineSetNextFrameCallback(engine, &countCall, &frames);
  VelViewControllerForceRedraw(controller);
  ASSERT_TRUE(vtest::waitUntil([&] { return frames == 1; }));

  int swapped = 0;
  QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] { ++swapped; }, Qt::QueuedConnection);
  view->update();
  ASSERT_TRUE(vtest::waitUntil([&] { return swapped >= 1; }));
  // Asked for only after the first swap has been seen: two updates requested in a row may be
  // merged into one frame, and the counter would then stop at 1.
  view->update();
  ASSERT_TRUE(vtest::waitUntil([&] { return swapped >= 2; }));
  EXPECT_EQ(frames, 1);
}

TEST_F(EngineHost, HandsTheArgumentsToTheAppInOrder) {
  struct Case {
    std::vector<QByteArray> args;
    QStringList expected;
  };
  // The rows cover what a C argument array can lose: empty strings in the middle and on their own
  // (two empty arguments must stay two), no arguments at all, and UTF-8 bytes outside ASCII.
  const Case cases[] = {
      {{"--store", "two words", "", "last"}, {"--store", "two words", "", "last"}},
      {{}, {}},
      {{"", ""}, {"", ""}},
      {{"\xd9\x81\xd9\x8a\xd9\x84"}, {QString::fromUtf8("\xd9\x81\xd9\x8a\xd9\x84")}},
  };
  for (const auto& c : cases) {
    EngineStart s;
    s.args = c.args;
    ASSERT_NE(start(s), nullptr);
    EXPECT_EQ(vel::entryArguments(), c.expected);
    // Each row gets an engine of its own, so arguments left from the row before cannot satisfy the
    // check.
    VelViewControllerDestroy(controller);
    controller = nullptr;
    EXPECT_EQ(vel::engineContext(), nullptr) << "the app lets go of the engine when it ends";
  }
}

TEST_F(EngineHost, LoadsTheLibraryTheTestAlreadyLinked) {
  // The program's engine opens the same file by path; the app's state must be
  // the one this process sees, not a second copy.
  EngineStart s;
  s.args = {"same-copy"};
  ASSERT_NE(start(s), nullptr);
  EXPECT_EQ(vel::entryArguments(), QStringList{"same-copy"});
  ASSERT_NE(vel::engineContext(), nullptr);
  EXPECT_EQ(vel::engineContext()->view, viewOf(controller));
  // The properties carry the relative "data/assets"; the app must see it resolved to an absolute
  // path.
  EXPECT_TRUE(QDir::isAbsolutePath(QString::fromUtf8(vel::engineContext()->assets_path)));
}

TEST(EngineCreate, FailsWithoutTheAppLibraryOrItsEntryRoutine) {
  EngineStart missing;
  missing.library = "data/no_such_library.so";
  EXPECT_EQ(missing.create(), nullptr);

  EngineStart wrongEntry;
  wrongEntry.entryPoint = "no_such_entry";
  EXPECT_EQ(wrongEntry.create(), nullptr);

  // The path exists here, unlike in the first case, but the file is text and cannot be loaded as a
  // library.
  EngineStart notALibrary;
  notALibrary.library = QDir(vtest::sourceDir()).filePath("CMakeLists.txt").toUtf8();
  EXPECT_EQ(notALibrary.create(), nullptr);

  EXPECT_EQ(VelEngineCreate(nullptr), nullptr);
  EXPECT_EQ(VelViewControllerCreate(10, 10, nullptr), nullptr);
}

TEST(EngineCreate, ANamedEntryPointReplacesTheDefault) {
  EngineStart s;
  s.entryPoint = VEL_APP_DEFAULT_ENTRY_POINT;
  VelEngine* engine = s.create();
  ASSERT_NE(engine, nullptr);
  // No view controller has taken this engine over, so the test destroys it directly; 1 reports
  // success.
  EXPECT_EQ(VelEngineDestroy(engine), 1);
}

TEST(EngineDpi, ReportsNinetySixAtOneHundredPercent) {
  // The offscreen platform's screen is 96 DPI at ratio 1.
  EXPECT_EQ(VelGetDpiForMonitor(nullptr), 96u);
  EXPECT_EQ(VelGetDpiForMonitor(QGuiApplication::primaryScreen()), 96u);
}

// --- method channels -------------------------------------------------------

void testPlugin(const char* method, const void* arguments, VelMethodResult* result, void* userData) {
  // Counted before the method is looked at, so unknown and silent calls count as well.
  ++*static_cast<int*>(userData);
  // Dereferenced without a check, so even a call made without a payload has to arrive with a
  // QVariant.
  const QVariant& args = *static_cast<const QVariant*>(arguments);
  const QByteArray m(method);
  if (m == "echo") {
    VelMethodResultSuccess(result, &args);
  } else if (m == "fail") {
    const QVariant details = QVariantMap{{"retry", false}};
    VelMethodResultError(result, "E42", "went wrong", &details);
  } else if (m == "silent") {
    // returns without a reply
  } else if (m == "twice") {
    // The two replies differ, so the caller can tell which one was kept.
    const QVariant first(1), second(2);
    VelMethodResultSuccess(result, &first);
    VelMethodResultSuccess(result, &second);
  } else {
    VelMethodResultNotImplemented(result);
  }
}

TEST_F(EngineHost, MethodChannelReachesThePluginRegisteredOnTheEngine) {
  ASSERT_NE(start(), nullptr);
  VelEngine* engine = VelViewControllerGetEngine(controller);
  VelPluginRegistrar* registrar = VelEngineGetPluginRegistrar(engine, "velmora_test_plugin");
  ASSERT_NE(registrar, nullptr);
  // The registrar is looked up by plugin name: the same name gives the same object and another
  // name another one, while the messenger is the engine's own.
  EXPECT_EQ(VelEngineGetPluginRegistrar(engine, "velmora_test_plugin"), registrar);
  EXPECT_NE(VelEngineGetPluginRegistrar(engine, "other_plugin"), registrar);
  EXPECT_EQ(VelRegistrarGetMessenger(registrar), VelEngineGetMessenger(engine));

  int calls = 0;
  VelRegistrarSetMethodHandler(registrar, "velmora/test", &testPlugin, &calls);
  const vel::MethodChannel channel("velmora/test");

  const QVariantMap payload{{"text", "مرحبا"}, {"n", 3}, {"list", QVariantList{1, "two"}}};
  vel::MethodResult r = channel.invoke("echo", payload);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value.toMap(), payload);

  r = channel.invoke("fail");
  EXPECT_EQ(r.status, vel::MethodResult::Status::Error);
  EXPECT_EQ(r.errorCode, "E42");
  EXPECT_EQ(r.errorMessage, "went wrong");
  EXPECT_EQ(r.errorDetails.toMap().value("retry"), QVariant(false));

  r = channel.invoke("unknown");
  EXPECT_EQ(r.status, vel::MethodResult::Status::NotImplemented);

  // A handler that returns without replying must not leave the caller waiting; the call ends as an
  // error with a code of its own.
  r = channel.invoke("silent");
  EXPECT_EQ(r.status, vel::MethodResult::Status::Error);
  EXPECT_EQ(r.errorCode, "no_reply");

  r = channel.invoke("twice");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value, QVariant(1)) << "only the first reply counts";
  // echo, fail, unknown, silent and twice make five calls; the double reply is still one call.
  EXPECT_EQ(calls, 5);

  EXPECT_EQ(vel::MethodChannel("velmora/nobody").invoke("echo").status, vel::MethodResult::Status::NotImplemented);

  // A null handler takes the registration away, after which the channel behaves like one nobody
  // has registered.
  VelRegistrarSetMethodHandler(registrar, "velmora/test", nullptr, nullptr);
  EXPECT_EQ(channel.invoke("echo").status, vel::MethodResult::Status::NotImplemented);
  EXPECT_EQ(calls, 5);

  // Registered again so that the last check proves its point: the call now fails because the
  // engine is gone, not because the handler is missing.
  VelRegistrarSetMethodHandler(registrar, "velmora/test", &testPlugin, &calls);
  VelViewControllerDestroy(controller);
  controller = nullptr;
  EXPECT_EQ(channel.invoke("echo").status, vel::MethodResult::Status::NotImplemented)
      << "no engine, no plugins";
  EXPECT_EQ(calls, 5);
}

}  // namespace
