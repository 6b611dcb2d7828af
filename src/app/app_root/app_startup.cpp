#include "app_root/app_startup.h"

#include <QtCore/QPromise>
#include <QtGui/QGuiApplication>

#include <QCoroFuture>
#include <QCoroTask>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app_root/composition_root.h"
#include "core/branding/platform_branding.h"
#include "core/firebase/firebase_bootstrap.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/observability/error_reporter.h"
#include "core/perf/pos_shader_warm_up.h"
#include "core/routes/app_router.h"
#include "core/scale/scale_service.h"
#include "core/session/entitlements_refresher.h"
#include "core/startup/my_state_observer.h"
#include "core/startup/root_view.h"
#include "core/tax/pos_tax_rules.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/updates/shorebird_update_service.h"
#include "app_root/locator_setup.h"
#include "features/notifications/services/fcm_service.h"
#include "features/printing/services/print_test_hook.h"
#include "features/sounds/pos_sound_service.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {

using Mode = StartupStep::Mode;

StartupStep now(const char* name, std::function<void()> fn) {
  return StartupStep{QString::fromLatin1(name), Mode::Awaited, [fn = std::move(fn)]() -> QCoro::Task<void> {
                       fn();
                       co_return;
                     }};
}

StartupStep step(const char* name, Mode mode, std::function<QCoro::Task<void>()> fn) {
  return StartupStep{QString::fromLatin1(name), mode, std::move(fn)};
}

// The preference store is loaded by one of the steps that start together;
// the others that read preferences wait for it (it finishes at once when
// the store is opened synchronously).
struct CacheGate {
  QPromise<void> promise;
  QFuture<void> ready;
  CacheGate() {
    promise.start();
    ready = promise.future();
  }
  void open() {
    if (!ready.isFinished()) promise.finish();
  }
};

QCoro::Task<void> openPreferences(std::shared_ptr<CacheGate> gate, CacheHelper& prefs) {
  try {
    co_await prefs.init();
  } catch (...) {
    gate->open();
    throw;
  }
  gate->open();
}

QCoro::Task<void> afterPreferences(std::shared_ptr<CacheGate> gate, std::function<QCoro::Task<void>()> then) {
  co_await gate->ready;
  co_await then();
}

QCoro::Task<void> startPushMessaging(CacheHelper& prefs, FcmService& fcm) {
  // Push messaging is optional: every error of it is swallowed here.
  try {
    co_await ensureFirebaseInitialized();
    co_await fcm.init();
    const auto token = prefs.getDataString(QStringLiteral("token"));
    if (token && !token->isEmpty()) co_await fcm.registerTokenWithBackend();
  } catch (...) {
    reportCaught(u"starting push messaging");
  }
}

}  // namespace

QList<StartupStep> defaultStartupSteps(CompositionRoot& root) {
  auto gate = std::make_shared<CacheGate>();
  return {
      now("initUiBinding",
          [] {
            if (!QGuiApplication::instance()) throw std::runtime_error("no UI application");
          }),
      // Desktop windows cannot be locked to an orientation; the till's
      // layouts are landscape first.
      now("preferLandscape", [] {}),
      now("scheduleShaderWarmUp",
          [&root] { root.core().shaderWarmUp().scheduleAfterFirstFrame(root.core().appRoot().window()); }),
      now("installStateObserver", [&root] { CubitBase::setObserver(&root.core().stateObserver()); }),
      step("localization", Mode::Together,
           [gate, &root] {
             return afterPreferences(gate, [&root]() -> QCoro::Task<void> {
               I18n::instance().initFromPreferences(root.core().prefs());
               co_return;
             });
           }),
      step("seedDefaultLocale", Mode::Together,
           [gate, &root] { return afterPreferences(gate, [&root] { return seedDefaultLocale(root.core().prefs()); }); }),
      // QLocale carries the date formats of every locale.
      step("dateFormatting", Mode::Together, []() -> QCoro::Task<void> { co_return; }),
      step("cacheHelper", Mode::Together, [gate, &root] { return openPreferences(gate, root.core().prefs()); }),
      step("posZoom", Mode::Together, [gate, &root] {
        return afterPreferences(gate, [&root]() -> QCoro::Task<void> {
          root.core().posZoom().load();
          co_return;
        });
      }),
      step("sanitizeLocales", Mode::Awaited, [&root] { return sanitizePersistedLocales(root.core().prefs()); }),
      step("writeLang", Mode::Awaited, [&root] { return syncLangFromLocale(root.core().prefs()); }),
      step("httpHelper", Mode::Background, [&root]() -> QCoro::Task<void> {
        // The client starts the error reporter with its base address
        // (through the events the root installed).
        root.core().http().init();
        co_return;
      }),
      step("platformBranding", Mode::Background, [&root] { return root.core().platformBranding().start(); }),
      now("configureAppRouter", [&root] { root.core().router().start(); }),
      step("pushMessaging", Mode::Background, [&root] { return startPushMessaging(root.core().prefs(), root.notifications().fcm()); }),
      now("locatorSetup",
          [&root] { setup(root.core().providers()); }),
      step("soundService", Mode::Awaited, [&root] { return root.core().sounds().init(); }),
      step("scaleService", Mode::Background, [&root] { return root.core().scaleService().init(); }),
      step("codePushUpdater", Mode::Background, [&root] { return root.core().codePush().start(); }),
      now("mountUi", [&root] { root.core().appRoot().mount(); }),
  };
}

QCoro::Task<void> _mainImpl(CompositionRoot& root, std::optional<QList<StartupStep>> steps) {
  // Every seam is in place before the first step can use one.
  root.wire();
  // The root's own sequence: the steps reach the services of that root.
  StartupSequence& sequence = steps ? root.startupSequence(std::move(*steps)) : root.startupSequence();
  co_await sequence.run();
}

QCoro::Task<void> main(CompositionRoot& root, QStringList args, std::optional<QList<StartupStep>> steps) {
  if (PrintTestHook::isRequested(args)) {
    // The print test takes the process: the preferences and the printing
    // services, one print, then the exit code; the start-up never runs.
    try {
      co_await root.core().prefs().init();
    } catch (...) {
    }
    root.wire();
    std::optional<int> code;
    try {
      const PrintTestParts parts = root.printing().printTestParts();
      code = co_await PrintTestHook::run(args, parts);
    } catch (...) {
      PrintTestHook::log(QStringLiteral("FAILED the print test could not start"));
    }
    std::fflush(nullptr);
    std::_Exit(code.value_or(1));
  }
  // Not awaited: main returns once the sequence has started.
  CompositionRoot* wired = &root;
  const std::function<QCoro::Task<void>()> run = [wired, steps] { return _mainImpl(*wired, steps); };
  runGuarded(run, QStringLiteral("start-up"));
}

}  // namespace vel
