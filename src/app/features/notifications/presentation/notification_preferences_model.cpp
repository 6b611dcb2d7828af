/*
 * Keeps the preferences map behind two lists of switches, one per channel. setTill starts the
 * single load; after that a flip goes through setOn, which changes shown_, rebuilds both lists and
 * sends the whole map. shown_ is what the page displays and taken_ is the last map known to be
 * held by the back end. A successful save moves taken_ forward; a failed one puts that one switch
 * back from it.
 */
#include "features/notifications/presentation/notification_preferences_model.h"

#include <QCoroTask>
#include <QtCore/QRegularExpression>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"
#include "features/notifications/data/notifications_repo.h"

namespace vel {

namespace {

using PrefsJson = nlohmann::ordered_json;

std::unique_ptr<ListModel<NotificationPreferenceRow>> notificationPreferenceRows()
{
  return std::make_unique<ListModel<NotificationPreferenceRow>>(
      [](const NotificationPreferenceRow& r) { return r.key; },
      std::vector<ListModel<NotificationPreferenceRow>::Role>{
          {"eventKey", [](const NotificationPreferenceRow& r) { return QVariant(r.key); }},
          {"title", [](const NotificationPreferenceRow& r) { return QVariant(r.title); }},
          {"on", [](const NotificationPreferenceRow& r) { return QVariant(r.on); }}});
}

}  // namespace

// A translation wins. When translate hands the key back unchanged, the title is made from the key
// itself: "order.item_rejected" becomes "Order Item Rejected".
QString humanizeNotificationKey(const QString& key)
{
  const QString looked = translate(key);
  if (looked != key) return looked;
  static const QRegularExpression separators(QStringLiteral("[._-]+"));
  QStringList words = QString(key).replace(separators, QStringLiteral(" ")).trimmed().split(u' ', Qt::SkipEmptyParts);
  // Empty parts were skipped in the split, so w[0] exists.
  for (QString& w : words) w[0] = w[0].toUpper();
  return words.join(u' ');
}

bool notificationChannelOn(const PrefsJson& event, bool push)
{
  if (!event.is_object()) return true;
  // The first flag that holds a boolean decides, with "fcm" ahead of "push": {"fcm": "no", "push":
  // false} gives false. With no such flag the channel counts as on.
  for (const char* flag : push ? std::initializer_list<const char*>{"fcm", "push"} : std::initializer_list<const char*>{"in_app"})
    if (const auto it = event.find(flag); it != event.end() && it->is_boolean()) return it->get<bool>();
  return true;
}

NotificationPreferencesModel::NotificationPreferencesModel(QObject* parent)
    : QObject(parent), inApp_(notificationPreferenceRows()), push_(notificationPreferenceRows())
{
  // Titles are translated while the rows are built, so a new language needs a rebuild.
  connect(&I18n::instance(), &I18n::localeChanged, this, &NotificationPreferencesModel::rebuild);
}

NotificationPreferencesModel::~NotificationPreferencesModel() = default;

void NotificationPreferencesModel::setTill(NotificationPreferencesPorts* till)
{
  if (till_ == till) return;
  till_ = till;
  emit tillChanged();
  // started_ stays set, so replacing the till later does not load again. The coroutine runs
  // without being awaited, as a QCoro task starts at once.
  if (till_ && !started_) {
    started_ = true;
    load();
  }
}

QCoro::Task<void> NotificationPreferencesModel::load()
{
  // The model may be destroyed while the request is in flight, so members are not touched after
  // the await until this pointer has been checked.
  const QPointer<NotificationPreferencesModel> self(this);
  PrefsJson map = PrefsJson::object();
  try {
    map = co_await till_->repo().fetchPreferences();
  } catch (const NotificationsRequestError&) {
    // The page shows its headings with no rows; opening it again retries.
  } catch (...) {
    reportCaught(u"loading the notification preferences");
  }
  if (!self) co_return;
  if (!map.is_object()) map = PrefsJson::object();
  shown_ = map;
  taken_ = map;
  // Cleared after a failed load as well; the map is then empty and setOn finds no key to change.
  loading_ = false;
  rebuild();
}

void NotificationPreferencesModel::rebuild()
{
  std::vector<NotificationPreferenceRow> inApp;
  std::vector<NotificationPreferenceRow> push;
  // The ordered map keeps the back end's order of events, and both lists get the same keys and
  // titles.
  for (auto it = shown_.begin(); it != shown_.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    const QString title = humanizeNotificationKey(key);
    inApp.push_back({key, title, notificationChannelOn(it.value(), false)});
    push.push_back({key, title, notificationChannelOn(it.value(), true)});
  }
  inApp_->replace(std::move(inApp));
  push_->replace(std::move(push));
  emit changed();
}

void NotificationPreferencesModel::setOn(bool push, const QString& key, bool on)
{
  // A flip made during loading would be overwritten when the answer arrives.
  if (!till_ || loading_) return;
  const std::string k = key.toStdString();
  // Without this check, operator[] below would add the unknown key to the map that is sent.
  if (!shown_.contains(k)) return;
  const char* channel = push ? "fcm" : "in_app";
  PrefsJson& event = shown_[k];
  if (!event.is_object()) event = PrefsJson::object();
  event[channel] = on;
  rebuild();
  // The save gets its own copy of the map, so later flips do not change what it sent. `channel`
  // points to a string literal and stays valid across the await.
  save(shown_, k, channel);
}

QCoro::Task<void> NotificationPreferencesModel::save(PrefsJson sent, std::string key, const char* channel)
{
  const QPointer<NotificationPreferencesModel> self(this);
  bool taken = false;
  try {
    // Passes a copy, because `sent` is needed afterwards to become taken_.
    co_await till_->repo().updatePreferences(sent);
    taken = true;
  } catch (const NotificationsRequestError&) {
  } catch (...) {
    reportCaught(u"saving the notification preferences");
  }
  if (!self) co_return;
  if (taken) {
    taken_ = std::move(sent);
    co_return;
  }
  // The switch goes back to what the back end took last for it.
  PrefsJson& event = shown_[key];
  // Restores one channel of one event, so other flips made in the meantime stay. If taken_ has no
  // flag for it, the flag is erased and the switch falls back to the default of
  // notificationChannelOn.
  const PrefsJson before = taken_.value(key, PrefsJson());
  if (before.is_object() && before.contains(channel)) event[channel] = before[channel];
  else if (event.is_object()) event.erase(channel);
  rebuild();
  AppNotice::showGlobal(translate(QStringLiteral("notifications.prefs.notSaved")), NoticeKind::error);
}

}  // namespace vel
