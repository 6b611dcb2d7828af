#pragma once
// Sign-in ports that answer the count of kept offline orders, which the
// device screen and the session-end banner ask, and move through a given
// navigation and end sessions through a given session end; the rest does
// what a view made without ports does.
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "core/network/http_helper.h"
#include "core/helpers/cache_helper.h"
#include "features/auth/data/pin_handover.h"
#include "features/auth/domain/sign_in_ports.h"

namespace signin_test {

class CountingSignInPorts final : public vel::SignInPorts {
 public:
  // `http` is the test's helper and `prefs` the test's store (both outlive
  // the ports), `navigation` (none: moves nothing) stands for the root's
  // router, `sessionEnd` (none: ends no session) for the till's session end.
  CountingSignInPorts(vel::HttpHelper& http, vel::CacheHelper& prefs, std::function<int()> kept,
                      vel::Navigation* navigation = nullptr, std::shared_ptr<vel::SessionEnd> sessionEnd = nullptr)
      : prefs_(&prefs), http_(&http), kept_(std::move(kept)), navigation_(navigation),
        sessionEnd_(std::move(sessionEnd)) {}
  // Ports that only count: they hold a helper of their own on the test's
  // store that is never started, for tests that talk to no back end.
  CountingSignInPorts(vel::CacheHelper& prefs, std::function<int()> kept)
      : prefs_(&prefs), own_(std::make_unique<vel::HttpHelper>(prefs)), http_(own_.get()), kept_(std::move(kept)) {}

  vel::SwitchView switchView() override
  {
    vel::SwitchView v;
    v.navigation = navigation_;
    return v;
  }
  vel::HttpHelper& http() override { return *http_; }
  // The test's store, which it seeds and reads.
  vel::CacheHelper& prefs() override { return *prefs_; }
  vel::Navigation* navigation() override { return navigation_; }
  std::shared_ptr<vel::SessionEnd> sessionEnd() override { return sessionEnd_; }
  vel::PinHandover* pinHandover() override { return &handover_; }
  vel::CurrencyCubit* currency() override { return nullptr; }
  void restoreEmployeeCart() override {}
  void showInfoNotice(const QString&) override {}
  void connectRealtime() override {}
  void refreshStoreTheme() override {}
  void revealCart() override { ++reveals; }
  int reveals = 0;
  void followSignedInUser() override { ++follows; }
  int follows = 0;
  QCoro::Task<std::optional<QString>> changePinByPassword(QString) override { co_return std::nullopt; }
  QCoro::Task<int> keptOrderCount() override { co_return kept_(); }

 private:
  vel::CacheHelper* prefs_ = nullptr;
  std::unique_ptr<vel::HttpHelper> own_;
  vel::HttpHelper* http_ = nullptr;
  std::function<int()> kept_;
  vel::Navigation* navigation_ = nullptr;
  std::shared_ptr<vel::SessionEnd> sessionEnd_;
  vel::PinHandover handover_;
};

}  // namespace signin_test
