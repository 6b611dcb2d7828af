#include "app_root/root_qml_objects.h"

#include <QtQml/QQmlEngine>

namespace vel {
namespace {

template <class T>
T* keptByTheRoot(T* object) {
  QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

template <class T>
T* keptByTheRootOrNull(T* object) {
  return object ? keptByTheRoot(object) : nullptr;
}

}  // namespace

LayoutCubit* HomeLayoutForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().layoutCubit());
}
CartControls* CartControlsForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().cartControls());
}

NetStatus* NetStatusForeign::create(QQmlEngine*, QJSEngine*) {
  NetStatus* net = AppProviders::instance().netStatus();
  return net ? keptByTheRoot(net) : nullptr;
}

LoadingOverlay* LoadingOverlayForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().loadingOverlay());
}

TrainingMode* TrainingModeForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().trainingMode());
}

SetupChecklist* SetupChecklistForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().setupChecklist());
}

DeviceLock* DeviceLockForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().deviceLock());
}

CartSheets* CartSheetsForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().cartSheets());
}

CartClearUndo* CartClearUndoForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().cartClearUndo());
}

SignInPorts* SignInPortsForeign::create(QQmlEngine*, QJSEngine*) {
  SignInPorts* ports = AppProviders::instance().signInPorts();
  return ports ? keptByTheRoot(ports) : nullptr;
}

PaymentCubit* PaymentPagesForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().paymentCubit());
}

ReceiptLayoutTill* ReceiptLayoutTillForeign::create(QQmlEngine*, QJSEngine*) {
  ReceiptLayoutTill* till = AppProviders::instance().receiptLayoutTill();
  return till ? keptByTheRoot(till) : nullptr;
}

UnsyncedQueueStripModel* UnsyncedQueueForeign::create(QQmlEngine*, QJSEngine*) {
  UnsyncedQueueStripModel* strip = AppProviders::instance().unsyncedQueue();
  return strip ? keptByTheRoot(strip) : nullptr;
}

OrderTypeTill* OrderTypeTillForeign::create(QQmlEngine*, QJSEngine*) {
  OrderTypeTill* till = AppProviders::instance().orderTypeTill();
  return till ? keptByTheRoot(till) : nullptr;
}

SalePaneTill* SalePaneTillForeign::create(QQmlEngine*, QJSEngine*) {
  SalePaneTill* till = AppProviders::instance().salePaneTill();
  return till ? keptByTheRoot(till) : nullptr;
}

SideBarListModel* SideBarForeign::create(QQmlEngine*, QJSEngine*) {
  SideBarListModel* sideBar = AppProviders::instance().sideBar();
  if (!sideBar) return nullptr;
  sideBar->refresh();
  return keptByTheRoot(sideBar);
}

CartPanelPrefs* CartPanelPrefsForeign::create(QQmlEngine*, QJSEngine*) {
  CartPanelPrefs* prefs = AppProviders::instance().cartPanelPrefs();
  return prefs ? keptByTheRoot(prefs) : nullptr;
}

EmployeeSwitchFlow* AccountSwitchForeign::create(QQmlEngine*, QJSEngine*) {
  EmployeeSwitchFlow* flow = AppProviders::instance().accountSwitch();
  return flow ? keptByTheRoot(flow) : nullptr;
}

DevicePendingCover* DevicePendingCoverForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().devicePendingCover());
}

PosQuickMute* QuickMuteForeign::create(QQmlEngine*, QJSEngine*) {
  PosQuickMute* mute = AppProviders::instance().quickMute();
  return mute ? keptByTheRoot(mute) : nullptr;
}

QuickMuteGate* QuickMuteGateForeign::create(QQmlEngine*, QJSEngine*) {
  QuickMuteGate* gate = AppProviders::instance().quickMuteGate();
  return gate ? keptByTheRoot(gate) : nullptr;
}

PayScreenModel* PayScreenForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().payScreen());
}
CheckoutFactory* CheckoutForeign::create(QQmlEngine*, QJSEngine*) {
  CheckoutFactory* checkout = AppProviders::instance().checkout();
  return checkout ? keptByTheRoot(checkout) : nullptr;
}

PaidSuccessHost* PaidSuccessForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().paidSuccess());
}
ReceiptPreviewHost* ReceiptPreviewForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().receiptPreview());
}
SplitTenderSheet* SplitTenderForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().splitTender());
}
QrWaitHost* QrWaitForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().qrWait());
}

AdaptiveNavigation* AdaptiveNavigationForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().navigation());
}
PosNavCollapse* PosNavCollapseForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().navCollapse());
}
SaleTabVisibility* SaleTabVisibilityForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().saleTab());
}
MainScreenParts* MainScreenPartsForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRootOrNull(AppProviders::instance().mainScreenParts());
}

}  // namespace vel
