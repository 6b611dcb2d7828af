#pragma once
// A code-push client the tests script: availability, patches, the check's
// answer, and a way to hold a check open to test the single flight.
#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "core/updates/shorebird_update_service.h"

namespace utest {

class FakeCodePushClient : public vel::CodePushClient {
 public:
  bool available = true;
  std::optional<int> current;
  std::optional<int> next;
  UpdateStatus status = UpdateStatus::upToDate;
  bool failCheck = false;
  bool holdChecks = false;
  int checks = 0;
  int updates = 0;
  vel::AsyncNotifier release;

  bool isAvailable() const override { return available; }
  QCoro::Task<std::optional<int>> currentPatch() override { co_return current; }
  QCoro::Task<std::optional<int>> nextPatch() override { co_return next; }
  QCoro::Task<UpdateStatus> checkForUpdate() override {
    ++checks;
    if (holdChecks) co_await qCoro(&release, &vel::AsyncNotifier::fired);
    if (failCheck) throw std::runtime_error("check failed");
    co_return status;
  }
  QCoro::Task<void> update() override {
    ++updates;
    next = current.value_or(0) + 1;
    co_return;
  }
};

}  // namespace utest
