// The engine host on Qt Quick: a QQuickView runs the app's QML, the app
// library is loaded at run time and started through its exported entry routine.
#include "velmora_engine.h"

#if defined(_WIN32)
#include <windows.h>
#include <shellscalingapi.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QVariant>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct VelMethodResult {
  bool replied = false;
  int status = VEL_METHOD_NOT_IMPLEMENTED;
  QVariant value;
};

struct VelMessenger {
  struct Handler {
    VelMethodHandler fn = nullptr;
    void* userData = nullptr;
  };
  std::map<std::string, Handler> channels;
};

struct VelPluginRegistrar {
  VelEngine* engine = nullptr;
  std::string name;
};

struct VelView {
  QQuickView* window = nullptr;
};

struct VelEngine {
  // Set when the engine made the process's QGuiApplication; it is ended last.
  std::unique_ptr<QGuiApplication> ownApplication;
  QLibrary library;
  VelAppEntryFn entry = nullptr;
  QString assetsPath;
  std::string assetsPathUtf8;
  std::vector<std::string> arguments;
  VelMessenger messenger;
  std::map<std::string, std::unique_ptr<VelPluginRegistrar>> registrars;

  // Lives on the UI thread: frameSwapped comes from the render thread and is
  // queued through it, so the next-frame callback always runs on the UI thread.
  std::unique_ptr<QObject> uiContext = std::make_unique<QObject>();
  VelVoidCallback nextFrame = nullptr;
  void* nextFrameData = nullptr;

  VelViewController* controller = nullptr;

  void frameDrawn() {
    VelVoidCallback cb = nextFrame;
    void* data = nextFrameData;
    nextFrame = nullptr;
    nextFrameData = nullptr;
    if (cb) cb(data);
  }
};

struct VelViewController {
  VelEngine* engine = nullptr;
  std::unique_ptr<QQuickView> window;
  VelView view;
  VelAppContext context{};
};

namespace {

QString resolveAgainstProgramFolder(const char* path) {
  if (!path || !*path) return {};
  const QString p = QDir::fromNativeSeparators(QString::fromUtf8(path));
  if (QDir::isAbsolutePath(p)) return QDir::cleanPath(p);
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(p));
}

void ensureApplication(VelEngine* engine) {
  if (QCoreApplication::instance()) return;
  // Qt keeps argc/argv for the life of the application. Only the program name
  // goes in, so Qt never takes the app's own arguments as its options.
  static int argc = 1;
  static char programName[] = "velmora_pos";
  static char* argv[] = {programName, nullptr};
  engine->ownApplication = std::make_unique<QGuiApplication>(argc, argv);
}

void endApp(VelViewController* c) {
  if (c->context.shutdown) {
    auto fn = c->context.shutdown;
    c->context.shutdown = nullptr;
    fn(c->context.app_data);
  }
}

}  // namespace

extern "C" {

VelEngine* VelEngineCreate(const VelEngineProperties* properties) {
  if (!properties) return nullptr;
  auto engine = std::make_unique<VelEngine>();
  ensureApplication(engine.get());

  const QString libraryPath = resolveAgainstProgramFolder(properties->app_library_path);
  if (libraryPath.isEmpty() || !QFileInfo::exists(libraryPath)) {
    qWarning("velmora engine: app library not found: %s", qPrintable(libraryPath));
    return nullptr;
  }
  engine->library.setFileName(libraryPath);
  if (!engine->library.load()) {
    qWarning("velmora engine: cannot load %s: %s", qPrintable(libraryPath),
             qPrintable(engine->library.errorString()));
    return nullptr;
  }
  const char* entryName = (properties->entry_point && *properties->entry_point)
                              ? properties->entry_point
                              : VEL_APP_DEFAULT_ENTRY_POINT;
  engine->entry = reinterpret_cast<VelAppEntryFn>(engine->library.resolve(entryName));
  if (!engine->entry) {
    qWarning("velmora engine: no entry routine %s in %s", entryName, qPrintable(libraryPath));
    return nullptr;
  }

  engine->assetsPath = resolveAgainstProgramFolder(properties->assets_path);
  engine->assetsPathUtf8 = engine->assetsPath.toStdString();
  for (int i = 0; i < properties->entry_argc; ++i) {
    const char* a = properties->entry_argv ? properties->entry_argv[i] : nullptr;
    engine->arguments.emplace_back(a ? a : "");
  }
  return engine.release();
}

int VelEngineDestroy(VelEngine* engine) {
  if (!engine) return 1;
  // The library stays mapped: the QML types it registered live until exit.
  std::unique_ptr<QGuiApplication> app = std::move(engine->ownApplication);
  delete engine;
  app.reset();
  return 1;
}

VelMessenger* VelEngineGetMessenger(VelEngine* engine) { return engine ? &engine->messenger : nullptr; }

void VelEngineReloadSystemFonts(VelEngine* engine) {
  // Qt has no public call to re-scan the system fonts; telling the windows the
  // fonts changed makes text re-resolve its fonts and redraw.
  if (!engine || !engine->controller || !engine->controller->window) return;
  QEvent change(QEvent::ApplicationFontChange);
  QCoreApplication::sendEvent(engine->controller->window.get(), &change);
  engine->controller->window->update();
}

void VelEngineSetNextFrameCallback(VelEngine* engine, VelVoidCallback callback, void* user_data) {
  if (!engine) return;
  engine->nextFrame = callback;
  engine->nextFrameData = user_data;
}

VelPluginRegistrar* VelEngineGetPluginRegistrar(VelEngine* engine, const char* plugin_name) {
  if (!engine || !plugin_name) return nullptr;
  auto& slot = engine->registrars[plugin_name];
  if (!slot) {
    slot = std::make_unique<VelPluginRegistrar>();
    slot->engine = engine;
    slot->name = plugin_name;
  }
  return slot.get();
}

VelViewController* VelViewControllerCreate(int width, int height, VelEngine* engine) {
  if (!engine) return nullptr;
  if (engine->controller) return nullptr;  // one view per engine
  auto c = std::make_unique<VelViewController>();
  c->engine = engine;
  c->window = std::make_unique<QQuickView>();
  c->window->setResizeMode(QQuickView::SizeRootObjectToView);
  // The size arrives in physical pixels; Qt windows are sized in logical ones.
  QScreen* screen = c->window->screen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  c->window->resize(qMax(1, qRound(width / ratio)), qMax(1, qRound(height / ratio)));
  c->view.window = c->window.get();
  QObject::connect(c->window.get(), &QQuickWindow::frameSwapped, engine->uiContext.get(),
                   [engine] { engine->frameDrawn(); }, Qt::QueuedConnection);

  c->context.struct_size = sizeof(VelAppContext);
  c->context.qml_engine = c->window->engine();
  c->context.view = c->window.get();
  c->context.assets_path = engine->assetsPathUtf8.c_str();
  c->context.messenger = &engine->messenger;
  c->context.invoke_method = &VelMessengerInvoke;
  engine->controller = c.get();

  std::vector<const char*> argv;
  for (const auto& a : engine->arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const int rc = engine->entry(&c->context, static_cast<int>(engine->arguments.size()), argv.data());
  if (rc != 0 || !c->window->rootObject()) {
    qWarning("velmora engine: the app did not start (entry returned %d)", rc);
    VelViewControllerDestroy(c.release());
    return nullptr;
  }
  return c.release();
}

void VelViewControllerDestroy(VelViewController* controller) {
  if (!controller) return;
  endApp(controller);
  VelEngine* engine = controller->engine;
  engine->nextFrame = nullptr;
  controller->window.reset();
  engine->controller = nullptr;
  delete controller;
  VelEngineDestroy(engine);
}

VelEngine* VelViewControllerGetEngine(VelViewController* controller) {
  return controller ? controller->engine : nullptr;
}

VelView* VelViewControllerGetView(VelViewController* controller) {
  return controller && controller->window ? &controller->view : nullptr;
}

void VelViewControllerForceRedraw(VelViewController* controller) {
  if (!controller || !controller->window) return;
  QQuickView* window = controller->window.get();
  if (window->isExposed()) {
    window->update();
    return;
  }
  // A window that is not on screen draws nothing; draw its frame off screen
  // from the event loop, so the caller's next-frame callback can show it.
  VelEngine* engine = controller->engine;
  QMetaObject::invokeMethod(
      engine->uiContext.get(),
      [engine, window = QPointer<QQuickView>(window)] {
        if (!window || engine->controller == nullptr) return;
        if (window->isExposed()) {
          window->update();
          return;
        }
        (void)window->grabWindow();
        engine->frameDrawn();
      },
      Qt::QueuedConnection);
}

int VelViewControllerHandleTopLevelWindowProc(VelViewController*, void*, unsigned int, uintptr_t, intptr_t,
                                              intptr_t*) {
  return 0;
}

void* VelViewGetNativeWindow(VelView* view) {
  if (!view) return nullptr;
#if defined(_WIN32)
  // The Windows runner embeds the view in a window of its own: it needs the
  // view's HWND, not the QWindow.
  return reinterpret_cast<void*>(static_cast<QWindow*>(view->window)->winId());
#else
  return static_cast<QWindow*>(view->window);
#endif
}

unsigned int VelGetDpiForMonitor(void* monitor) {
#if defined(_WIN32)
  // The Windows runner names the monitor by its HMONITOR.
  UINT dpiX = 0, dpiY = 0;
  if (monitor && GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &dpiX, &dpiY) == S_OK) return dpiX;
  monitor = nullptr;
#endif
  QScreen* screen = monitor ? static_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
  if (!screen) return 96;
  // Qt reports logical DPI after its own scaling; the product is the system DPI.
  const qreal dpi = screen->logicalDotsPerInch() * screen->devicePixelRatio();
  return dpi > 0 ? static_cast<unsigned int>(qRound(dpi)) : 96;
}

void VelEngineResyncOutputStreams(void) {
  // Qt writes through stdio; a reopened console needs nothing more than this.
  std::ios::sync_with_stdio(true);
  std::fflush(stdout);
  std::fflush(stderr);
}

void VelRegistrarSetMethodHandler(VelPluginRegistrar* registrar, const char* channel, VelMethodHandler handler,
                                  void* user_data) {
  if (!registrar || !channel) return;
  auto& channels = registrar->engine->messenger.channels;
  if (!handler) {
    channels.erase(channel);
    return;
  }
  channels[channel] = {handler, user_data};
}

VelMessenger* VelRegistrarGetMessenger(VelPluginRegistrar* registrar) {
  return registrar ? &registrar->engine->messenger : nullptr;
}

void VelMethodResultSuccess(VelMethodResult* result, const void* value) {
  if (!result || result->replied) return;
  result->replied = true;
  result->status = VEL_METHOD_SUCCESS;
  result->value = value ? *static_cast<const QVariant*>(value) : QVariant();
}

void VelMethodResultError(VelMethodResult* result, const char* code, const char* message, const void* details) {
  if (!result || result->replied) return;
  result->replied = true;
  result->status = VEL_METHOD_ERROR;
  QVariantMap error;
  error.insert(QStringLiteral("code"), QString::fromUtf8(code ? code : ""));
  error.insert(QStringLiteral("message"), QString::fromUtf8(message ? message : ""));
  error.insert(QStringLiteral("details"), details ? *static_cast<const QVariant*>(details) : QVariant());
  result->value = error;
}

void VelMethodResultNotImplemented(VelMethodResult* result) {
  if (!result || result->replied) return;
  result->replied = true;
  result->status = VEL_METHOD_NOT_IMPLEMENTED;
  result->value = QVariant();
}

int VelMessengerInvoke(VelMessenger* messenger, const char* channel, const char* method, const void* arguments,
                       void* reply) {
  QVariant* out = static_cast<QVariant*>(reply);
  if (out) *out = QVariant();
  if (!messenger || !channel || !method) return VEL_METHOD_NOT_IMPLEMENTED;
  const auto it = messenger->channels.find(channel);
  if (it == messenger->channels.end()) return VEL_METHOD_NOT_IMPLEMENTED;
  const VelMessenger::Handler handler = it->second;  // the handler may replace itself
  const QVariant none;
  VelMethodResult result;
  handler.fn(method, arguments ? arguments : &none, &result, handler.userData);
  if (!result.replied) {
    // Replies are synchronous: a handler that returns without one failed.
    VelMethodResultError(&result, "no_reply", "The handler returned without a reply", nullptr);
  }
  if (out) *out = result.value;
  return result.status;
}

}  // extern "C"
