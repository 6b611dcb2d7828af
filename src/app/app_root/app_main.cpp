// Entry routine of the app library, called by the engine host once its view
// exists. Kept small: it records what the engine hands over, starts the app
// (the print test may take the process there) and mounts the root of the UI
// into the view; the root follows the start-up sequence from then on.
#include "core/platform/engine_context.h"

#include "velmora_engine.h"

#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "core/theme/app_tokens.h"
#include "features/printing/services/print_test_hook.h"

#include <QCoroTask>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace vel {
namespace {

void onEngineShutdown(void*) { setEngineContext(nullptr); }

}  // namespace
}  // namespace vel

extern "C" VEL_APP_EXPORT int velmora_app_main(VelAppContext* context, int argc, const char** argv) {
  if (!context || context->struct_size < static_cast<int>(sizeof(VelAppContext)) || !context->view) return 1;

  QStringList args;
  for (int i = 0; i < argc; ++i) args.append(QString::fromUtf8(argv[i] ? argv[i] : ""));
  vel::setEntryArguments(args);
  vel::setEngineContext(context);
  context->shutdown = &vel::onEngineShutdown;

  // Before the first frame, so no text is laid out in a fallback face first.
  vel::AppFonts::registerAppFonts();
  // The till's one object graph, for the life of the process. main returns
  // once the start-up sequence has started; it does not wait for it.
  static auto* till = new vel::CompositionRoot(nullptr, vel::TillPlatform::native());
  // The window's QML finds the root's objects through its engine.
  auto* view = static_cast<QQuickView*>(context->view);
  QQmlEngine* engine = view->engine();
  till->serve(*engine);
  vel::main(*till, args);
  // The print test shows no screen (the view holds an empty item until the
  // test ends the process).
  const bool printTest = vel::PrintTestHook::isRequested(args);

  engine->addImportPath(QStringLiteral("qrc:/"));

  auto* component = new QQmlComponent(engine, view);
  component->setData(printTest ? QByteArray("import QtQuick\nItem {}") : QByteArray("import Velmora\nRoot {}"), QUrl());
  QObject* root = component->create();
  auto* item = qobject_cast<QQuickItem*>(root);
  if (!item) {
    for (const auto& error : component->errors()) qWarning("%s", qPrintable(error.toString()));
    delete root;
    return 1;
  }
  view->setContent(QUrl(), component, item);
  return 0;
}
