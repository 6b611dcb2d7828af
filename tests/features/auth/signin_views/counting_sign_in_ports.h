#pragma once
// Sign-in ports that answer only the count of kept offline orders, which the
// device screen and the session-end banner ask; the rest does what a view
// made without ports does.
#include <QCoroTask>

#include <functional>
#include <optional>

#include "features/auth/domain/sign_in_ports.h"

namespace signin_test {

class CountingSignInPorts final : public vel::SignInPorts {
 public:
  explicit CountingSignInPorts(std::function<int()> kept) : kept_(std::move(kept)) {}

  vel::SwitchView switchView() override { return {}; }
  vel::CurrencyCubit* currency() override { return nullptr; }
  void restoreEmployeeCart() override {}
  void showInfoNotice(const QString&) override {}
  void connectRealtime() override {}
  QCoro::Task<std::optional<QString>> changePinByPassword(QString) override { co_return std::nullopt; }
  QCoro::Task<int> keptOrderCount() override { co_return kept_(); }

 private:
  std::function<int()> kept_;
};

}  // namespace signin_test
