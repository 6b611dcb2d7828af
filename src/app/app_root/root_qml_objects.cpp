/*
 * Gives the QML engine its singletons from objects the application root already holds, creating
 * none itself. Each create() goes the same way: find the AppProviders that serves the engine, read
 * one object from it, mark that object as owned by C++, and return it. The result is null when no
 * root serves the engine or the accessor has nothing yet, so a root has to be serving the engine
 * before QML first uses these names.
 */
#include "app_root/root_qml_objects.h"

#include <QtQml/QQmlEngine>

namespace vel {
namespace {

// By default a QML engine takes ownership of the object a singleton's create() returns and deletes
// it when the engine goes. These objects belong to the root, so without this mark they could be
// deleted twice, or vanish while C++ still uses them. T has to be a QObject type.
template <class T>
T* keptByTheRoot(T* object) {
  // Repeating the call on the same object sets the same mark again, so several engines may be
  // handed one object.
  QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

// Lets a part that does not exist yet pass through as null, without reaching the ownership call.
template <class T>
T* keptByTheRootOrNull(T* object) {
  return object ? keptByTheRoot(object) : nullptr;
}

// What the root that serves `engine` holds, or null: no root serves it, or
// the root has not made it yet.
template <class T, class Read>
T* fromTheRoot(QQmlEngine* engine, Read read) {
  // The lookup is by engine, not through a global, so the objects handed out are those of the root
  // serving this very engine.
  AppProviders* providers = AppProviders::servedTo(engine);
  // The reader runs only when there is an AppProviders, so the lambdas below can use their
  // reference without a check. T is named explicitly, so a reader may return a pointer to a
  // derived class and it converts to the type QML was promised.
  return providers ? keptByTheRootOrNull<T>(read(*providers)) : nullptr;
}

}  // namespace

// The reader returns the providers themselves, so this is null only when no root serves the
// engine.
AppProviders* AppProvidersForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<AppProviders>(engine, [](AppProviders& p) { return &p; });
}

// Reads layoutCubit(), the same accessor through which the table order ports switch the main
// screen's mode. It returns a pointer, so null is possible here even with a root in place.
LayoutCubit* HomeLayoutForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<LayoutCubit>(engine, [](AppProviders& p) { return p.layoutCubit(); });
}
CartControls* CartControlsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CartControls>(engine, [](AppProviders& p) { return p.cartControls(); });
}

// prefs() returns a reference, so its address is there as soon as a root is. The same holds below
// for shiftGuard(), http() and appRoot(); the accessors read without an ampersand return pointers
// that may still be null.
CacheHelper* PrefsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CacheHelper>(engine, [](AppProviders& p) { return &p.prefs(); });
}

ShiftGuard* ShiftGuardForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<ShiftGuard>(engine, [](AppProviders& p) { return &p.shiftGuard(); });
}

HttpHelper* HttpHelperForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<HttpHelper>(engine, [](AppProviders& p) { return &p.http(); });
}

// Back to a pointer accessor: a null from netStatus() is handed to QML as null.
NetStatus* NetStatusForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<NetStatus>(engine, [](AppProviders& p) { return p.netStatus(); });
}

LoadingOverlay* LoadingOverlayForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<LoadingOverlay>(engine, [](AppProviders& p) { return p.loadingOverlay(); });
}

TrainingMode* TrainingModeForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<TrainingMode>(engine, [](AppProviders& p) { return p.trainingMode(); });
}

SetupChecklist* SetupChecklistForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<SetupChecklist>(engine, [](AppProviders& p) { return p.setupChecklist(); });
}

// A separate object from the SetupChecklist above, read through its own accessor, so one can be
// null while the other is there.
SetupChecklistCardTill* SetupChecklistTillForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<SetupChecklistCardTill>(engine, [](AppProviders& p) { return p.setupChecklistTill(); });
}

PosZoom* PosZoomForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PosZoom>(engine, [](AppProviders& p) { return p.posZoom(); });
}

ScreenUtil* ScreenUtilForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<ScreenUtil>(engine, [](AppProviders& p) { return p.screenUtil(); });
}

// Taken by address from a reference, so it needs only a root serving the engine.
AppRoot* AppRootForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<AppRoot>(engine, [](AppProviders& p) { return &p.appRoot(); });
}

PosThemeController* PosThemeControllerForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PosThemeController>(engine, [](AppProviders& p) { return p.posTheme(); });
}

LogoutFlow* LogoutFlowForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<LogoutFlow>(engine, [](AppProviders& p) { return p.logoutFlow(); });
}

DeviceLock* DeviceLockForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<DeviceLock>(engine, [](AppProviders& p) { return p.deviceLock(); });
}

// The image cache and the store logo's disk cache below are two objects with separate accessors;
// having one says nothing about the other.
VelImageCache* ImageCacheForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<VelImageCache>(engine, [](AppProviders& p) { return p.imageCache(); });
}

StoreLogoDiskCache* StoreLogoDiskCacheForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<StoreLogoDiskCache>(engine, [](AppProviders& p) { return p.storeLogoDisk(); });
}

BusyChipPeers* BusyChipPeersForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<BusyChipPeers>(engine, [](AppProviders& p) { return p.busyChipPeers(); });
}

// The accessor is named dialogs(), not after the type.
VoDialogPresenter* VoDialogPresenterForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<VoDialogPresenter>(engine, [](AppProviders& p) { return p.dialogs(); });
}

KeyboardPresence* KeyboardPresenceForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<KeyboardPresence>(engine, [](AppProviders& p) { return p.keyboardPresence(); });
}

NavFeedback* NavFeedbackForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<NavFeedback>(engine, [](AppProviders& p) { return p.navFeedback(); });
}

PinPadFeedback* PinPadFeedbackForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PinPadFeedback>(engine, [](AppProviders& p) { return p.pinPadFeedback(); });
}

SigninLinks* SigninLinksForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<SigninLinks>(engine, [](AppProviders& p) { return p.signinLinks(); });
}

UpdateRequiredModel* UpdateRequiredForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<UpdateRequiredModel>(engine, [](AppProviders& p) { return p.updateRequired(); });
}

BrandingRepository* BrandingForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<BrandingRepository>(engine, [](AppProviders& p) { return p.branding(); });
}

StoreSyncOnly* StoreSyncOnlyForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<StoreSyncOnly>(engine, [](AppProviders& p) { return p.syncOnly(); });
}

StoreCapabilities* StoreCapabilitiesForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<StoreCapabilities>(engine, [](AppProviders& p) { return p.capabilities(); });
}

// In the tables module, a sheetRequested signal from the cart module's CartSheets with the name
// tablePicker opens the floor's picker, so that name has to stay the same on both sides.
CartSheets* CartSheetsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CartSheets>(engine, [](AppProviders& p) { return p.cartSheets(); });
}

ParkedCartsContext* ParkedCartsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<ParkedCartsContext>(engine, [](AppProviders& p) { return p.parkedCarts(); });
}

CartClearUndo* CartClearUndoForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CartClearUndo>(engine, [](AppProviders& p) { return p.cartClearUndo(); });
}

SignInPorts* SignInPortsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<SignInPorts>(engine, [](AppProviders& p) { return p.signInPorts(); });
}

// The names differ along the way: PaymentPagesForeign hands out the PaymentCubit read from
// paymentCubit().
PaymentCubit* PaymentPagesForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PaymentCubit>(engine, [](AppProviders& p) { return p.paymentCubit(); });
}

ReceiptLayoutTill* ReceiptLayoutTillForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<ReceiptLayoutTill>(engine, [](AppProviders& p) { return p.receiptLayoutTill(); });
}

UnsyncedQueueStripModel* UnsyncedQueueForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<UnsyncedQueueStripModel>(engine, [](AppProviders& p) { return p.unsyncedQueue(); });
}

OrderTypeTill* OrderTypeTillForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<OrderTypeTill>(engine, [](AppProviders& p) { return p.orderTypeTill(); });
}

SalePaneTill* SalePaneTillForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<SalePaneTill>(engine, [](AppProviders& p) { return p.salePaneTill(); });
}

// The one create() that does more than fetch: it also refreshes the list before QML first sees it.
// The engine keeps the instance it is given, so this runs when the singleton is created for an
// engine and not at each use in QML; later changes have to reach the list another way.
SideBarListModel* SideBarForeign::create(QQmlEngine* engine, QJSEngine*) {
  SideBarListModel* sideBar = fromTheRoot<SideBarListModel>(engine, [](AppProviders& p) { return p.sideBar(); });
  // fromTheRoot can return null, so the refresh is guarded and null is passed on.
  if (sideBar) sideBar->refresh();
  return sideBar;
}

CartPanelPrefs* CartPanelPrefsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CartPanelPrefs>(engine, [](AppProviders& p) { return p.cartPanelPrefs(); });
}

// The type is EmployeeSwitchFlow, while the foreign struct and the accessor speak of an account
// switch.
EmployeeSwitchFlow* AccountSwitchForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<EmployeeSwitchFlow>(engine, [](AppProviders& p) { return p.accountSwitch(); });
}

DevicePendingCover* DevicePendingCoverForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<DevicePendingCover>(engine, [](AppProviders& p) { return p.devicePendingCover(); });
}

PosQuickMute* QuickMuteForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PosQuickMute>(engine, [](AppProviders& p) { return p.quickMute(); });
}

QuickMuteGate* QuickMuteGateForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<QuickMuteGate>(engine, [](AppProviders& p) { return p.quickMuteGate(); });
}

PayScreenModel* PayScreenForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PayScreenModel>(engine, [](AppProviders& p) { return p.payScreen(); });
}
// What QML receives is the factory itself, as checkout() returns it; nothing is made here.
CheckoutFactory* CheckoutForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CheckoutFactory>(engine, [](AppProviders& p) { return p.checkout(); });
}

PaidSuccessHost* PaidSuccessForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PaidSuccessHost>(engine, [](AppProviders& p) { return p.paidSuccess(); });
}
ReceiptPreviewHost* ReceiptPreviewForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<ReceiptPreviewHost>(engine, [](AppProviders& p) { return p.receiptPreview(); });
}
SplitTenderSheet* SplitTenderForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<SplitTenderSheet>(engine, [](AppProviders& p) { return p.splitTender(); });
}
QrWaitHost* QrWaitForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<QrWaitHost>(engine, [](AppProviders& p) { return p.qrWait(); });
}

AdaptiveNavigation* AdaptiveNavigationForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<AdaptiveNavigation>(engine, [](AppProviders& p) { return p.navigation(); });
}
PosNavCollapse* PosNavCollapseForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PosNavCollapse>(engine, [](AppProviders& p) { return p.navCollapse(); });
}
SaleTabVisibility* SaleTabVisibilityForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<SaleTabVisibility>(engine, [](AppProviders& p) { return p.saleTab(); });
}
// A further singleton follows this shape: the template argument matches the return type of
// create(), and the lambda captures nothing and reads one accessor. An accessor that returns a
// reference needs the ampersand.
MainScreenParts* MainScreenPartsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<MainScreenParts>(engine, [](AppProviders& p) { return p.mainScreenParts(); });
}

}  // namespace vel
