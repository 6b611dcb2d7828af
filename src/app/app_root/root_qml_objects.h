#pragma once
// The root's holders as QML names of their own, so that the views of a
// feature read the feature's own object (CartControls is the cart feature's
// view of the open cart and its controls) and never the root's AppProviders. Each is made when
// QML first reads it, as AppProviders makes it; the root keeps it. The QML
// types are the holders' own classes: only the instance comes from here, out
// of the providers the root serves the asking engine (AppProviders::serve);
// an engine no root serves gets null.
#include <QtCore/QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "app_root/app_providers.h"
#include "core/widgets/loading_overlay/loading_overlay.h"
#include "features/printing/receipts/receipt_layout_model.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

// The root's providers themselves, for the app shell (its update holder and
// approval host). A foreign registration: QML would make a default
// constructible singleton class itself instead of asking create().
struct AppProvidersForeign {
  Q_GADGET
  QML_FOREIGN(vel::AppProviders)
  QML_NAMED_ELEMENT(AppProviders)
  QML_SINGLETON
 public:
  static AppProviders* create(QQmlEngine*, QJSEngine*);
};

struct HomeLayoutForeign {
  Q_GADGET
  QML_FOREIGN(vel::LayoutCubit)
  QML_NAMED_ELEMENT(HomeLayout)
  QML_SINGLETON
 public:
  static LayoutCubit* create(QQmlEngine*, QJSEngine*);
};

// The open cart, the currency and the table order; the kitchen send and the
// pay-bar actions, null until the root made them.
struct CartControlsForeign {
  Q_GADGET
  QML_FOREIGN(vel::CartControls)
  QML_NAMED_ELEMENT(CartControls)
  QML_SINGLETON
 public:
  static CartControls* create(QQmlEngine*, QJSEngine*);
};

// The till's loading overlay, for the app shell's host; null without a root.
struct LoadingOverlayForeign {
  Q_GADGET
  QML_FOREIGN(vel::LoadingOverlay)
  QML_NAMED_ELEMENT(LoadingOverlay)
  QML_SINGLETON
 public:
  static LoadingOverlay* create(QQmlEngine*, QJSEngine*);
};

// The till's practice sales switch; null without a root.
struct TrainingModeForeign {
  Q_GADGET
  QML_FOREIGN(vel::TrainingMode)
  QML_NAMED_ELEMENT(TrainingMode)
  QML_SINGLETON
 public:
  static TrainingMode* create(QQmlEngine*, QJSEngine*);
};

// A new store's first steps, for the setup checklist card; null without a root.
struct SetupChecklistForeign {
  Q_GADGET
  QML_FOREIGN(vel::SetupChecklist)
  QML_NAMED_ELEMENT(SetupChecklist)
  QML_SINGLETON
 public:
  static SetupChecklist* create(QQmlEngine*, QJSEngine*);
};

// What the setup checklist card reads of the till and opens there; null
// without a root.
struct SetupChecklistTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::SetupChecklistCardTill)
  QML_NAMED_ELEMENT(SetupChecklistTill)
  QML_SINGLETON
 public:
  static SetupChecklistCardTill* create(QQmlEngine*, QJSEngine*);
};

// The door to the cart's sheets the cart's views ask and the sheets host
// follows; null without a root.
struct CartSheetsForeign {
  Q_GADGET
  QML_FOREIGN(vel::CartSheets)
  QML_NAMED_ELEMENT(CartSheets)
  QML_SINGLETON
 public:
  static CartSheets* create(QQmlEngine*, QJSEngine*);
};

// What the parked carts sheet and chip and the autosaved cart's return work
// on: the live cart, the sell state, the autosaver and the parked carts;
// null without a root.
struct ParkedCartsForeign {
  Q_GADGET
  QML_FOREIGN(vel::ParkedCartsContext)
  QML_NAMED_ELEMENT(ParkedCarts)
  QML_SINGLETON
 public:
  static ParkedCartsContext* create(QQmlEngine*, QJSEngine*);
};

// The till's one quick-clear undo, shared by every cart panel; null without
// a root.
struct CartClearUndoForeign {
  Q_GADGET
  QML_FOREIGN(vel::CartClearUndo)
  QML_NAMED_ELEMENT(CartClearUndo)
  QML_SINGLETON
 public:
  static CartClearUndo* create(QQmlEngine*, QJSEngine*);
};

// The till's UI zoom and the screen scaling that follows it, for the root
// view (the window size), the app shell (the zoom) and the views that scale
// design units; null without a root.
struct PosZoomForeign {
  Q_GADGET
  QML_FOREIGN(vel::PosZoom)
  QML_NAMED_ELEMENT(PosZoom)
  QML_SINGLETON
 public:
  static PosZoom* create(QQmlEngine*, QJSEngine*);
};
struct ScreenUtilForeign {
  Q_GADGET
  QML_FOREIGN(vel::ScreenUtil)
  QML_NAMED_ELEMENT(ScreenUtil)
  QML_SINGLETON
 public:
  static ScreenUtil* create(QQmlEngine*, QJSEngine*);
};

// The root of the UI: the start-up's phase for the root view, and whether
// animations are left out; null without a root.
struct AppRootForeign {
  Q_GADGET
  QML_FOREIGN(vel::AppRoot)
  QML_NAMED_ELEMENT(AppRoot)
  QML_SINGLETON
 public:
  static AppRoot* create(QQmlEngine*, QJSEngine*);
};

// The till's theme and appearance override, for the feature views that read
// its mode; null without a root.
struct PosThemeControllerForeign {
  Q_GADGET
  QML_FOREIGN(vel::PosThemeController)
  QML_NAMED_ELEMENT(PosThemeController)
  QML_SINGLETON
 public:
  static PosThemeController* create(QQmlEngine*, QJSEngine*);
};

// The till's sign-out entry, for the account sheet; null without a root.
struct LogoutFlowForeign {
  Q_GADGET
  QML_FOREIGN(vel::LogoutFlow)
  QML_NAMED_ELEMENT(LogoutFlow)
  QML_SINGLETON
 public:
  static LogoutFlow* create(QQmlEngine*, QJSEngine*);
};

// The till's idle lock, for the main screen's guard and the account sheet;
// null without a root.
struct DeviceLockForeign {
  Q_GADGET
  QML_FOREIGN(vel::DeviceLock)
  QML_NAMED_ELEMENT(DeviceLock)
  QML_SINGLETON
 public:
  static DeviceLock* create(QQmlEngine*, QJSEngine*);
};

// The till's image cache, which the picture views the menu makes are given
// (`cache: ImageCache`); null without a root.
struct ImageCacheForeign {
  Q_GADGET
  QML_FOREIGN(vel::VelImageCache)
  QML_NAMED_ELEMENT(ImageCache)
  QML_SINGLETON
 public:
  static VelImageCache* create(QQmlEngine*, QJSEngine*);
};

// The till's store logo bytes, which the logo discs are given (`cache:
// StoreLogoDiskCache`); null without a root.
struct StoreLogoDiskCacheForeign {
  Q_GADGET
  QML_FOREIGN(vel::StoreLogoDiskCache)
  QML_NAMED_ELEMENT(StoreLogoDiskCache)
  QML_SINGLETON
 public:
  static StoreLogoDiskCache* create(QQmlEngine*, QJSEngine*);
};

// What the till's busy chips share, which each chip is given (`peers:
// BusyChipPeers`); null without a root.
struct BusyChipPeersForeign {
  Q_GADGET
  QML_FOREIGN(vel::BusyChipPeers)
  QML_NAMED_ELEMENT(BusyChipPeers)
  QML_SINGLETON
 public:
  static BusyChipPeers* create(QQmlEngine*, QJSEngine*);
};

// The till's yes/no questions, for the views QML makes that ask one
// (`dialogs: VoDialogPresenter`); null without a root.
struct VoDialogPresenterForeign {
  Q_GADGET
  QML_FOREIGN(vel::VoDialogPresenter)
  QML_NAMED_ELEMENT(VoDialogPresenter)
  QML_SINGLETON
 public:
  static VoDialogPresenter* create(QQmlEngine*, QJSEngine*);
};

// Whether the till saw a hardware keyboard, for the key hints; null without
// a root.
struct KeyboardPresenceForeign {
  Q_GADGET
  QML_FOREIGN(vel::KeyboardPresence)
  QML_NAMED_ELEMENT(KeyboardPresence)
  QML_SINGLETON
 public:
  static KeyboardPresence* create(QQmlEngine*, QJSEngine*);
};

// The till's navigation click and product-count preference, for the menu's
// and the cart's views; null without a root.
struct NavFeedbackForeign {
  Q_GADGET
  QML_FOREIGN(vel::NavFeedback)
  QML_NAMED_ELEMENT(NavFeedback)
  QML_SINGLETON
 public:
  static NavFeedback* create(QQmlEngine*, QJSEngine*);
};

// The till's key feedback of the PIN pads and the code keypad; null without
// a root.
struct PinPadFeedbackForeign {
  Q_GADGET
  QML_FOREIGN(vel::PinPadFeedback)
  QML_NAMED_ELEMENT(PinPadFeedback)
  QML_SINGLETON
 public:
  static PinPadFeedback* create(QQmlEngine*, QJSEngine*);
};

// The links the sign-in screens open in the browser; null without a root.
struct SigninLinksForeign {
  Q_GADGET
  QML_FOREIGN(vel::SigninLinks)
  QML_NAMED_ELEMENT(SigninLinks)
  QML_SINGLETON
 public:
  static SigninLinks* create(QQmlEngine*, QJSEngine*);
};

// The till's update-required screen, for the app shell's update gate; null
// without a root.
struct UpdateRequiredForeign {
  Q_GADGET
  QML_FOREIGN(vel::UpdateRequiredModel)
  QML_NAMED_ELEMENT(UpdateRequired)
  QML_SINGLETON
 public:
  static UpdateRequiredModel* create(QQmlEngine*, QJSEngine*);
};

// The till's platform branding, for the logo views; null without a root.
struct BrandingForeign {
  Q_GADGET
  QML_FOREIGN(vel::BrandingRepository)
  QML_NAMED_ELEMENT(Branding)
  QML_SINGLETON
 public:
  static BrandingRepository* create(QQmlEngine*, QJSEngine*);
};

// The till's paused-store flag, for the app shell's banner; null without a
// root.
struct StoreSyncOnlyForeign {
  Q_GADGET
  QML_FOREIGN(vel::StoreSyncOnly)
  QML_NAMED_ELEMENT(StoreSyncOnly)
  QML_SINGLETON
 public:
  static StoreSyncOnly* create(QQmlEngine*, QJSEngine*);
};

// The till's store capabilities, for the views that follow them (the busy
// chip, the stock screen's route chips, the cart panel's courses); null
// without a root.
struct StoreCapabilitiesForeign {
  Q_GADGET
  QML_FOREIGN(vel::StoreCapabilities)
  QML_NAMED_ELEMENT(StoreCapabilities)
  QML_SINGLETON
 public:
  static StoreCapabilities* create(QQmlEngine*, QJSEngine*);
};

// The till's preference store, for the objects views make that keep
// preferences.
struct PrefsForeign {
  Q_GADGET
  QML_FOREIGN(vel::CacheHelper)
  QML_NAMED_ELEMENT(Prefs)
  QML_SINGLETON
 public:
  static CacheHelper* create(QQmlEngine*, QJSEngine*);
};

// The till's one shift guard, for the views that show or open the shift.
struct ShiftGuardForeign {
  Q_GADGET
  QML_FOREIGN(vel::ShiftGuard)
  QML_NAMED_ELEMENT(ShiftGuard)
  QML_SINGLETON
 public:
  static ShiftGuard* create(QQmlEngine*, QJSEngine*);
};

// The till's helper to the back end, for the objects views make that talk to
// it.
struct HttpHelperForeign {
  Q_GADGET
  QML_FOREIGN(vel::HttpHelper)
  QML_NAMED_ELEMENT(HttpHelper)
  QML_SINGLETON
 public:
  static HttpHelper* create(QQmlEngine*, QJSEngine*);
};

// The till's reachability monitor, for the views that follow it.
struct NetStatusForeign {
  Q_GADGET
  QML_FOREIGN(vel::NetStatus)
  QML_NAMED_ELEMENT(NetStatus)
  QML_SINGLETON
 public:
  static NetStatus* create(QQmlEngine*, QJSEngine*);
};

// What the sign-in, PIN and branch views ask of the till.
struct SignInPortsForeign {
  Q_GADGET
  QML_FOREIGN(vel::SignInPorts)
  QML_NAMED_ELEMENT(SignInPorts)
  QML_SINGLETON
 public:
  static SignInPorts* create(QQmlEngine*, QJSEngine*);
};

// The pay page selector of the pay screen.
struct PaymentPagesForeign {
  Q_GADGET
  QML_FOREIGN(vel::PaymentCubit)
  QML_NAMED_ELEMENT(PaymentPages)
  QML_SINGLETON
 public:
  static PaymentCubit* create(QQmlEngine*, QJSEngine*);
};

// What the receipt layout screen reads of the till; null without a root.
struct ReceiptLayoutTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::ReceiptLayoutTill)
  QML_NAMED_ELEMENT(ReceiptLayoutTill)
  QML_SINGLETON
 public:
  static ReceiptLayoutTill* create(QQmlEngine*, QJSEngine*);
};

// What the cart header's order-type segment reads and switches; null
// without a root.
struct OrderTypeTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::OrderTypeTill)
  QML_NAMED_ELEMENT(OrderTypeTill)
  QML_SINGLETON
 public:
  static OrderTypeTill* create(QQmlEngine*, QJSEngine*);
};

// The sale menu pane's view of the till; null without a root.
struct SalePaneTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::SalePaneTill)
  QML_NAMED_ELEMENT(SalePaneTill)
  QML_SINGLETON
 public:
  static SalePaneTill* create(QQmlEngine*, QJSEngine*);
};

// The visible side bar entries; null without a root.
struct SideBarForeign {
  Q_GADGET
  QML_FOREIGN(vel::SideBarListModel)
  QML_NAMED_ELEMENT(SideBar)
  QML_SINGLETON
 public:
  static SideBarListModel* create(QQmlEngine*, QJSEngine*);
};

// The cart panel's layout (expanded at a snap, collapsed, hidden); null
// without a root.
struct CartPanelPrefsForeign {
  Q_GADGET
  QML_FOREIGN(vel::CartPanelPrefs)
  QML_NAMED_ELEMENT(CartPanelPrefs)
  QML_SINGLETON
 public:
  static CartPanelPrefs* create(QQmlEngine*, QJSEngine*);
};

// The account sheet's employee switch, one at a time for the till; null
// without a root.
struct AccountSwitchForeign {
  Q_GADGET
  QML_FOREIGN(vel::EmployeeSwitchFlow)
  QML_NAMED_ELEMENT(AccountSwitch)
  QML_SINGLETON
 public:
  static EmployeeSwitchFlow* create(QQmlEngine*, QJSEngine*);
};

// The cover over the main screen while this device waits for approval;
// null without a root.
struct DevicePendingCoverForeign {
  Q_GADGET
  QML_FOREIGN(vel::DevicePendingCover)
  QML_NAMED_ELEMENT(DevicePendingCover)
  QML_SINGLETON
 public:
  static DevicePendingCover* create(QQmlEngine*, QJSEngine*);
};

// The till's quick mute of its sounds and the manager gate muting for good
// asks; null without a root.
struct QuickMuteForeign {
  Q_GADGET
  QML_FOREIGN(vel::PosQuickMute)
  QML_NAMED_ELEMENT(QuickMute)
  QML_SINGLETON
 public:
  static PosQuickMute* create(QQmlEngine*, QJSEngine*);
};
struct QuickMuteGateForeign {
  Q_GADGET
  QML_FOREIGN(vel::QuickMuteGate)
  QML_NAMED_ELEMENT(QuickMuteGate)
  QML_SINGLETON
 public:
  static QuickMuteGate* create(QQmlEngine*, QJSEngine*);
};

// The pay screen: its methods, pages and confirms; null without a root.
struct PayScreenForeign {
  Q_GADGET
  QML_FOREIGN(vel::PayScreenModel)
  QML_NAMED_ELEMENT(PayScreen)
  QML_SINGLETON
 public:
  static PayScreenModel* create(QQmlEngine*, QJSEngine*);
};

// The checkout factory a pay screen opens a split payment with; null
// without a root.
struct CheckoutForeign {
  Q_GADGET
  QML_FOREIGN(vel::CheckoutFactory)
  QML_NAMED_ELEMENT(Checkout)
  QML_SINGLETON
 public:
  static CheckoutFactory* create(QQmlEngine*, QJSEngine*);
};

// The paid success view and the split tender sheet the app shell hosts over
// every page; null without a root.
struct PaidSuccessForeign {
  Q_GADGET
  QML_FOREIGN(vel::PaidSuccessHost)
  QML_NAMED_ELEMENT(PaidSuccess)
  QML_SINGLETON
 public:
  static PaidSuccessHost* create(QQmlEngine*, QJSEngine*);
};

// The receipt preview the app shell hosts over every page; null without a
// root.
struct ReceiptPreviewForeign {
  Q_GADGET
  QML_FOREIGN(vel::ReceiptPreviewHost)
  QML_NAMED_ELEMENT(ReceiptPreview)
  QML_SINGLETON
 public:
  static ReceiptPreviewHost* create(QQmlEngine*, QJSEngine*);
};

struct SplitTenderForeign {
  Q_GADGET
  QML_FOREIGN(vel::SplitTenderSheet)
  QML_NAMED_ELEMENT(SplitTender)
  QML_SINGLETON
 public:
  static SplitTenderSheet* create(QQmlEngine*, QJSEngine*);
};

// The QR payment's wait the app shell hosts over every page; null without
// a root.
struct QrWaitForeign {
  Q_GADGET
  QML_FOREIGN(vel::QrWaitHost)
  QML_NAMED_ELEMENT(QrWait)
  QML_SINGLETON
 public:
  static QrWaitHost* create(QQmlEngine*, QJSEngine*);
};

// The main screen's navigation: selection, collapse, the sale tab's
// visibility and the live machinery's parts; null without a root.
struct AdaptiveNavigationForeign {
  Q_GADGET
  QML_FOREIGN(vel::AdaptiveNavigation)
  QML_NAMED_ELEMENT(AdaptiveNavigation)
  QML_SINGLETON
 public:
  static AdaptiveNavigation* create(QQmlEngine*, QJSEngine*);
};

struct PosNavCollapseForeign {
  Q_GADGET
  QML_FOREIGN(vel::PosNavCollapse)
  QML_NAMED_ELEMENT(PosNavCollapse)
  QML_SINGLETON
 public:
  static PosNavCollapse* create(QQmlEngine*, QJSEngine*);
};

struct SaleTabVisibilityForeign {
  Q_GADGET
  QML_FOREIGN(vel::SaleTabVisibility)
  QML_NAMED_ELEMENT(SaleTabVisibility)
  QML_SINGLETON
 public:
  static SaleTabVisibility* create(QQmlEngine*, QJSEngine*);
};

struct MainScreenPartsForeign {
  Q_GADGET
  QML_FOREIGN(vel::MainScreenParts)
  QML_NAMED_ELEMENT(MainScreenParts)
  QML_SINGLETON
 public:
  static MainScreenParts* create(QQmlEngine*, QJSEngine*);
};

// The unsynced strip and the sync status button of the main screen.
struct UnsyncedQueueForeign {
  Q_GADGET
  QML_FOREIGN(vel::UnsyncedQueueStripModel)
  QML_NAMED_ELEMENT(UnsyncedQueue)
  QML_SINGLETON
 public:
  static UnsyncedQueueStripModel* create(QQmlEngine*, QJSEngine*);
};

}  // namespace vel
