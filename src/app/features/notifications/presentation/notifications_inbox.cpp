/*
 * Turns the cubit's state into the flat list of rows the inbox page draws, and the page's taps
 * into calls on the cubit and the push service. State changes, locale changes and taps on a group
 * all end in rebuild, which regroups the items, replaces the rows and emits changed. Requests run
 * as free coroutines that hold QPointers, so leaving the page in the middle of one is allowed for.
 * Pointers from groupOf and itemOf lead into sections_ and last only until the next rebuild.
 */
#include "features/notifications/presentation/notifications_inbox.h"

#include <QCoroTask>

#include <functional>

#include "core/errors/failures.h"

#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"
#include "features/notifications/presentation/notifications_cubit.h"
#include "features/notifications/services/fcm_service.h"

namespace vel {

namespace {

// The back end's texts keep their own direction on a page of the other:
// a Latin line's full stop stays at its end on an Arabic page. Only then,
// since the marks' font makes the line a little taller.
QString inboxIsolated(const QString& text, bool arabicPage)
{
  if (text.isEmpty() || text.isRightToLeft() == arabicPage) return text;
  // 0x2066 opens a left-to-right isolate, 0x2067 a right-to-left one, and 0x2069 closes either.
  return QChar(arabicPage ? 0x2066 : 0x2067) + text + QChar(0x2069);
}

InboxRow inboxItemRow(const NotificationEntity& e, bool arabic, const QDateTime& now, bool indented)
{
  InboxRow r;
  r.key = QStringLiteral("i:") + e.id;
  r.kind = QStringLiteral("item");
  r.title = inboxIsolated(e.title, arabic);
  r.subtitle = inboxIsolated(e.body, arabic);
  r.time = relativeTimeLabel(e.createdAt, arabic, now);
  r.unread = !e.isRead;
  r.indented = indented;
  r.itemId = e.id;
  return r;
}

void inboxGroupRows(const std::vector<InboxGroup>& groups, const QSet<QString>& expanded, bool arabic,
                    const QDateTime& now, std::vector<InboxRow>& out)
{
  for (const InboxGroup& g : groups) {
    // A group of one is drawn as a plain item card, so it has no group row to expand. A group must
    // hold at least one item, since the card below reads front().
    if (g.items.size() == 1) {
      out.push_back(inboxItemRow(g.items.front(), arabic, now, false));
      continue;
    }
    InboxRow r;
    r.key = g.key();
    r.kind = QStringLiteral("group");
    r.title = inboxGroupTitle(g, arabic);
    r.subtitle = inboxIsolated(g.items.front().title, arabic);
    r.time = relativeTimeLabel(g.items.front().createdAt, arabic, now);
    r.unread = g.anyUnread();
    // Expansion is remembered by group key outside the sections, so it survives the regrouping at
    // each reload.
    r.expanded = expanded.contains(r.key);
    out.push_back(r);
    if (r.expanded)
      for (const NotificationEntity& e : g.items) {
        InboxRow item = inboxItemRow(e, arabic, now, true);
        // The group's key goes in front: item 7 in group G gets the key G/i:7, where alone it
        // would be i:7. itemId stays the bare id, which is what tap looks up.
        item.key = r.key + u'/' + item.key;
        out.push_back(item);
      }
  }
}

InboxRow inboxLine(const QString& key, const QString& kind, const QString& title)
{
  InboxRow r;
  r.key = key;
  r.kind = kind;
  r.title = title;
  return r;
}

}  // namespace

NotificationsInbox::NotificationsInbox(NotificationsCubit& cubit, FcmService& fcm, QObject* parent)
    : QObject(parent),
      cubit_(&cubit),
      fcm_(fcm),
      reload_(this),
      rows_([](const InboxRow& r) { return r.key; },
            {{"rowKey", [](const InboxRow& r) { return QVariant(r.key); }},
             {"kind", [](const InboxRow& r) { return QVariant(r.kind); }},
             {"title", [](const InboxRow& r) { return QVariant(r.title); }},
             {"subtitle", [](const InboxRow& r) { return QVariant(r.subtitle); }},
             {"time", [](const InboxRow& r) { return QVariant(r.time); }},
             {"unread", [](const InboxRow& r) { return QVariant(r.unread); }},
             {"expanded", [](const InboxRow& r) { return QVariant(r.expanded); }},
             {"indented", [](const InboxRow& r) { return QVariant(r.indented); }}},
            this)
{
  connect(&cubit, &CubitBase::stateChanged, this, &NotificationsInbox::rebuild);
  connect(&I18n::instance(), &I18n::localeChanged, this, &NotificationsInbox::rebuild);
  // A foreground push already in the state when the page opens counts as announced, so it is not
  // shown a second time.
  lastForeground_ = cubit.state().serial;
  reload_.setInterval(kReloadMs);
  connect(&reload_, &ClockTimer::timeout, this, [this] {
    if (cubit_) (void)cubit_->fetchList(true);
  });
  // Shows what the cubit already holds before asking for more; the load after it shows the loading
  // view only if there are no items.
  rebuild();
  (void)cubit.fetchList(false);
  reload_.start();
}

NotificationsInbox::~NotificationsInbox() { reload_.stop(); }

QString NotificationsInbox::text(const QString& english, const QString& arabic) const
{
  return I18n::instance().isArabic() ? arabic : english;
}

// Depends on busy_ and on the cubit's items, so QML reads it anew on changed, which rebuild and
// the busy switch both emit.
bool NotificationsInbox::markAllEnabled() const
{
  if (busy_ || !cubit_) return false;
  for (const NotificationEntity& e : cubit_->items())
    if (!e.isRead) return true;
  return false;
}

// The attention header is always there, with the calm line under it when that section is empty;
// the earlier header appears only with something below it. With no attention and one earlier item
// the keys are h:attention, calm, h:earlier and i: plus the id.
std::vector<InboxRow> NotificationsInbox::rowsFor(const InboxSections& s, const QSet<QString>& expanded, bool arabic,
                                                  const QDateTime& now)
{
  std::vector<InboxRow> out;
  out.push_back(inboxLine(QStringLiteral("h:attention"), QStringLiteral("header"),
                          translateArabicOrEnglish(arabic, QStringLiteral("inbox.attention"))));
  if (s.attention.empty())
    out.push_back(inboxLine(QStringLiteral("calm"), QStringLiteral("calm"),
                            translateArabicOrEnglish(arabic, QStringLiteral("inbox.calm"))));
  inboxGroupRows(s.attention, expanded, arabic, now, out);
  if (!s.earlier.empty()) {
    out.push_back(inboxLine(QStringLiteral("h:earlier"), QStringLiteral("header"),
                            translateArabicOrEnglish(arabic, QStringLiteral("inbox.earlier"))));
    inboxGroupRows(s.earlier, expanded, arabic, now, out);
  }
  return out;
}

void NotificationsInbox::rebuild()
{
  if (!cubit_) return;
  const NotificationsState& st = cubit_->state();
  // The same foreground state can be seen more than once, for example after a locale change;
  // comparing serials keeps its notice to one showing.
  if (st.kind == NotificationsState::Kind::foreground && st.serial != lastForeground_) {
    lastForeground_ = st.serial;
    QStringList parts;
    if (!st.title.isEmpty()) parts << st.title;
    if (!st.body.isEmpty()) parts << st.body;
    if (!parts.isEmpty()) AppNotice::showGlobal(parts.join(u'\n'), NoticeKind::info);
  }
  // Only a loaded state carries items. In any other state the cubit's last list is used, so a
  // foreground push or a failed reload does not empty the page.
  const std::vector<NotificationEntity>& list = st.kind == NotificationsState::Kind::loaded ? st.items : cubit_->items();
  errorText_ = st.kind == NotificationsState::Kind::error ? st.message : QString();
  if (list.empty()) {
    // Loading and error become the view only when there is nothing to list; with items present the
    // view stays "list", even though errorText_ is set on an error.
    view_ = st.kind == NotificationsState::Kind::loading ? QStringLiteral("loading")
            : st.kind == NotificationsState::Kind::error ? QStringLiteral("error")
                                                         : QStringLiteral("empty");
    sections_ = {};
    rows_.replace({});
  } else {
    view_ = QStringLiteral("list");
    sections_ = buildInboxSections(list);
    rows_.replace(rowsFor(sections_, expanded_, I18n::instance().isArabic(), Clock::now()));
  }
  emit changed();
}

// Skips groups of one, whose row has an item key, so tap treats them as items.
const InboxGroup* NotificationsInbox::groupOf(const QString& key) const
{
  for (const auto* part : {&sections_.attention, &sections_.earlier})
    for (const InboxGroup& g : *part)
      if (g.items.size() > 1 && g.key() == key) return &g;
  return nullptr;
}

const NotificationEntity* NotificationsInbox::itemOf(const QString& id) const
{
  for (const auto* part : {&sections_.attention, &sections_.earlier})
    for (const InboxGroup& g : *part)
      for (const NotificationEntity& e : g.items)
        if (e.id == id) return &e;
  return nullptr;
}

void NotificationsInbox::tap(const QString& key)
{
  if (const InboxGroup* g = groupOf(key)) {
    const bool wasCollapsed = !expanded_.contains(key);
    // The unread ids are copied out before anything can rebuild, since g points into sections_.
    // Only opening a group marks its items read; collapsing it sends nothing.
    QStringList unread;
    for (const NotificationEntity& e : g->items)
      if (!e.isRead) unread << e.id;
    if (wasCollapsed) expanded_.insert(key);
    else expanded_.remove(key);
    if (wasCollapsed && !unread.isEmpty() && cubit_) (void)cubit_->markManyRead(unread);
    rebuild();
    return;
  }
  // The row is found by its key and the entity by its id, so an item inside an expanded group
  // opens like one on its own.
  for (const InboxRow& r : rows_.rows())
    if (r.key == key && r.kind == u"item")
      if (const NotificationEntity* e = itemOf(r.itemId)) {
        open(*e);
        return;
      }
}

namespace {

// Nobody awaits this task, so a refused mark is swallowed here and does not get in the way of
// opening the item.
QCoro::Task<void> inboxMarkQuietly(QPointer<NotificationsCubit> cubit, QString id)
{
  if (!cubit) co_return;
  try {
    co_await cubit->markRead(id);
  } catch (...) {
  }
}

}  // namespace

void NotificationsInbox::open(const NotificationEntity& item)
{
  // The payload is taken before marking starts: the reload that follows a mark replaces sections_,
  // which item refers into.
  const PushData payload = item.toRoutingData();
  (void)inboxMarkQuietly(cubit_, item.id);
  fcm_.emitPayload(payload);
}

namespace {

// Pointers and callback are taken by value, because the coroutine outlives the call to pull that
// starts it.
QCoro::Task<void> inboxPull(QPointer<NotificationsInbox> inbox, QPointer<NotificationsCubit> cubit,
                            std::function<void(bool)> setPulling)
{
  if (!cubit) co_return;
  setPulling(true);
  co_await cubit->fetchList(false);
  if (inbox) setPulling(false);
}

QCoro::Task<void> inboxMarkAll(QPointer<NotificationsInbox> inbox, QPointer<NotificationsCubit> cubit,
                               std::function<void(bool)> setBusy)
{
  if (!cubit) co_return;
  setBusy(true);
  std::optional<QString> failure;
  try {
    co_await cubit->markAllRead();
  } catch (const NotificationsRequestError& e) {
    failure = e.error ? AppNotice::messageFor(ServerFailure::fromTransportError(*e.error)) : AppNotice::genericText();
  } catch (...) {
    failure = AppNotice::genericText();
  }
  // The failure text is held until here so that a page already left shows no notice. Success and
  // failure both clear busy.
  if (!inbox) co_return;
  if (failure) AppNotice::showGlobal(*failure, NoticeKind::error);
  setBusy(false);
}

}  // namespace

void NotificationsInbox::retry()
{
  if (cubit_) (void)cubit_->fetchList(false);
}

void NotificationsInbox::pull()
{
  QPointer<NotificationsInbox> self(this);
  (void)inboxPull(self, cubit_, [self](bool on) {
    if (!self) return;
    self->pulling_ = on;
    emit self->changed();
  });
}

void NotificationsInbox::markAll()
{
  // Also stops a second tap: the task runs at once up to its first wait, so busy_ is set before
  // this method returns.
  if (!markAllEnabled()) return;
  QPointer<NotificationsInbox> self(this);
  (void)inboxMarkAll(self, cubit_, [self](bool on) {
    if (!self) return;
    self->busy_ = on;
    emit self->changed();
  });
}

}  // namespace vel
