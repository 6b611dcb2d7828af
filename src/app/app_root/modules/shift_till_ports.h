#pragma once
// The shift's screens as the till runs them: the console, its petty-cash
// dialog and open-orders sheet, and the payment gate with its prompts, over
// the root's router, navigation, dialogs, manager approvals, offline queue
// and cart.
#include <QtCore/QPointer>

#include <memory>

#include "features/shift/presentation/cubit/shift_cubit.h"
#include "features/shift/presentation/gate/shift_payment_gate.h"
#include "features/shift/presentation/shift_ports.h"

namespace vel {

class CardTerminalModule;
class HomeModule;
class OfflineSyncModule;
class TillCore;

// After an open the cart panel shows again; the amounts go out at the
// store currency's decimals.
class TillShiftMachine final : public ShiftTill {
 public:
  TillShiftMachine(TillCore& core, HomeModule& home) : core_(core), home_(home) {}
  void revealCartPanel() override;
  int currencyDecimals() const override;

 private:
  TillCore& core_;
  HomeModule& home_;
};

class TillShiftPorts final : public ShiftConsolePorts, public ShiftGatePorts {
  Q_OBJECT

 public:
  TillShiftPorts(TillCore& core, HomeModule& home, OfflineSyncModule& offlineSync, CardTerminalModule& cards,
                 QObject* parent = nullptr);

  // Both the console's and the gate's.
  ShiftGuard& guard() override;
  QCoro::Task<bool> online() override;
  void notice(const QString& text, NoticeKind kind) override;
  QCoro::Task<std::optional<QVariant>> showDialog(QByteArray type, QVariantMap properties, QObject* model) override;

  // The console's.
  ShiftRepo& repo() override;
  QCoro::Task<bool> askManager(ShiftManagerAsk ask, Verifier verify) override;
  ShiftTill& till() override { return machine_; }
  QString currencyCode() override;
  bool canViewShiftZ() override;
  bool arabic() override;
  void leaveToSale(bool pushedAsRoute) override;
  void goToOrders() override;
  void openZreport(const nlohmann::ordered_json& report) override;
  QCoro::Task<int> unsentSales() override;
  QCoro::Task<void> uploadUnsentSales() override;
  QCoro::Task<bool> confirm(ConfirmRequest request) override;
  QCoro::Task<bool> approveUnsentSales(QString title, QString detail) override;
  QCoro::Task<std::optional<ShiftCardReconciliation>> reconcileCards(QString shiftId,
                                                                     std::optional<QDateTime> openedAt) override;
  QCoro::Task<std::optional<ShiftOpenOrdersChoice>> openOrdersSheet(ShiftOpenOrdersBlock block,
                                                                    QString currencyCode) override;
  QCoro::Task<void> cashMovements(QString currencyCode, QString shiftId) override;

  // The gate's.
  QCoro::Task<void> pushConsole() override;
  QCoro::Task<void> sendUnpaidToKitchen() override;
  bool selectShiftPane() override;
  bool screenShown() override;

  // The root is going: a prompt or pushed console still awaited when the
  // window closes resumes into a till that is no longer there, and must
  // find nothing shown.
  void rootGone() { rootGone_ = true; }

 private:
  // Every route above the first popped.
  void popToFirst();

  TillCore& core_;
  HomeModule& home_;
  OfflineSyncModule& offlineSync_;
  TillShiftMachine machine_;
  CardTerminalModule& cards_;
  bool rootGone_ = false;
};

}  // namespace vel
