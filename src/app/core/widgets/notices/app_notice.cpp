/*
 * Turns messages, including raw error texts, into short notices and shows them on a host.
 * AppNotice::show filters the text through sanitize, builds a NoticeData and passes it to the
 * nearest usable host or else the global one. The host keeps its notices newest first, times them
 * out and mirrors them into a list model for QML. The host list, the global slot and the counters
 * are plain statics shared by all hosts, so this code belongs on the GUI thread. A route observer
 * empties the global host when a newer route appears.
 */
#include "core/widgets/notices/app_notice.h"

#include <QtCore/QRegularExpression>
#include <QtQml/QJSValue>
#include <QtQuick/QQuickItem>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/time/clock.h"

namespace vel {

namespace {

// Raw pointers, not owned: each host adds itself on construction and removes itself on
// destruction.
QList<AppNoticeHostState*>& hosts() {
  static QList<AppNoticeHostState*> list;
  return list;
}
AppNoticeHostState*& globalSlot() {
  static AppNoticeHostState* slot = nullptr;
  return slot;
}
int& idCounter() {
  static int counter = 0;
  return counter;
}
int& dropped() {
  static int n = 0;
  return n;
}

QString fixedText(const char* key, const char* arabicFallback) {
  const QString k = QString::fromLatin1(key);
  const QString t = translate(k);
  // An empty result and the key itself both count as a missing translation; otherwise the cashier
  // would read "notice.generic".
  if (t.isEmpty() || t == k) return QString::fromUtf8(arabicFallback);
  return t;
}

// The kinds that must show something: sanitize gives them the generic text where an info notice
// would be dropped.
bool isStrict(NoticeKind kind) {
  return kind == NoticeKind::error || kind == NoticeKind::warning || kind == NoticeKind::offline;
}

}  // namespace

QString noticeKindName(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::info: return QStringLiteral("info");
    case NoticeKind::success: return QStringLiteral("success");
    case NoticeKind::warning: return QStringLiteral("warning");
    case NoticeKind::error: return QStringLiteral("error");
    case NoticeKind::offline: return QStringLiteral("offline");
  }
  return QStringLiteral("info");
}

std::optional<NoticeKind> noticeKindFromName(const QString& name) {
  // Compares with the names noticeKindName gives, so the two directions cannot drift apart; a new
  // kind must also join this list.
  for (NoticeKind k : {NoticeKind::info, NoticeKind::success, NoticeKind::warning, NoticeKind::error,
                       NoticeKind::offline})
    if (noticeKindName(k) == name) return k;
  return std::nullopt;
}

// No value means no timer: an error stays until it is dismissed, repeated, pushed out by newer
// notices or cleared with the route.
std::optional<qint64> noticeAutoHideMs(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::info:
    case NoticeKind::success: return 3000;
    case NoticeKind::warning:
    case NoticeKind::offline: return 6000;
    case NoticeKind::error: return std::nullopt;
  }
  return std::nullopt;
}

// The first id is 1, which leaves 0 free for show() to mean that nothing was shown.
int NoticeData::nextId() { return ++idCounter(); }

NoticeParts NoticeData::parts() const {
  const QString t = text.trimmed();
  // An explicit detail wins, and the text is then kept whole even if it contains a separator.
  if (detail && !detail->trimmed().isEmpty()) return {t, detail->trimmed()};
  for (const QString& sep : {QStringLiteral("\n"), QStringLiteral(" — ")}) {
    const qsizetype i = t.indexOf(sep);
    // Text is needed on both sides of the separator. "Saved — printing" becomes "Saved" and
    // "printing". A line break is tried before the dash, so a text with both splits at the break.
    if (i > 0 && i < t.size() - sep.size()) {
      const QString title = t.left(i).trimmed();
      const QString rest = t.mid(i + sep.size()).trimmed();
      if (!title.isEmpty() && !rest.isEmpty()) return {title, rest};
    }
  }
  return {t, std::nullopt};
}

// ---- host state ------------------------------------------------------------

AppNoticeHostState::AppNoticeHostState(QObject* parent)
    : QObject(parent),
      rows_(std::make_unique<ListModel<NoticeRow>>(
          [](const NoticeRow& r) { return QString::number(r.id); },
          std::vector<ListModel<NoticeRow>::Role>{
              {"noticeId", [](const NoticeRow& r) { return QVariant(r.id); }},
              {"notice", [](const NoticeRow& r) { return QVariant(r.notice); }},
          })) {
  hosts().append(this);
}

AppNoticeHostState::~AppNoticeHostState() {
  for (ClockTimer* t : std::as_const(timers_)) delete t;
  timers_.clear();
  // The list and the slot hold bare pointers, so nearest() and globalHost() would hand out a dead
  // host if these two steps were left out.
  hosts().removeAll(this);
  if (globalSlot() == this) globalSlot() = nullptr;
}

AppNoticeHostState* AppNoticeHostState::globalHost() { return globalSlot(); }

AppNoticeHostState* AppNoticeHostState::nearest(QQuickItem* item) {
  // Climbs from the item towards the root and compares each level with every host, so the
  // innermost host around the item wins.
  for (QQuickItem* it = item; it; it = it->parentItem())
    for (AppNoticeHostState* h : std::as_const(hosts()))
      if (h->hostItem_ == it) return h;
  return nullptr;
}

void AppNoticeHostState::setGlobal(bool global) {
  if (global_ == global) return;
  global_ = global;
  if (global) globalSlot() = this;
  else if (globalSlot() == this) globalSlot() = nullptr;
  emit globalChanged();
}

void AppNoticeHostState::setOnTop(bool v) {
  if (onTop_ == v) return;
  onTop_ = v;
  emit onTopChanged();
}

void AppNoticeHostState::setHostItem(QQuickItem* item) {
  if (hostItem_ == item) return;
  hostItem_ = item;
  emit hostItemChanged();
}

void AppNoticeHostState::cancelTimer(int id) {
  // take() gives null for a notice without a timer, such as an error or a sticky one.
  if (ClockTimer* t = timers_.take(id)) {
    t->stop();
    // This can run inside the timer's own timeout, through dismissOne; deleting the sender at once
    // would pull it away under its signal.
    t->deleteLater();
  }
}

void AppNoticeHostState::present(NoticeData notice) {
  // Goes backwards so that removing an entry does not shift the ones still to be checked.
  for (qsizetype i = shown_.size() - 1; i >= 0; --i) {
    const NoticeData& n = shown_[i];
    // Any new notice removes the sticky ones. An equal notice is removed as well, so a repeated
    // error shows once, on top, and a repeated info gets its full time again.
    if (n.sticky || (n.kind == notice.kind && n.text == notice.text)) {
      // Must come before removeAt, because n refers to the entry that is about to go.
      cancelTimer(n.id);
      shown_.removeAt(i);
    }
  }
  // Copied now because notice is moved into the list below and must not be read after that.
  const int id = notice.id;
  const bool sticky = notice.sticky;
  const NoticeKind kind = notice.kind;
  shown_.prepend(std::move(notice));
  // New notices go in front, so the last entry is the oldest.
  while (shown_.size() > kMaxShown) {
    cancelTimer(shown_.last().id);
    shown_.removeLast();
  }
  shownChanged();
  if (sticky) return;
  if (const auto ms = noticeAutoHideMs(kind)) {
    auto* timer = new ClockTimer(this);
    timer->setSingleShot(true);
    // Captures the id and not a position, since positions shift with each new notice. If the
    // notice is already gone, dismissOne finds nothing and does nothing.
    connect(timer, &ClockTimer::timeout, this, [this, id] { dismissOne(id); });
    timers_.insert(id, timer);
    timer->start(*ms);
  }
}

void AppNoticeHostState::dismissOne(int id) {
  for (qsizetype i = 0; i < shown_.size(); ++i) {
    if (shown_[i].id != id) continue;
    cancelTimer(id);
    shown_.removeAt(i);
    shownChanged();
    return;
  }
}

void AppNoticeHostState::dismiss() {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    it.value()->stop();
    it.value()->deleteLater();
  }
  timers_.clear();
  // With nothing shown there is no change to announce, so QML gets no signal.
  if (shown_.isEmpty()) return;
  shown_.clear();
  shownChanged();
}

void AppNoticeHostState::runAction(int id) {
  for (const NoticeData& n : std::as_const(shown_)) {
    if (n.id != id) continue;
    // The copy is needed because dismissOne destroys the entry n refers to. The notice goes first,
    // so an action that shows a new notice works on a settled list, and the return keeps the loop
    // from walking on over a changed one.
    const auto action = n.onAction;
    dismissOne(id);
    if (action) action();
    return;
  }
}

QList<int> AppNoticeHostState::shownIds() const {
  QList<int> ids;
  for (const NoticeData& n : shown_) ids.append(n.id);
  return ids;
}

namespace {
QVariantMap noticeForView(const NoticeData& n) {
  const NoticeParts p = n.parts();
  // Missing optional values become empty strings, so QML can bind to them directly. hasAction
  // needs both a label and a callback; a label alone offers no button.
  return QVariantMap{
      {QStringLiteral("id"), n.id},
      {QStringLiteral("kind"), noticeKindName(n.kind)},
      {QStringLiteral("title"), p.title},
      {QStringLiteral("detail"), p.detail.value_or(QString())},
      {QStringLiteral("actionLabel"), n.actionLabel.value_or(QString())},
      {QStringLiteral("hasAction"), n.actionLabel && !n.actionLabel->isEmpty() && bool(n.onAction)},
      {QStringLiteral("sticky"), n.sticky},
      {QStringLiteral("icon"), n.icon},
      {QStringLiteral("leading"), n.leading},
  };
}
}  // namespace

QVariantList AppNoticeHostState::noticesForView() const {
  QVariantList list;
  for (const NoticeData& n : shown_) list.append(noticeForView(n));
  return list;
}

// Has to follow every change of shown_: the model rows are copies, and the view would otherwise
// keep the old ones.
void AppNoticeHostState::shownChanged() {
  std::vector<NoticeRow> next;
  next.reserve(std::size_t(shown_.size()));
  for (const NoticeData& n : shown_) next.push_back({n.id, noticeForView(n)});
  rows_->replace(std::move(next));
  emit noticesChanged();
}

// ---- sanitiser -------------------------------------------------------------

QString AppNotice::networkText() {
  return fixedText("notice.network", "مفيش نت دلوقتي — اتأكد من الواي فاي وجرّب تاني");
}
QString AppNotice::genericText() { return fixedText("notice.generic", "حصلت مشكلة — جرّب تاني"); }
QString AppNotice::doneText() { return fixedText("notice.done", "تمام"); }

// Looks for known wording anywhere in the text, in any letter case. The English "notice.network"
// text matches "No Internet" itself, so filtering it twice gives the same text.
bool AppNotice::looksLikeNetwork(const QString& text) {
  // The last names are this client's own error kinds as they appear in its
  // error texts (TransportError::describe) and Qt's socket wording.
  static const QRegularExpression re(
      QStringLiteral("SocketException|Connection ?TimeOut|connection timeout|receive ?Timeout|send ?Timeout|"
                     "No Internet|Failed host lookup|Connection refused|Network is unreachable|connection error|"
                     "Connection closed|HandshakeException|Request Timeout|connectionError|"
                     "Host .*not found|Network unreachable|Remote host closed"),
      QRegularExpression::CaseInsensitiveOption);
  return re.match(text).hasMatch();
}

bool AppNotice::looksTechnical(const QString& text) {
  const QString t = text.trimmed();
  // Empty values printed as text tell the cashier nothing and count as technical.
  if (t.isEmpty() || t == QLatin1String("{}") || t == QLatin1String("null") || t == QLatin1String("[]")) return true;
  // The dot has to match line breaks so that a JSON body spread over several lines is caught by
  // the pattern from bracket to bracket. "#0 main" is caught as a stack frame.
  static const QRegularExpression re(
      QStringLiteral(R"(Exception|Error:|error:|#\d+\s+\w+|Instance of|is not a subtype|Null check operator|)"
                     R"(FormatException|StackTrace|RangeError|StateError|Bad state:|NoSuchMethod|Unhandled|<html|)"
                     R"(DOCTYPE|^\s*[\[{].*[\]}]\s*$|status code|statusCode|SQLSTATE|Traceback|UnExpected Error|)"
                     R"(Not Found:|Method Not Allowed|Bad request\.|Payment Required:|Unprocessable|)"
                     R"(Internal Server Error|Bad Gateway|Service Unavailable|Forbidden\.)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return re.match(t).hasMatch();
}

bool AppNotice::looksLikeRawKey(const QString& text) {
  // Matches a translation key that was never translated, such as "logoutConfirm.title" or
  // "verified_store_tooltip". At least one "." or "_" with more after it is required, so a single
  // word passes as text.
  static const QRegularExpression re(QStringLiteral(R"(^[a-z][a-zA-Z0-9]*([._][a-zA-Z0-9]+)+$)"));
  return re.match(text.trimmed()).hasMatch();
}

// One character of the Arabic block is enough to make it false, so mixed texts are kept. Two Latin
// letters in a row are needed for true, so "5 x 3" is not English.
bool AppNotice::looksEnglishOnly(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return false;
  static const QRegularExpression re(QStringLiteral("[A-Za-z]{2,}"));
  return re.match(text).hasMatch();
}

std::optional<QString> AppNotice::sanitize(const QString& text, NoticeKind kind, bool arabic) {
  const QString t = text.trimmed();
  // Comes before the technical test because "SocketException" matches both, and the advice about
  // the connection would be lost to the generic text.
  if (looksLikeNetwork(t)) return networkText();
  if (t.isEmpty()) return isStrict(kind) ? std::optional<QString>(genericText()) : std::nullopt;
  // In an Arabic UI "Order saved" gives the generic text for an error, the "done" text for a
  // success and nothing for an info. No value tells the caller to show no notice.
  if (looksTechnical(t) || looksLikeRawKey(t) || (arabic && looksEnglishOnly(t))) {
    if (isStrict(kind)) return genericText();
    if (kind == NoticeKind::success) return doneText();
    return std::nullopt;
  }
  return t;
}

QString AppNotice::messageForText(const std::optional<QString>& text, std::optional<bool> arabic) {
  // When the caller names no language and there is no global host, the text is not held to Arabic,
  // so an English message stays as it is.
  const bool ar = arabic.value_or(AppNoticeHostState::globalHost() ? isArabicUi() : false);
  const auto out = sanitize(text.value_or(QString()), NoticeKind::error, ar);
  return out && !out->isEmpty() ? *out : genericText();
}

QString AppNotice::messageFor(const QVariant& value, std::optional<bool> arabic) {
  // A missing value becomes the generic text; so does one that toString() turns into an empty
  // string.
  if (!value.isValid() || value.isNull()) return messageForText(std::nullopt, arabic);
  return messageForText(value.toString(), arabic);
}

QString AppNotice::messageFor(const Failures& failure, std::optional<bool> arabic) {
  return messageForText(failure.message, arabic);
}

// ---- facade ----------------------------------------------------------------

int AppNotice::show(QQuickItem* context, const QString& text, NoticeOptions options) {
  NoticeKind kind = options.kind;
  // Overrides the kind the caller asked for, and with it the lifetime: an error about the network
  // hides after 6 s instead of staying.
  if (looksLikeNetwork(text)) kind = NoticeKind::offline;
  // A context that is gone (or none) counts as Arabic.
  const bool mounted = context && context->window();
  const bool arabic = mounted ? isArabicUi() : true;
  const auto title = sanitize(text, kind, arabic);
  if (!title) return 0;
  std::optional<QString> detail;
  if (options.detail && !options.detail->trimmed().isEmpty())
    detail = sanitize(*options.detail, NoticeKind::info, arabic);

  NoticeData n;
  n.id = NoticeData::nextId();
  n.kind = kind;
  n.text = *title;
  n.detail = detail;
  n.actionLabel = options.actionLabel;
  n.onAction = std::move(options.onAction);
  n.sticky = options.sticky;
  n.icon = options.icon;
  n.leading = options.leading;

  AppNoticeHostState* target = mounted ? AppNoticeHostState::nearest(context) : nullptr;
  // A nearby host that is neither global nor on top is passed over, and the notice goes to the
  // global one.
  if (target && !target->isGlobal() && !target->onTop()) target = nullptr;
  if (!target) target = AppNoticeHostState::globalHost();
  if (!target) {
    // No host: contexts outside the root (a test view) have none either.
    ++dropped();
    return 0;
  }
  // Read before the move, which leaves n unusable.
  const int id = n.id;
  target->present(std::move(n));
  return id;
}

int AppNotice::info(QQuickItem* c, const QString& t) { return show(c, t, {.kind = NoticeKind::info}); }
int AppNotice::success(QQuickItem* c, const QString& t, std::optional<QString> d) {
  return show(c, t, {.kind = NoticeKind::success, .detail = std::move(d)});
}
int AppNotice::warning(QQuickItem* c, const QString& t, std::optional<QString> d) {
  return show(c, t, {.kind = NoticeKind::warning, .detail = std::move(d)});
}
int AppNotice::error(QQuickItem* c, const QString& t, std::optional<QString> d) {
  return show(c, t, {.kind = NoticeKind::error, .detail = std::move(d)});
}
int AppNotice::offline(QQuickItem* c, const QString& t, std::optional<QString> d) {
  return show(c, t, {.kind = NoticeKind::offline, .detail = std::move(d)});
}
int AppNotice::failure(QQuickItem* c, const Failures& f) { return error(c, messageFor(f)); }

int AppNotice::showGlobal(const QString& text, NoticeKind kind, std::optional<QString> detail) {
  AppNoticeHostState* g = AppNoticeHostState::globalHost();
  // Returns before show(), so this case does not add to droppedCount().
  if (!g) return 0;
  // The host's own item serves as context; show() then reads the UI language if that item is in a
  // window.
  return show(g->hostItem(), text, {.kind = kind, .detail = std::move(detail)});
}

int AppNotice::droppedCount() { return dropped(); }

// ---- QML -------------------------------------------------------------------

int QmlAppNotice::show(QQuickItem* context, const QString& text, const QVariantMap& o) {
  NoticeOptions options;
  // A missing or unknown kind becomes info.
  options.kind = noticeKindFromName(o.value(QStringLiteral("kind")).toString()).value_or(NoticeKind::info);
  if (o.contains(QStringLiteral("detail"))) options.detail = o.value(QStringLiteral("detail")).toString();
  if (o.contains(QStringLiteral("actionLabel"))) options.actionLabel = o.value(QStringLiteral("actionLabel")).toString();
  const QVariant action = o.value(QStringLiteral("onAction"));
  if (action.canConvert<QJSValue>()) {
    QJSValue fn = action.value<QJSValue>();
    // The captured QJSValue keeps the script function alive for as long as the notice holds its
    // action.
    if (fn.isCallable()) options.onAction = [fn]() mutable { fn.call(); };
  }
  options.sticky = o.value(QStringLiteral("sticky")).toBool();
  options.icon = o.value(QStringLiteral("icon")).toString();
  return AppNotice::show(context, text, std::move(options));
}

QString QmlAppNotice::sanitize(const QString& text, const QString& kind, bool arabic) const {
  // QML receives an empty string where C++ receives no value; both mean that there is nothing to
  // show.
  return AppNotice::sanitize(text, noticeKindFromName(kind).value_or(NoticeKind::info), arabic).value_or(QString());
}

AppNoticeRouteObserver::~AppNoticeRouteObserver() {
  // The router holds a pointer to this observer, which must be withdrawn before the object goes.
  if (router_) router_->removeObserver(this);
}

void AppNoticeRouteObserver::follow(AppRouter& router) {
  if (router_ == &router) return;
  // Leaves the old router first, so route changes come from one router at a time.
  if (router_) router_->removeObserver(this);
  router_ = &router;
  router.addObserver(this);
}

void AppNoticeRouteObserver::didChangeRoute(const RouteEntry* previous, const RouteEntry* current) {
  // Only a route with a higher id than the one before clears the notices: going from 5 to 7 does,
  // going back from 7 to 5 does not. The first route, with no previous one, clears them too.
  if (!current || (previous && current->id <= previous->id)) return;
  // The dismissal is put off with a zero delay instead of running inside the router's callback.
  // The host is looked up again at that point because it may have changed in between.
  Clock::singleShot(0, globalSlot(), [] {
    if (AppNoticeHostState* g = AppNoticeHostState::globalHost()) g->dismiss();
  });
}

}  // namespace vel
