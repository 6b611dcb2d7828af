#pragma once
// In-app notices: the value of one notice, the sanitiser that keeps raw
// technical and server text away from the cashier, the host state that
// shows at most two notices with their hide timers, and the static facade
// every screen and background service calls.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

#include "core/routes/app_router.h"
#include "core/state/list_model.h"


namespace vel {

class ClockTimer;
class Failures;

enum class NoticeKind { info, success, warning, error, offline };

QString noticeKindName(NoticeKind kind);
std::optional<NoticeKind> noticeKindFromName(const QString& name);
// Hide delay in ms; nothing for errors (they stay until closed).
std::optional<qint64> noticeAutoHideMs(NoticeKind kind);

struct NoticeParts {
  QString title;
  std::optional<QString> detail;
  bool operator==(const NoticeParts&) const = default;
};

struct NoticeData {
  int id = 0;
  NoticeKind kind = NoticeKind::info;
  QString text;
  std::optional<QString> detail;
  std::optional<QString> actionLabel;
  std::function<void()> onAction;
  bool sticky = false;
  QString icon;
  QString leading;

  // Title and detail for display: an explicit detail wins; otherwise the
  // text is split at its first line feed, else at " — ".
  NoticeParts parts() const;
  // 1, 2, 3 ... for the life of the process.
  static int nextId();
};

// Options of AppNotice::show.
struct NoticeOptions {
  NoticeKind kind = NoticeKind::info;
  std::optional<QString> detail;
  std::optional<QString> actionLabel;
  std::function<void()> onAction;
  bool sticky = false;
  QString icon;
  QString leading;
};

// A shown notice as its banner reads it.
struct NoticeRow {
  int id = 0;
  // {id, kind, title, detail, actionLabel, hasAction, sticky, icon, leading}
  QVariantMap notice;
  bool operator==(const NoticeRow&) const = default;
};

// One host's shown notices (newest first) and their timers. The QML
// AppNoticeHost holds one; the root's is the global one.
class AppNoticeHostState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool global READ isGlobal WRITE setGlobal NOTIFY globalChanged)
  // A local host (inside a dialog or sheet) takes notices only while its
  // dialog is the top-most one; the dialog keeps this up to date.
  Q_PROPERTY(bool onTop READ onTop WRITE setOnTop NOTIFY onTopChanged)
  Q_PROPERTY(QQuickItem* hostItem READ hostItem WRITE setHostItem NOTIFY hostItemChanged)
  // The shown notices, newest first; roles noticeId and notice (the map of
  // noticesForView()).
  Q_PROPERTY(QAbstractListModel* notices READ noticeRows CONSTANT)

 public:
  static constexpr int kMaxShown = 2;

  explicit AppNoticeHostState(QObject* parent = nullptr);
  ~AppNoticeHostState() override;

  static AppNoticeHostState* globalHost();
  // The nearest host around `item` (walking up the item tree), or null.
  static AppNoticeHostState* nearest(QQuickItem* item);

  bool isGlobal() const { return global_; }
  void setGlobal(bool global);
  bool onTop() const { return onTop_; }
  void setOnTop(bool v);
  QQuickItem* hostItem() const { return hostItem_; }
  void setHostItem(QQuickItem* item);

  void present(NoticeData notice);
  Q_INVOKABLE void dismissOne(int id);
  Q_INVOKABLE void dismiss();
  // The banner's action: closes the notice first, then runs its action.
  Q_INVOKABLE void runAction(int id);

  const QList<NoticeData>& shown() const { return shown_; }
  QList<int> shownIds() const;
  bool hasTimer(int id) const { return timers_.contains(id); }
  QVariantList noticesForView() const;
  ListModel<NoticeRow>* rows() const { return rows_.get(); }
  QAbstractListModel* noticeRows() const { return rows_.get(); }

 signals:
  void globalChanged();
  void onTopChanged();
  void hostItemChanged();
  void noticesChanged();

 private:
  void cancelTimer(int id);
  // Hands the shown notices to the list and tells the listeners.
  void shownChanged();

  bool global_ = false;
  bool onTop_ = true;
  QPointer<QQuickItem> hostItem_;
  QList<NoticeData> shown_;
  QHash<int, ClockTimer*> timers_;
  std::unique_ptr<ListModel<NoticeRow>> rows_;
};

class AppNotice {
 public:
  // The fixed texts (their translation, else the Arabic fallback).
  static QString networkText();
  static QString genericText();
  static QString doneText();

  static bool looksLikeNetwork(const QString& text);
  static bool looksTechnical(const QString& text);
  static bool looksLikeRawKey(const QString& text);
  static bool looksEnglishOnly(const QString& text);
  // The text to show for the kind, or nothing (no notice).
  static std::optional<QString> sanitize(const QString& text, NoticeKind kind, bool arabic = true);
  // A failure's text, sanitised as an error; never empty or technical.
  // `value` may be a Failure, a text or anything convertible to text.
  static QString messageFor(const QVariant& value, std::optional<bool> arabic = std::nullopt);
  static QString messageFor(const Failures& failure, std::optional<bool> arabic = std::nullopt);
  static QString messageForText(const std::optional<QString>& text, std::optional<bool> arabic = std::nullopt);
  // An error notice with messageFor(failure).
  static int failure(QQuickItem* context, const Failures& failure);

  // `context` is the item the call comes from (null for none). Returns the
  // id of the notice shown, or 0 when nothing was shown.
  static int show(QQuickItem* context, const QString& text, NoticeOptions options = {});
  static int info(QQuickItem* context, const QString& text);
  static int success(QQuickItem* context, const QString& text, std::optional<QString> detail = {});
  static int warning(QQuickItem* context, const QString& text, std::optional<QString> detail = {});
  static int error(QQuickItem* context, const QString& text, std::optional<QString> detail = {});
  static int offline(QQuickItem* context, const QString& text, std::optional<QString> detail = {});
  static int showGlobal(const QString& text, NoticeKind kind = NoticeKind::info, std::optional<QString> detail = {});

  // Notices that found no host and no live context (tests read it).
  static int droppedCount();
};

// QML face of AppNotice: AppNotices.show(item, text, {kind, detail,
// actionLabel, onAction, sticky, icon}).
class QmlAppNotice : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppNotices)
  QML_SINGLETON

 public:
  Q_INVOKABLE int show(QQuickItem* context, const QString& text, const QVariantMap& options = {});
  Q_INVOKABLE QString sanitize(const QString& text, const QString& kind, bool arabic = true) const;
  Q_INVOKABLE QString messageFor(const QVariant& value) const { return AppNotice::messageFor(value); }
};

// A new page on top (a push, replace or reset: the new top entry is younger
// than the old one) clears the app-wide notice once the current event is
// done; popping back to an older page does not. The composition root makes
// the till's one and has it follow the router.
class AppNoticeRouteObserver final : public RouteObserver {
 public:
  AppNoticeRouteObserver() = default;
  ~AppNoticeRouteObserver() override;
  AppNoticeRouteObserver(const AppNoticeRouteObserver&) = delete;
  AppNoticeRouteObserver& operator=(const AppNoticeRouteObserver&) = delete;

  // Follows `router` from now on (and no other it followed before).
  void follow(AppRouter& router);
  // The router it follows, or null (none yet, or it is gone).
  AppRouter* router() const { return router_; }

  void didChangeRoute(const RouteEntry* previous, const RouteEntry* current) override;

 private:
  QPointer<AppRouter> router_;
};

}  // namespace vel
