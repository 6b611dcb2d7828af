#pragma once
// A theme of the test's own, made as the root makes the till's: a controller
// and the transition its views blend by. The controller reads the theme and
// appearance preferences when it is made, so make it after the test's
// preference store (prefs.initInMemory()).
//
//   theme.emplace();                    // in SetUp
//   providers.qml().put<vel::PosThemeController>(&theme->controller());
//   providers.qml().put<vel::ThemeTransition>(&theme->transition());
//   ... or, a view with no providers:  theme->serve(*view.engine());
#include <QtQml/QQmlEngine>

#include <memory>

#include "core/theme/pos_theme_controller.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/theme/served_theme.h"

namespace vtest {

class OwnTheme {
 public:
  // Its store theme is fetched through a helper of its own, which no test
  // points at a back end: a fetch fails as offline and the kept theme stays.
  OwnTheme()
      : controller_(std::make_unique<vel::PosThemeController>(prefs, vel::PosThemeRepository(http_))),
        transition_(std::make_unique<vel::ThemeTransition>(*controller_)) {}

  vel::PosThemeController& controller() { return *controller_; }
  vel::ThemeTransition& transition() { return *transition_; }
  // The core views of `engine` (ColorManager, AppTokens, ...) follow this
  // theme; the app module's PosThemeController name comes with providers.
  void serve(QQmlEngine& engine)
  {
    controller_->serve(engine);
    transition_->serve(engine);
  }

 private:
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http_{prefs};
  std::unique_ptr<vel::PosThemeController> controller_;
  std::unique_ptr<vel::ThemeTransition> transition_;
};

}  // namespace vtest
