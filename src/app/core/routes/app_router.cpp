/*
 * Turns location texts into pages and keeps the stack those pages live on. Each move first
 * resolves its location through the route table, following redirects and building the page's
 * arguments, and only then touches the stack, so a move that fails to resolve leaves it as it was.
 * Every stacked page carries a promise that ends when the page is removed, which is how an opener
 * awaits a result. After a change the view hears stackOperation(), then the observers and
 * locationChanged() follow. The router is found from QML through a property on the engine, so
 * serve() has to run before views use it.
 */
#include "core/routes/app_router.h"

#include <QtQml/QJSValue>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include "core/helpers/cache_helper.h"
#include "core/observability/error_reporter.h"
#include "core/routes/navigation.h"
#include "core/time/clock.h"
#include "core/routes/forced_password_change_args.h"
#include "core/routes/json_route_arg.h"

namespace vel {

namespace {

// The engine's dynamic property that serve() writes and create() reads; the two meet only through
// this name.
constexpr char kServedRouter[] = "velmora.router";

// What services and views reach of the router. A holder that waits may
// keep it past the router (sharedNavigation()): then it shows nothing and
// moves nothing.
class RouterNavigation final : public Navigation {
 public:
  explicit RouterNavigation(AppRouter& router) : router_(&router) {}
  // Mounted means that the view has built a page: entries on the stack are not enough until a
  // navigator is attached and has a current item.
  bool isMounted() const override { return router_ && router_->currentPageItem() != nullptr; }
  // The path alone, without the query: with "/shift?pushed=1" on top this gives "/shift".
  QString currentPath() const override {
    return router_ && router_->depth() > 0 ? router_->entries().last().path : QString();
  }
  // The router's success value is dropped here and in the other moves; a location that cannot be
  // resolved is made known through navigationFailed().
  void go(const QString& location) override {
    if (router_) router_->go(location);
  }
  void goWith(const QString& location, const QVariant& extra) override {
    if (router_) router_->go(location, extra);
  }
  void replace(const QString& location, const QVariant& extra) override {
    if (router_) router_->replace(location, extra);
  }
  void pushOnce(const QString& location) override {
    if (router_) router_->pushPageOnce(location);
  }
  bool canPop() const override { return router_ && router_->canPop(); }
  void pop() override {
    if (router_) router_->pop();
  }

 private:
  // Empties itself when the router is destroyed, which is why each method tests it before use.
  QPointer<AppRouter> router_;
};

// A redirect that goes on redirecting is a fault of the table; stop rather
// than loop.
constexpr int kMaxRedirects = 5;

// An empty map means success with no arguments. Returning nothing instead would make resolve()
// fail the navigation.
std::optional<QVariantMap> noArguments(const QUrlQuery&, const QVariant&, QString*) { return QVariantMap{}; }

RouteDef page(const char* path, const char* name, decltype(RouteDef::arguments) args = &noArguments) {
  return RouteDef{QString::fromLatin1(path), QString::fromLatin1(name), {}, std::move(args)};
}

// The row has no page name, and its argument builder is not reached: resolve() follows redirectTo
// before it builds arguments.
RouteDef redirect(const char* path, const char* to) {
  return RouteDef{QString::fromLatin1(path), {}, QString::fromLatin1(to), &noArguments};
}

// The fragment is cut first, so a "?" behind a "#" does not start a query. "/shift?pushed=1#top"
// gives the path "/shift" and the query "pushed=1"; without a "?" the query is empty.
void splitLocation(const QString& location, QString* path, QUrlQuery* query) {
  QString rest = location;
  const qsizetype hash = rest.indexOf(QLatin1Char('#'));
  if (hash >= 0) rest.truncate(hash);
  const qsizetype q = rest.indexOf(QLatin1Char('?'));
  *path = q < 0 ? rest : rest.left(q);
  *query = QUrlQuery(q < 0 ? QString() : rest.mid(q + 1));
}

bool isNothing(const QVariant& v) { return !v.isValid() || v.isNull(); }

}  // namespace

// Built once, on the first call. resolve() compares whole paths, case included, so "/loginscreen"
// or "/shift/" matches no row and shows the error page. A page named here also needs its file in
// pageSource().
const QList<RouteDef>& AppRouter::routes() {
  static const QList<RouteDef> table = {
      page("/splash", "SplashScreen"),
      page("/onboarding", "OnboardingScreen"),
      page("/LoginScreen", "LoginScreen"),
      page("/pinCodeScreen", "PinCodeScreen",
           [](const QUrlQuery& q, const QVariant&, QString*) -> std::optional<QVariantMap> {
             // Only the exact value "1" locks: a missing key reads as an empty text and gives
             // false, and so does "lock=true".
             return QVariantMap{{QStringLiteral("lock"), q.queryItemValue(QStringLiteral("lock")) == QLatin1String("1")}};
           }),
      page("/branchSelectionScreen", "BranchSelectionScreen"),
      page("/layoutScreen", "LayoutScreen"),
      page("/profileScreen", "ProfileScreen"),
      page("/notifications", "NotificationsInboxPage"),
      page("/notification-preferences", "NotificationPreferencesPage"),
      // "?pushed=1": pushed by the payment prompts, to pop back to them.
      page("/shift", "ShiftConsolePage",
           [](const QUrlQuery& q, const QVariant&, QString*) -> std::optional<QVariantMap> {
             return QVariantMap{{QStringLiteral("pushedAsRoute"), q.queryItemValue(QStringLiteral("pushed")) == QLatin1String("1")}};
           }),
      page("/zreport", "ZreportViewerPage",
           [](const QUrlQuery&, const QVariant& extra, QString* error) -> std::optional<QVariantMap> {
             // Opening the viewer with no report is allowed and gives an empty map; an extra of
             // another type fails the navigation below.
             if (isNothing(extra)) return QVariantMap{{QStringLiteral("report"), QVariantMap{}}};
             if (extra.typeId() == QMetaType::QVariantMap || extra.metaType() == QMetaType::fromType<JsonRouteArg>())
               return QVariantMap{{QStringLiteral("report"), extra}};
             if (error) *error = QStringLiteral("/zreport takes a map from text to values or a JSON object, not %1").arg(QString::fromLatin1(extra.typeName()));
             return std::nullopt;
           }),
      page("/performance", "PersonalPerformancePage"),
      page("/change-password", "ChangePasswordPage",
           [](const QUrlQuery& q, const QVariant& extra, QString*) -> std::optional<QVariantMap> {
             const bool forced = q.queryItemValue(QStringLiteral("forced")) == QLatin1String("true");
             QVariant args;
             // An extra of a different type is ignored rather than refused: forcedArgs then stays
             // an invalid variant, while forced still follows the query.
             if (extra.metaType() == QMetaType::fromType<ForcedPasswordChangeArgs>()) args = extra;
             return QVariantMap{{QStringLiteral("forced"), forced}, {QStringLiteral("forcedArgs"), args}};
           }),
      redirect("/printer-settings", "/hardware-hub"),
      page("/hardware-hub", "DevicesScreen"),
      redirect("/print-station", "/hardware-hub"),
      page("/device-info", "DeviceInfoScreen"),
      page("/scale-settings", "ScaleSettingsScreen"),
      page("/receipt-layout", "ReceiptLayoutScreen"),
      page("/delivery/cod", "CodReconciliationPage"),
      // The driver by id and name, and the hand-in holder its opener shares
      // (none: the page makes its own).
      page("/delivery/cod/ledger", "CodDriverLedgerPage",
           [](const QUrlQuery&, const QVariant& given, QString* error) -> std::optional<QVariantMap> {
             // A page pushes it as a JS object, which comes as a QJSValue.
             const QVariant extra = given.metaType() == QMetaType::fromType<QJSValue>()
                                        ? given.value<QJSValue>().toVariant()
                                        : given;
             // Unlike the fleet route, this one fails the navigation when no map is given, so the
             // ledger does not open without its driver data. Single keys are not checked: a
             // missing driverId becomes 0 and a missing handIn an invalid variant.
             if (extra.typeId() != QMetaType::QVariantMap) {
               if (error) *error = QStringLiteral("/delivery/cod/ledger takes a map with the driver");
               return std::nullopt;
             }
             const QVariantMap in = extra.toMap();
             return QVariantMap{{QStringLiteral("driverId"), in.value(QStringLiteral("driverId")).toInt()},
                                {QStringLiteral("driverName"), in.value(QStringLiteral("driverName")).toString()},
                                {QStringLiteral("handIn"), in.value(QStringLiteral("handIn"))}};
           }),
      // "?driver=<id>": that driver's hand-ins; without it every driver's.
      page("/delivery/cod/audit", "CodAuditPage",
           [](const QUrlQuery& q, const QVariant&, QString*) -> std::optional<QVariantMap> {
             // "?driver=12" gives 12; a missing or non-numeric value gives 0, which stands for
             // every driver.
             return QVariantMap{{QStringLiteral("driverId"), q.queryItemValue(QStringLiteral("driver")).toInt()}};
           }),
      page("/delivery/profit", "DeliveryProfitPage"),
      // Whether the user may manage the fleet, and the store currency.
      page("/delivery/fleet", "FleetPage",
           [](const QUrlQuery&, const QVariant& given, QString*) -> std::optional<QVariantMap> {
             const QVariant extra = given.metaType() == QMetaType::fromType<QJSValue>()
                                        ? given.value<QJSValue>().toVariant()
                                        : given;
             // An extra that is not a map converts to an empty one, so the page still opens, with
             // canManage false and the default currency.
             const QVariantMap in = extra.toMap();
             const QString currency = in.value(QStringLiteral("currency")).toString();
             return QVariantMap{{QStringLiteral("canManage"), in.value(QStringLiteral("canManage")).toBool()},
                                {QStringLiteral("currency"), currency.isEmpty() ? QStringLiteral("SAR") : currency}};
           }),
  };
  return table;
}

// Has to cover the page names of routes() and also RouteErrorPage, which resolve() names itself
// without a table row. A name left out here still resolves, but its view entry carries an empty
// source.
QUrl AppRouter::pageSource(const QString& page) {
  static const QHash<QString, QString> files = {
      {QStringLiteral("SplashScreen"), QStringLiteral("features/splash/presentation/SplashScreen.qml")},
      {QStringLiteral("OnboardingScreen"), QStringLiteral("features/onboarding/presentation/OnboardingScreen.qml")},
      {QStringLiteral("LoginScreen"), QStringLiteral("features/auth/presentation/LoginScreen.qml")},
      {QStringLiteral("PinCodeScreen"), QStringLiteral("features/auth/presentation/PinCodeScreen.qml")},
      {QStringLiteral("BranchSelectionScreen"), QStringLiteral("features/auth/presentation/BranchSelectionScreen.qml")},
      {QStringLiteral("LayoutScreen"), QStringLiteral("features/home/presentation/LayoutScreen.qml")},
      {QStringLiteral("ProfileScreen"), QStringLiteral("features/settings/presentation/ProfileScreen.qml")},
      {QStringLiteral("NotificationsInboxPage"), QStringLiteral("features/notifications/presentation/NotificationsInboxPage.qml")},
      {QStringLiteral("NotificationPreferencesPage"),
       QStringLiteral("features/notifications/presentation/NotificationPreferencesPage.qml")},
      {QStringLiteral("ShiftConsolePage"), QStringLiteral("features/shift/presentation/ShiftConsolePage.qml")},
      {QStringLiteral("ZreportViewerPage"), QStringLiteral("features/shift/presentation/ZreportViewerPage.qml")},
      {QStringLiteral("PersonalPerformancePage"), QStringLiteral("features/performance/presentation/PersonalPerformancePage.qml")},
      {QStringLiteral("ChangePasswordPage"), QStringLiteral("features/auth/presentation/ChangePasswordPage.qml")},
      {QStringLiteral("DevicesScreen"), QStringLiteral("features/printing/presentation/DevicesScreen.qml")},
      {QStringLiteral("DeviceInfoScreen"), QStringLiteral("features/settings/presentation/DeviceInfoScreen.qml")},
      {QStringLiteral("ScaleSettingsScreen"), QStringLiteral("features/settings/presentation/ScaleSettingsScreen.qml")},
      {QStringLiteral("ReceiptLayoutScreen"), QStringLiteral("features/printing/receipts/ReceiptLayoutScreen.qml")},
      {QStringLiteral("CodReconciliationPage"), QStringLiteral("features/delivery/presentation/cod/CodReconciliationPage.qml")},
      {QStringLiteral("CodDriverLedgerPage"), QStringLiteral("features/delivery/presentation/cod/CodDriverLedgerPage.qml")},
      {QStringLiteral("CodAuditPage"), QStringLiteral("features/delivery/presentation/cod/CodAuditPage.qml")},
      {QStringLiteral("DeliveryProfitPage"), QStringLiteral("features/delivery/presentation/cod/DeliveryProfitPage.qml")},
      {QStringLiteral("FleetPage"), QStringLiteral("features/delivery/presentation/fleet/FleetPage.qml")},
      {QStringLiteral("RouteErrorPage"), QStringLiteral("Core/routes/RouteErrorPage.qml")},
  };
  const auto it = files.constFind(page);
  if (it == files.cend()) return {};
  return QUrl(QStringLiteral("qrc:/Velmora/") + *it);
}

// Reads the cache on each call, so the answer follows a sign-in or sign-out. A token stored as
// empty text counts as none.
QString AppRouter::initialLocation() const {
  const auto token = prefs_.getDataString(QStringLiteral("token"));
  return token && !token->isEmpty() ? QStringLiteral("/pinCodeScreen") : QStringLiteral("/LoginScreen");
}

// The navigation object gets *this while the router is still being built; that works because its
// constructor only stores the pointer and calls nothing on it.
AppRouter::AppRouter(CacheHelper& prefs, QObject* parent)
    : QObject(parent), prefs_(prefs), navigation_(std::make_shared<RouterNavigation>(*this)) {}

// Pages still on the stack are not settled here: their promises are destroyed unfinished, which
// ends the futures as cancelled.
AppRouter::~AppRouter() = default;

AppRouter* AppRouter::create(QQmlEngine* engine, QJSEngine*) {
  AppRouter* r = engine ? engine->property(kServedRouter).value<QPointer<AppRouter>>().data() : nullptr;
  // QML would otherwise take ownership of the object a singleton factory returns and delete it
  // with the engine, while the router belongs to C++.
  if (r) QQmlEngine::setObjectOwnership(r, QQmlEngine::CppOwnership);
  return r;
}

// Qt asks create() when the engine first needs the singleton and keeps the answer, so call this
// before loading QML that uses AppRouter. The QPointer lets create() return null once the router
// is gone.
void AppRouter::serve(QQmlEngine& engine) {
  engine.setProperty(kServedRouter, QVariant::fromValue(QPointer<AppRouter>(this)));
}

void AppRouter::start() {
  // A view attached before the start mirrors the first page as any reset.
  if (stack_.isEmpty()) go(kStartLocation);
}

// Changes nothing, so it can be called just to ask where a location leads. An unknown path is not
// a failure but resolves to the error page; failures are arguments the route refuses and too many
// redirects.
std::optional<RouteEntry> AppRouter::resolve(const QString& location, const QVariant& extra, QString* error) const {
  QString current = location;
  // Hop 0 is the location itself, so five redirects may be followed and a sixth fails. With no
  // token, "/" takes two passes: hop 0 turns it into "/LoginScreen" and hop 1 finds that page.
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    QString path;
    QUrlQuery query;
    splitLocation(current, &path, &query);
    if (path.isEmpty() || path == QLatin1String("/")) {
      current = initialLocation();
      continue;
    }
    const RouteDef* def = nullptr;
    for (const RouteDef& r : routes()) {
      if (r.path == path) {
        def = &r;
        break;
      }
    }
    if (!def) {
      RouteEntry e;
      e.location = current;
      e.path = path;
      e.page = QStringLiteral("RouteErrorPage");
      e.isError = true;
      return e;
    }
    if (!def->redirectTo.isEmpty()) {
      // The target replaces the whole location, so the original query is lost:
      // "/printer-settings?x=1" becomes "/hardware-hub". The extra object does reach the target
      // route.
      current = def->redirectTo;
      continue;
    }
    QString why;
    auto props = def->arguments(query, extra, &why);
    if (!props) {
      if (error) *error = why;
      return std::nullopt;
    }
    RouteEntry e;
    e.location = current;
    e.path = path;
    e.page = def->page;
    e.properties = *props;
    return e;
  }
  if (error) *error = QStringLiteral("too many redirects from %1").arg(location);
  return std::nullopt;
}

// go(), replace() and push() pass through here before they change the stack, so a failure is
// reported in one place and the caller just returns.
std::optional<RouteEntry> AppRouter::resolveOrFail(const QString& location, const QVariant& extra) {
  QString why;
  auto entry = resolve(location, extra, &why);
  if (!entry) {
    ErrorReporter::capture(ErrorReporter::Level::Error, QStringLiteral("navigation to %1 failed: %2").arg(location, why));
    emit navigationFailed(location, why);
  }
  return entry;
}

// Ids only grow and are not reused, so an old id cannot match a later page. The error page gets
// its own id as a property because it must hand it back to leaveErrorPage().
AppRouter::Slot AppRouter::makeSlot(RouteEntry entry) {
  entry.id = nextId_++;
  if (entry.isError) entry.properties.insert(QStringLiteral("routeEntryId"), entry.id);
  auto promise = std::make_shared<QPromise<QVariant>>();
  promise->start();
  return Slot{std::move(entry), std::move(promise)};
}

// Clearing the promise makes a second call do nothing. The result is added before finishing, since
// a finished promise takes no more results.
void AppRouter::settle(Slot& slot, const QVariant& result) {
  if (!slot.result) return;
  slot.result->addResult(result);
  slot.result->finish();
  slot.result.reset();
}

QVariantMap AppRouter::toViewEntry(const RouteEntry& e) {
  return {{QStringLiteral("id"), e.id},
          {QStringLiteral("page"), e.page},
          {QStringLiteral("source"), pageSource(e.page)},
          {QStringLiteral("properties"), e.properties},
          {QStringLiteral("location"), e.location}};
}

QList<RouteEntry> AppRouter::entries() const {
  QList<RouteEntry> out;
  for (const Slot& s : stack_) out.append(s.entry);
  return out;
}

QVariantList AppRouter::stackForView() const {
  QVariantList out;
  for (const Slot& s : stack_) out.append(toViewEntry(s.entry));
  return out;
}

// Both pointers serve only for the call: previous points to the caller's copy, and current into
// stack_, where a stack change can invalidate it. Observers run before locationChanged(), so they
// act ahead of QML bindings on the location.
void AppRouter::changed(const std::optional<RouteEntry>& previous) {
  const RouteEntry* current = stack_.isEmpty() ? nullptr : &stack_.last().entry;
  for (RouteObserver* o : std::as_const(observers_)) o->didChangeRoute(previous ? &*previous : nullptr, current);
  emit locationChanged();
}

bool AppRouter::go(const QString& location, const QVariant& extra) {
  auto entry = resolveOrFail(location, extra);
  if (!entry) return false;
  std::optional<RouteEntry> previous;
  if (!stack_.isEmpty()) previous = stack_.last().entry;
  QList<Slot> old;
  // The new page is on the stack before the old ones are settled, so code that wakes on an old
  // future already finds the new location. Those futures yield an invalid variant.
  old.swap(stack_);
  stack_.append(makeSlot(*entry));
  for (Slot& s : old) settle(s, {});
  emit stackOperation(QStringLiteral("reset"), toViewEntry(stack_.last().entry));
  changed(previous);
  return true;
}

bool AppRouter::replace(const QString& location, const QVariant& extra) {
  // With nothing to replace this becomes go(), and the view hears "reset" rather than "replace".
  if (stack_.isEmpty()) return go(location, extra);
  auto entry = resolveOrFail(location, extra);
  if (!entry) return false;
  Slot old = stack_.takeLast();
  stack_.append(makeSlot(*entry));
  // Only the top page's future ends; pages beneath keep theirs pending. Settling leaves old.entry
  // intact for changed() below.
  settle(old, {});
  emit stackOperation(QStringLiteral("replace"), toViewEntry(stack_.last().entry));
  changed(old.entry);
  return true;
}

QFuture<QVariant> AppRouter::push(const QString& location, const QVariant& extra) {
  auto entry = resolveOrFail(location, extra);
  // A failed push looks to the awaiting caller like a page closed without a result: the future is
  // ready at once with an invalid variant.
  if (!entry) return QtFuture::makeReadyFuture(QVariant());
  std::optional<RouteEntry> previous;
  if (!stack_.isEmpty()) previous = stack_.last().entry;
  stack_.append(makeSlot(*entry));
  // Taken before the signals go out, because a handler may navigate and leave another page on top.
  QFuture<QVariant> result = stack_.last().result->future();
  emit stackOperation(QStringLiteral("push"), toViewEntry(stack_.last().entry));
  changed(previous);
  return result;
}

// Compares the location text only, not the extra. A dropped call does not renew the window: calls
// at 0, 500 and 800 ms push, drop and push, as 800 is measured from 0.
QFuture<QVariant> AppRouter::pushOnce(const QString& location, const QVariant& extra) {
  const qint64 now = Clock::nowMs();
  if (lastOnceLocation_ && *lastOnceLocation_ == location && now - lastOnceAtMs_ < kPushOnceWindowMs)
    return QtFuture::makeReadyFuture(QVariant());
  lastOnceLocation_ = location;
  lastOnceAtMs_ = now;
  return push(location, extra);
}

QFuture<void> AppRouter::pushUntilGone(const QString& location, const QVariant& extra) {
  return push(location, extra).then([](const QVariant&) {});
}

// makeSlot() alone advances nextId_, and a push that fails to resolve does not get that far, so a
// moved counter means a page was added. The error page counts as one.
bool AppRouter::pushPage(const QString& location, const QVariant& extra) {
  const int before = nextId_;
  push(location, extra);
  return nextId_ != before;
}

bool AppRouter::pushPageOnce(const QString& location, const QVariant& extra) {
  const int before = nextId_;
  pushOnce(location, extra);
  return nextId_ != before;
}

bool AppRouter::pop(const QVariant& result) {
  // The last page stays, so the view is not left empty; false also covers an empty stack.
  if (stack_.size() <= 1) return false;
  Slot top = stack_.takeLast();
  emit stackOperation(QStringLiteral("pop"), toViewEntry(top.entry));
  changed(top.entry);
  // Settled last, so an opener that awaits the result resumes once the view and observers have
  // been told and its own page is on top again. The "pop" operation names the removed page, not
  // the one now shown.
  settle(top, result);
  return true;
}

void AppRouter::leaveErrorPage(int entryId) {
  if (stack_.isEmpty()) return;
  const RouteEntry& top = stack_.last().entry;
  // The call comes after a frame, when the user may have moved on; the id check keeps a late call
  // from replacing another page, even a newer error page.
  if (top.id != entryId || !top.isError) return;
  replace(initialLocation());
}

void AppRouter::attachNavigator(QQuickItem* stackView) { navigator_ = stackView; }

// Reads the StackView's currentItem by property name; null too when the view has been destroyed,
// as navigator_ is a QPointer.
QQuickItem* AppRouter::currentPageItem() const {
  if (!navigator_) return nullptr;
  return navigator_->property("currentItem").value<QQuickItem*>();
}

// Null and repeated additions are ignored, so an observer hears each change once. It must be
// removed before it is destroyed, because changed() calls the raw pointers.
void AppRouter::addObserver(RouteObserver* observer) {
  if (observer && !observers_.contains(observer)) observers_.append(observer);
}

void AppRouter::removeObserver(RouteObserver* observer) { observers_.removeAll(observer); }

}  // namespace vel
