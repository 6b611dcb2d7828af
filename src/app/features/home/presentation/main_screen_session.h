#pragma once
// The signed-in session's live machinery while the main screen is shown:
// it joins the realtime channel, starts the background services 2 s after
// the screen opens, turns order events, deltas, pulses and availability
// events into updates of the orders list, the table order, the menu and the
// alerts, follows changes of rights and store capabilities in the
// navigation, saves the open cart when the till goes to the background or
// closes, and stops what it started when the screen goes.
//
// The main screen makes one (QML: MainScreenSession { parts: MainScreenPorts;
// navigation: AdaptiveNavigation }); it opens once its properties are set.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QWindow>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/time/clock.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/home/presentation/main_screen_parts.h"
#include "features/home/presentation/sale_tab_visibility.h"



namespace vel {

// The till's lifecycle as the desktop gives it: a restored window is
// resumed, a minimised one paused, a closed one detached; a focus loss is
// inactive and does nothing.
enum class AppLifecycle { resumed, inactive, paused, detached };

class MainScreenSession : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(vel::MainScreenPorts* parts READ parts WRITE setParts NOTIFY partsChanged)
  Q_PROPERTY(vel::AdaptiveNavigation* navigation READ navigation WRITE setNavigation NOTIFY partsChanged)
  Q_PROPERTY(vel::SaleTabVisibility* saleTab READ saleTab WRITE setSaleTab NOTIFY partsChanged)
  // The main state whose placement reports the screen reacts to.
  Q_PROPERTY(vel::LayoutCubit* layout READ layout WRITE setLayout NOTIFY partsChanged)
  // The window whose minimise, restore and close are the till's lifecycle.
  Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY partsChanged)
  Q_PROPERTY(bool started READ started NOTIFY startedChanged)

 public:
  static constexpr qint64 kStartDelayMs = 2000;
  static constexpr qint64 kDebounceMs = 500;
  static constexpr qint64 kCatalogFallbackMs = 600'000;

  explicit MainScreenSession(QObject* parent = nullptr);
  ~MainScreenSession() override;

  MainScreenPorts* parts() const { return parts_; }
  void setParts(MainScreenPorts* parts) { parts_ = parts; emit partsChanged(); }
  AdaptiveNavigation* navigation() const { return navigation_; }
  void setNavigation(AdaptiveNavigation* navigation) { navigation_ = navigation; emit partsChanged(); }
  SaleTabVisibility* saleTab() const { return saleTab_; }
  void setSaleTab(SaleTabVisibility* tab) { saleTab_ = tab; emit partsChanged(); }
  LayoutCubit* layout() const { return layout_; }
  void setLayout(LayoutCubit* layout);
  // What the screen does on one of the main state's reports.
  static void reactToMainState(const LayoutState& state, MainScreenPorts& parts);
  QWindow* window() const { return window_; }
  void setWindow(QWindow* window);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void classBegin() override {}
  void componentComplete() override { open(); }

  // Subscribes, joins the channel and schedules the delayed start. Once.
  void open();
  // Stops what the screen started. Once; also when it is destroyed.
  void close();
  bool isShown() const { return opened_ && !closed_; }
  bool started() const { return started_; }
  void lifecycle(AppLifecycle state);
  // The window's minimised and restored states as the lifecycle.
  static std::optional<AppLifecycle> lifecycleForVisibility(bool wasMinimized, bool minimized);

  // The back gesture: another pane goes back to the sale pane; on the sale
  // pane the till asks whether to leave (once at a time).
  Q_INVOKABLE void back();
  bool leaving() const { return leaving_; }

  // The order ids the running debounce will offer.
  QStringList pendingCreatedOrders() const { return pendingCreated_; }

 signals:
  void partsChanged();
  void startedChanged();

 private:
  void startBackgroundWork();
  // The first-run gates once the screen's first frame is out.
  void afterFirstFrame();
  void onOrderEvent(const OrderChangedEvent& event);
  void onDebounce();
  void onOrderDelta(const OrderDelta& delta);
  void onPulse(const SyncPulse& pulse);
  void onCatalogTick();
  void onInventory(const InventoryEvent& event);
  void onCapabilitiesChanged();
  void onRightsChanged(const QStringList& before);

  QPointer<MainScreenPorts> parts_;
  QPointer<AdaptiveNavigation> navigation_;
  QPointer<SaleTabVisibility> saleTab_;
  QPointer<QWindow> window_;
  QPointer<LayoutCubit> layout_;
  QMetaObject::Connection layoutSubscription_;
  int lastEmission_ = -1;
  QList<QMetaObject::Connection> subscriptions_;
  QList<QMetaObject::Connection> windowSubscriptions_;
  ClockTimer startTimer_;
  ClockTimer debounce_;
  ClockTimer* catalogFallback_ = nullptr;
  QStringList pendingCreated_;
  std::optional<int> lastPendingApprovals_;
  std::optional<QString> lastSettingsVersion_;
  QStringList visibleIds_;
  bool opened_ = false;
  bool closed_ = false;
  bool started_ = false;
  // Its first frame is out (counted once on the main screen's parts).
  bool drawn_ = false;
  bool foreground_ = true;
  bool minimized_ = false;
  bool leaving_ = false;
};

}  // namespace vel
