#pragma once
// Page navigation: one router maps location texts (a path with an optional
// query) to pages and keeps the stack of pages shown. A QML StackView (the
// root navigator) mirrors the stack through stackOperation().
//
// Every navigation runs the top-level redirect first (an empty path or "/"
// goes to the initial location), then the route's own redirect. A location
// that matches no route shows the error page, which sends the user on to the
// initial location after its first frame.
//
// UI thread only.
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

#include "core/routes/navigation.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class CacheHelper;

// One page on the stack.
struct RouteEntry {
  int id = 0;
  QString location;         // after redirects, query included
  QString path;
  QString page;             // the page's QML type name
  QVariantMap properties;   // the page's arguments, taken from the location and the extra object
  bool isError = false;     // the unknown-location page
};

// One row of the route table.
struct RouteDef {
  QString path;
  QString page;        // empty for a redirect-only route
  QString redirectTo;  // where a redirect-only route sends the user
  // Builds the page's arguments; nothing (with *error set) fails the navigation.
  std::function<std::optional<QVariantMap>(const QUrlQuery& query, const QVariant& extra, QString* error)> arguments;
};

// Sees every change of the top page (notices clear on route changes).
class RouteObserver {
 public:
  virtual ~RouteObserver() = default;
  virtual void didChangeRoute(const RouteEntry* previous, const RouteEntry* current) = 0;
};

class AppRouter : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)
  Q_PROPERTY(QString currentPageName READ currentPageName NOTIFY locationChanged)
  Q_PROPERTY(int depth READ depth NOTIFY locationChanged)

 public:
  static inline const QString kStartLocation = QStringLiteral("/splash");
  static constexpr qint64 kPushOnceWindowMs = 700;

  // The root makes one router over its store (`prefs`, which outlives the
  // router); it shows nothing until start().
  explicit AppRouter(CacheHelper& prefs, QObject* parent = nullptr);
  ~AppRouter() override;

  // QML's AppRouter (AppRouterForeign): the router served to that engine,
  // or null.
  static AppRouter* create(QQmlEngine* engine, QJSEngine*);
  // Makes this the router `engine`'s views read as AppRouter.
  void serve(QQmlEngine& engine);

  // Puts the start location ("/splash") as the only page; nothing when a
  // page is shown already.
  void start();

  // The moves services and views make, through this router.
  Navigation& navigation() { return *navigation_; }
  // The same, for a holder that may outlive the router (the shared client's
  // session port, a sign-out under way): once the router is gone it shows
  // nothing and moves nothing.
  std::shared_ptr<Navigation> sharedNavigation() const { return navigation_; }

  // The 23 routes, in order.
  static const QList<RouteDef>& routes();
  // "/pinCodeScreen" while a non-empty token is cached, else "/LoginScreen".
  QString initialLocation() const;
  // The QML file of a page type name; empty for an unknown name.
  static QUrl pageSource(const QString& page);

  // Resolves a location (redirects applied) to the page it shows; nothing
  // when the navigation fails (error says why).
  std::optional<RouteEntry> resolve(const QString& location, const QVariant& extra = {}, QString* error = nullptr) const;

  // Makes the location the only page.
  Q_INVOKABLE bool go(const QString& location, const QVariant& extra = QVariant());
  // Puts the location in place of the top page.
  Q_INVOKABLE bool replace(const QString& location, const QVariant& extra = QVariant());
  // Pushes the location; the future yields the result the page is popped
  // with (nothing when it is removed otherwise, or the push failed).
  QFuture<QVariant> push(const QString& location, const QVariant& extra = QVariant());
  // Pushes unless the same location was pushed through here less than
  // 700 ms ago; a dropped push yields nothing at once. Only the last
  // location is remembered; pushes made with push() are not.
  QFuture<QVariant> pushOnce(const QString& location, const QVariant& extra = QVariant());
  // Pushes the location for a caller that awaits only the page's end: the
  // future finishes when it is popped or removed, and also when the router
  // goes first, where a push's own future ends cancelled with no result to
  // read.
  QFuture<void> pushUntilGone(const QString& location, const QVariant& extra = QVariant());
  // QML forms: true when a page was pushed.
  Q_INVOKABLE bool pushPage(const QString& location, const QVariant& extra = QVariant());
  Q_INVOKABLE bool pushPageOnce(const QString& location, const QVariant& extra = QVariant());
  Q_INVOKABLE bool pop(const QVariant& result = QVariant());
  Q_INVOKABLE bool canPop() const { return stack_.size() > 1; }

  // Called by the error page after its first frame: when it is still the
  // top page, the initial location replaces it.
  Q_INVOKABLE void leaveErrorPage(int entryId);

  QString location() const { return stack_.isEmpty() ? QString() : stack_.last().entry.location; }
  QString currentPageName() const { return stack_.isEmpty() ? QString() : stack_.last().entry.page; }
  int depth() const { return int(stack_.size()); }
  QList<RouteEntry> entries() const;
  // The stack for the view that attaches: [{id, page, source, properties, location}].
  Q_INVOKABLE QVariantList stackForView() const;
  static QVariantMap toViewEntry(const RouteEntry& entry);

  // The root navigator (the StackView); the current page item through it
  // (PageName.ctx), or null before the first page is built.
  Q_INVOKABLE void attachNavigator(QQuickItem* stackView);
  QQuickItem* navigator() const { return navigator_; }
  QQuickItem* currentPageItem() const;

  // Not owned.
  void addObserver(RouteObserver* observer);
  void removeObserver(RouteObserver* observer);

 signals:
  // op: "reset" (the stack is now just entry), "push", "replace", "pop".
  void stackOperation(const QString& op, const QVariantMap& entry);
  void locationChanged();
  void navigationFailed(const QString& location, const QString& reason);

 private:
  struct Slot {
    RouteEntry entry;
    std::shared_ptr<QPromise<QVariant>> result;
  };
  std::optional<RouteEntry> resolveOrFail(const QString& location, const QVariant& extra);
  Slot makeSlot(RouteEntry entry);
  static void settle(Slot& slot, const QVariant& result);
  void changed(const std::optional<RouteEntry>& previous);

  CacheHelper& prefs_;
  QList<Slot> stack_;
  int nextId_ = 1;
  QPointer<QQuickItem> navigator_;
  QList<RouteObserver*> observers_;
  std::optional<QString> lastOnceLocation_;
  qint64 lastOnceAtMs_ = 0;
  std::shared_ptr<Navigation> navigation_;
};

// QML's AppRouter. Through a wrapper: Qt would make a default-constructible
// type's singleton itself, one per engine, instead of asking create().
struct AppRouterForeign {
  Q_GADGET
  QML_FOREIGN(vel::AppRouter)
  QML_NAMED_ELEMENT(AppRouter)
  QML_SINGLETON
 public:
  static AppRouter* create(QQmlEngine* engine, QJSEngine* js) { return AppRouter::create(engine, js); }
};

}  // namespace vel
