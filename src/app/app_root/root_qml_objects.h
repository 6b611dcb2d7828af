#pragma once
// The core's QML names: the root's holders under names of their own, so
// that the views of a feature read the feature's own object (CartControls is
// the cart feature's view of the open cart and its controls) and never the
// root's AppProviders, and the core's shared services. A holder is made when
// QML first reads it, as AppProviders makes it; the root keeps it. The QML
// types are the objects' own classes: only the instance comes from here, out
// of the providers the root serves the asking engine (AppProviders::serve)
// and the objects served with them; an engine no root serves gets null.
// Each module's names are in its own header (app_root/modules/).
#include <QtCore/QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "app_root/app_providers.h"
#include "core/widgets/loading_overlay/loading_overlay.h"
#include "core/branding/branding_repository.h"
#include "core/images/image_cache.h"
#include "core/images/store_logo_disk_cache.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/session/device_lock.h"
#include "core/session/store_capabilities.h"
#include "core/session/training_mode.h"
#include "core/theme/pos_theme_controller.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "core/updates/update_required_screen.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/onboarding/domain/setup_checklist.h"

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
  static LoadingOverlay* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<LoadingOverlay>(engine); }
};

// The till's practice sales switch; null without a root.
struct TrainingModeForeign {
  Q_GADGET
  QML_FOREIGN(vel::TrainingMode)
  QML_NAMED_ELEMENT(TrainingMode)
  QML_SINGLETON
 public:
  static TrainingMode* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<TrainingMode>(engine); }
};

// A new store's first steps, for the setup checklist card; null without a root.
struct SetupChecklistForeign {
  Q_GADGET
  QML_FOREIGN(vel::SetupChecklist)
  QML_NAMED_ELEMENT(SetupChecklist)
  QML_SINGLETON
 public:
  static SetupChecklist* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SetupChecklist>(engine); }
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
  static PosZoom* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PosZoom>(engine); }
};
struct ScreenUtilForeign {
  Q_GADGET
  QML_FOREIGN(vel::ScreenUtil)
  QML_NAMED_ELEMENT(ScreenUtil)
  QML_SINGLETON
 public:
  static ScreenUtil* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ScreenUtil>(engine); }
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
  static PosThemeController* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PosThemeController>(engine); }
};

// The till's idle lock, for the main screen's guard and the account sheet;
// null without a root.
struct DeviceLockForeign {
  Q_GADGET
  QML_FOREIGN(vel::DeviceLock)
  QML_NAMED_ELEMENT(DeviceLock)
  QML_SINGLETON
 public:
  static DeviceLock* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<DeviceLock>(engine); }
};

// The till's image cache, which the picture views the menu makes are given
// (`cache: ImageCache`); null without a root.
struct ImageCacheForeign {
  Q_GADGET
  QML_FOREIGN(vel::VelImageCache)
  QML_NAMED_ELEMENT(ImageCache)
  QML_SINGLETON
 public:
  static VelImageCache* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<VelImageCache>(engine); }
};

// The till's store logo bytes, which the logo discs are given (`cache:
// StoreLogoDiskCache`); null without a root.
struct StoreLogoDiskCacheForeign {
  Q_GADGET
  QML_FOREIGN(vel::StoreLogoDiskCache)
  QML_NAMED_ELEMENT(StoreLogoDiskCache)
  QML_SINGLETON
 public:
  static StoreLogoDiskCache* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<StoreLogoDiskCache>(engine); }
};

// What the till's busy chips share, which each chip is given (`peers:
// BusyChipPeers`); null without a root.
struct BusyChipPeersForeign {
  Q_GADGET
  QML_FOREIGN(vel::BusyChipPeers)
  QML_NAMED_ELEMENT(BusyChipPeers)
  QML_SINGLETON
 public:
  static BusyChipPeers* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<BusyChipPeers>(engine); }
};

// The till's yes/no questions, for the views QML makes that ask one
// (`dialogs: VoDialogPresenter`); null without a root.
struct VoDialogPresenterForeign {
  Q_GADGET
  QML_FOREIGN(vel::VoDialogPresenter)
  QML_NAMED_ELEMENT(VoDialogPresenter)
  QML_SINGLETON
 public:
  static VoDialogPresenter* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<VoDialogPresenter>(engine); }
};

// Whether the till saw a hardware keyboard, for the key hints; null without
// a root.
struct KeyboardPresenceForeign {
  Q_GADGET
  QML_FOREIGN(vel::KeyboardPresence)
  QML_NAMED_ELEMENT(KeyboardPresence)
  QML_SINGLETON
 public:
  static KeyboardPresence* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<KeyboardPresence>(engine); }
};

// The till's update-required screen, for the app shell's update gate; null
// without a root.
struct UpdateRequiredForeign {
  Q_GADGET
  QML_FOREIGN(vel::UpdateRequiredModel)
  QML_NAMED_ELEMENT(UpdateRequired)
  QML_SINGLETON
 public:
  static UpdateRequiredModel* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<UpdateRequiredModel>(engine); }
};

// The till's platform branding, for the logo views; null without a root.
struct BrandingForeign {
  Q_GADGET
  QML_FOREIGN(vel::BrandingRepository)
  QML_NAMED_ELEMENT(Branding)
  QML_SINGLETON
 public:
  static BrandingRepository* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<BrandingRepository>(engine); }
};

// The till's paused-store flag, for the app shell's banner; null without a
// root.
struct StoreSyncOnlyForeign {
  Q_GADGET
  QML_FOREIGN(vel::StoreSyncOnly)
  QML_NAMED_ELEMENT(StoreSyncOnly)
  QML_SINGLETON
 public:
  static StoreSyncOnly* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<StoreSyncOnly>(engine); }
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
  static StoreCapabilities* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<StoreCapabilities>(engine); }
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
  static NetStatus* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<NetStatus>(engine); }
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

}  // namespace vel
