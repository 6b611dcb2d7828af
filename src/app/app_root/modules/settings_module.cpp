/*
 * Builds what the settings need from the till and offers part of it to QML. The adapters in the
 * unnamed namespace answer the scale page, the pause card and the PIN dialog by forwarding to the
 * core, the PIN repository or the manager gate. The module owns them all and registers bare
 * pointers with the core's QML registry.
 */
#include "app_root/modules/settings_module.h"

#include "features/orders/presentation/approval/manager_approval_host.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "features/auth/data/errors/pos_pin_error.h"
#include "features/auth/data/pos_pin_repo.h"
#include "features/settings/domain/settings_manager_gate.h"

#include <QCoroTask>

namespace vel {

namespace {

class TillScaleSettingsPorts final : public ScaleSettingsPorts {
 public:
  explicit TillScaleSettingsPorts(TillCore& core) : core_(core) {}
  ScaleService& scale() override { return core_.scaleService(); }
  ScaleDiagnosis& diagnosis() override { return core_.scaleDiagnosis(); }
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    // The shared pointer sits in the coroutine's frame, so the presenter that was asked stays
    // alive until the question is answered.
    const std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    co_return co_await dialogs->confirm(std::move(request));
  }
  HttpHelper& http() override { return core_.http(); }
  CacheHelper& prefs() override { return core_.prefs(); }

 private:
  TillCore& core_;
};

// The pause card's till: the shared client, store, capabilities and busy
// chips, and the one manager gate.
class TillBranchPausePorts final : public BranchPausePorts {
 public:
  TillBranchPausePorts(TillCore& core, SettingsManagerGate& gate) : core_(core), gate_(gate) {}
  HttpHelper& http() override { return core_.http(); }
  CacheHelper& prefs() override { return core_.prefs(); }
  StoreCapabilities& capabilities() override { return core_.capabilities(); }
  BusyChipPeers& peers() override { return core_.busyChipPeers(); }
  QCoro::Task<bool> requireManager(ManagerGateAsk ask) override { co_return co_await gate_.require(std::move(ask)); }

 private:
  TillCore& core_;
  // Borrowed from the module, which declares its gate before these ports and so destroys it after
  // them.
  SettingsManagerGate& gate_;
};

// The change-PIN dialog's change: the PIN repository on the shared client,
// its refusals by key.
class TillPinChanger final : public PinChanger {
 public:
  explicit TillPinChanger(HttpHelper& http) : http_(http) {}
  QCoro::Task<std::optional<PinChangeFailure>> setPin(std::optional<QString> currentPin, QString newPin, QString token,
                                                      std::optional<QString> password) override
  {
    HttpHelper& http = http_;
    // Only a PosPinError becomes an answer; any other exception passes on to whoever awaits the
    // task.
    try {
      co_await PosPinRepo::setPin(http, std::move(currentPin), std::move(newPin), std::move(token),
                                  std::move(password));
    } catch (const PosPinError& e) {
      // A refusal leaves as a message key and its arguments, not as finished text; without
      // arguments the map stays empty.
      PinChangeFailure failure{e.messageKey, {}};
      for (auto it = e.args.cbegin(); it != e.args.cend(); ++it) failure.args.insert(it.key(), it.value());
      co_return failure;
    }
    // No failure means the PIN was changed.
    co_return std::nullopt;
  }

 private:
  HttpHelper& http_;
};

}  // namespace

// Members are made in the order the header declares them, not the order written here. The gate
// must come before pausePorts_ and pinChanger_ before changePin_, since each is dereferenced for
// the next.
SettingsModule::SettingsModule(TillCore& core)
    : TillModule(core),
      gate_(std::make_unique<SettingsManagerGate>(core.approvals(), core.http())),
      scalePorts_(std::make_unique<TillScaleSettingsPorts>(core)),
      pausePorts_(std::make_unique<TillBranchPausePorts>(core, *gate_)),
      pinChanger_(std::make_unique<TillPinChanger>(core.http())),
      changePin_(std::make_unique<ChangePinHost>(*pinChanger_, core.prefs()))
{
  // The type named in each put is the one the header's create functions ask servedToQml for, so
  // the two must stay the same.
  core.qml().put<ChangePinHost>(changePin_.get());
  core.qml().put<ScaleSettingsPorts>(scalePorts_.get());
  core.qml().put<BranchPausePorts>(pausePorts_.get());
}

// Defined here because the header only forward-declares SettingsManagerGate, and unique_ptr needs
// the whole type to delete it.
SettingsModule::~SettingsModule() = default;

}  // namespace vel
