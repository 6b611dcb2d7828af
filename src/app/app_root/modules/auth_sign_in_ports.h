#pragma once
// The sign-in's ports as the running till answers them: the root view's
// holders, the app-wide currency, the parked cart of the returning cashier,
// the global notices and the realtime channel.
#include <functional>
#include <memory>

#include "features/auth/data/pin_handover.h"
#include "features/auth/domain/sign_in_ports.h"

namespace vel {

class CartPanelPrefs;
class PosThemeController;

class AppRouter;

class AppProviders;
class RealtimeService;

class TillSignInPorts final : public SignInPorts {
  Q_OBJECT

 public:
  // The till's holders, branch channel, router and theme, which outlive the
  // ports, its session end, the count of the sales its offline queue
  // still holds, and the settings' change-PIN dialog in its password-only
  // form.
  TillSignInPorts(AppProviders& providers, RealtimeService& realtime, AppRouter& router, PosThemeController& theme,
                  CartPanelPrefs& cartPanel, std::function<void()> followUser,
                  std::shared_ptr<SessionEnd> sessionEnd, std::function<QCoro::Task<int>()> keptOrders,
                  std::function<QCoro::Task<std::optional<QString>>(QString)> changePinByPassword,
                  QObject* parent = nullptr)
      : SignInPorts(parent),
        providers_(providers),
        realtime_(realtime),
        router_(router),
        theme_(theme),
        cartPanel_(cartPanel),
        followUser_(std::move(followUser)),
        sessionEnd_(std::move(sessionEnd)),
        keptOrders_(std::move(keptOrders)),
        changePinByPassword_(std::move(changePinByPassword))
  {
  }

  SwitchView switchView() override;
  // The providers' helper.
  HttpHelper& http() override;
  // The providers' store.
  CacheHelper& prefs() override;
  Navigation* navigation() override;
  std::shared_ptr<SessionEnd> sessionEnd() override { return sessionEnd_; }
  // The ports' own: the sign-in and the PIN screen both reach it here.
  PinHandover* pinHandover() override { return &pinHandover_; }
  CurrencyCubit* currency() override;
  void restoreEmployeeCart() override;
  void showInfoNotice(const QString& key) override;
  void connectRealtime() override;
  // The root's theme.
  void refreshStoreTheme() override;
  void revealCart() override;
  // The home module's navigation (HomeModule::followSignedInUser).
  void followSignedInUser() override;
  // The settings' change-PIN dialog, password only; none without one.
  QCoro::Task<std::optional<QString>> changePinByPassword(QString title) override;
  // The till's own offline queue.
  QCoro::Task<int> keptOrderCount() override;

  bool hasKeptOrderCounter() const { return bool(keptOrders_); }
  bool hasPinChange() const { return bool(changePinByPassword_); }

 private:
  AppProviders& providers_;
  RealtimeService& realtime_;
  AppRouter& router_;
  PosThemeController& theme_;
  CartPanelPrefs& cartPanel_;
  std::function<void()> followUser_;
  std::shared_ptr<SessionEnd> sessionEnd_;
  PinHandover pinHandover_;
  std::function<QCoro::Task<int>()> keptOrders_;
  std::function<QCoro::Task<std::optional<QString>>(QString)> changePinByPassword_;
};

}  // namespace vel
