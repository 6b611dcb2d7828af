/*
 * Builds the inbox's two sections from the feed and words its group titles and ages in English or
 * Arabic. Items are first split by whether they are unread attention events, then each part is
 * folded into runs of the same event, with the feed's order kept inside both. The functions hold
 * no changing state, and the current time is passed in.
 */
#include "features/notifications/presentation/inbox_sections.h"

#include <QtCore/QStringList>

#include <algorithm>

namespace vel {

namespace {

// arabicFew is used for counts up to 10 and arabicMany above that, because Arabic puts the counted
// noun in the plural after 3 to 10 and in the singular from 11 on.
struct InboxLabel {
  const char* key;
  const char* english;
  const char* arabicFew;
  const char* arabicMany;
};

// Keys are matched whole; one that is not listed gets kInboxOtherLabel.
const InboxLabel kInboxLabels[] = {
    {"order.created", "new orders", "طلبات جديدة", "طلب جديد"},
    {"order.ready", "orders ready", "طلبات جاهزة", "طلب جاهز"},
    {"order.canceled", "orders canceled", "طلبات اتلغت", "طلب اتلغى"},
    {"order.customer_arrived", "customers arrived", "عملاء وصلوا", "عميل وصل"},
    {"order.issue_opened", "order issues", "مشاكل في طلبات", "مشكلة في طلب"},
    {"order.item_rejected", "items rejected", "أصناف اترفضت", "صنف اترفض"},
    {"inventory.out_of_stock", "items out of stock", "أصناف خلصت", "صنف خلص"},
    {"inventory.86d", "items out of stock", "أصناف خلصت", "صنف خلص"},
    {"inventory.restocked", "items back in stock", "أصناف رجعت", "صنف رجع"},
};
const InboxLabel kInboxOtherLabel = {"", "notifications", "إشعارات", "إشعار"};

// Compares with the last group alone, so only neighbours fold: events A A B A give three groups.
// Items without an event key stay apart. A group starts with one item, which keeps front() valid.
void inboxGroupRun(const std::vector<NotificationEntity>& part, std::vector<InboxGroup>& out)
{
  for (const NotificationEntity& item : part) {
    if (!out.empty() && !item.eventKey.isEmpty() && out.back().items.front().eventKey == item.eventKey)
      out.back().items.push_back(item);
    else
      out.push_back(InboxGroup{{item}});
  }
}

QString inboxArabicAgo(qint64 n, const char* unit) { return QStringLiteral("من %1 %2").arg(n).arg(QString::fromUtf8(unit)); }

}  // namespace

bool InboxGroup::anyUnread() const
{
  for (const NotificationEntity& e : items)
    if (!e.isRead) return true;
  return false;
}

bool isAttentionEvent(const QString& eventKey)
{
  static const QStringList keys = {
      QStringLiteral("order.canceled"),         QStringLiteral("order.cancelled"),
      QStringLiteral("orders.canceled"),        QStringLiteral("order.issue_opened"),
      QStringLiteral("orders.issue_opened"),    QStringLiteral("issue_opened"),
      QStringLiteral("inventory.out_of_stock"), QStringLiteral("inventory.86d"),
      QStringLiteral("inventory.restocked"),    QStringLiteral("stock.product_out_of_stock"),
      QStringLiteral("stock.option_out_of_stock")};
  return keys.contains(eventKey);
}

InboxSections buildInboxSections(const std::vector<NotificationEntity>& items)
{
  // Split before grouping: attention items fold together across the items
  // that lie between them in the feed.
  std::vector<NotificationEntity> top, rest;
  // A read attention item goes to the lower part. Unread "order.canceled", "order.ready",
  // "order.canceled" give one attention group of two and one earlier group.
  for (const NotificationEntity& item : items) (!item.isRead && isAttentionEvent(item.eventKey) ? top : rest).push_back(item);
  InboxSections s;
  inboxGroupRun(top, s.attention);
  inboxGroupRun(rest, s.earlier);
  return s;
}

QString inboxGroupTitle(const InboxGroup& group, bool arabic)
{
  // The group must not be empty, as front() is undefined on an empty vector.
  const QString& key = group.items.front().eventKey;
  const InboxLabel* label = &kInboxOtherLabel;
  for (const InboxLabel& l : kInboxLabels)
    if (key == QLatin1String(l.key)) label = &l;
  const int n = int(group.items.size());
  const char* text = !arabic ? label->english : n > 10 ? label->arabicMany : label->arabicFew;
  return QString::number(n) + u' ' + QString::fromUtf8(text);
}

QString relativeTimeLabel(const std::optional<QDateTime>& createdAt, bool arabic, const QDateTime& now)
{
  if (!createdAt || !createdAt->isValid()) return {};
  const QDateTime local = createdAt->toLocalTime();
  // A creation time ahead of `now`, as when two clocks differ, is held at 0 and reads "just now".
  const qint64 secs = std::max<qint64>(0, local.secsTo(now));
  // Whole units, rounded down: 5400 seconds give m = 90, h = 1, d = 0, so the label is "1h ago".
  const qint64 m = secs / 60, h = secs / 3600, d = secs / 86400;
  if (m < 1) return arabic ? QStringLiteral("حالًا") : QStringLiteral("just now");
  if (h < 1) {
    if (!arabic) return QString::number(m) + QStringLiteral("m ago");
    if (m == 1) return QStringLiteral("من دقيقة");
    if (m == 2) return QStringLiteral("من دقيقتين");
    // One and two have returned above with their own Arabic word forms; 3 to 10 take the plural,
    // 11 and up the singular.
    return inboxArabicAgo(m, m <= 10 ? "دقايق" : "دقيقة");
  }
  if (d < 1) {
    if (!arabic) return QString::number(h) + QStringLiteral("h ago");
    if (h == 1) return QStringLiteral("من ساعة");
    if (h == 2) return QStringLiteral("من ساعتين");
    return inboxArabicAgo(h, h <= 10 ? "ساعات" : "ساعة");
  }
  // Counts elapsed time, not calendar days: from 24 up to just under 48 hours.
  if (d == 1) return arabic ? QStringLiteral("إمبارح") : QStringLiteral("yesterday");
  if (d <= 30) {
    if (!arabic) return QString::number(d) + QStringLiteral("d ago");
    if (d == 2) return QStringLiteral("من يومين");
    return inboxArabicAgo(d, d <= 10 ? "أيام" : "يوم");
  }
  // After 30 days the label is day and month, taken from the local time so that the day fits the
  // user's time zone.
  return local.toString(QStringLiteral("dd/MM"));
}

}  // namespace vel
