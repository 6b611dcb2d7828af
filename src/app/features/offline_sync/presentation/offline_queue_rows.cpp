/*
 * Turns a queued sale into the short texts of its row, without changing the sale or reading the
 * clock: the caller passes the current time and the language. The payload is free-form JSON, so
 * each reader checks that a field exists and has the right type before using it, and falls back to
 * a neutral result. queueDetailsLine joins the type label, the item count and the local total; the
 * other functions stand alone.
 */
#include "features/offline_sync/presentation/offline_queue_rows.h"

#include <cmath>

#include "core/i18n/app_i18n.h"
#include "core/money/decimal.h"

namespace vel {
namespace {

using RowsJson = nlohmann::ordered_json;

QString rowsText(bool arabic, const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key), args);
}

// One line's count: a usable quantity of 1 or more rounded half away from
// zero, anything else 1.
int rowsLineCount(const RowsJson& line)
{
  if (!line.is_object() || !line.contains("quantity")) return 1;
  const RowsJson& q = line["quantity"];
  // Stays 0 for text that is no number, which the range check below turns into 1. So 2.5 gives 3,
  // 0.4 gives 1, " 3 " gives 3, and null, read as the text "null", gives 1.
  double value = 0;
  if (q.is_number()) {
    value = q.get<double>();
  } else {
    const QString text = (q.is_string() ? QString::fromStdString(q.get<std::string>()) : QString::fromStdString(q.dump())).trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
      value = double(whole);
    } else {
      value = text.toDouble(&ok);
      if (!ok) value = 0;
    }
  }
  if (!std::isfinite(value) || value < 1) return 1;
  return int(std::round(value));
}

}  // namespace

QString offlineSlipOf(const QueuedOrder& order)
{
  QString s = order.clientOrderId;
  // Dashes go before the cut, so they take none of the six places: "3f-9a1c2d" gives "3F9A1C".
  s.remove(QLatin1Char('-'));
  return s.toUpper().left(6);
}

QString queueAge(const QDateTime& at, const QDateTime& now, bool arabic)
{
  // A sale dated after `now`, as when the till's clock was set back, is held at 0 seconds.
  const qint64 secs = std::max<qint64>(0, at.secsTo(now));
  const qint64 m = secs / 60;
  const qint64 h = m / 60;
  const qint64 d = h / 24;
  if (m < 1) return rowsText(arabic, "offlineQueue.justNow");
  if (h < 1) return rowsText(arabic, "offlineQueue.minAgo", {QString::number(m)});
  // Tested before the minutes left over, so a day or more shows whole days only: 90,000 s is 1,500
  // min, 25 h and so 1 day. 7,500 s is 125 min, 2 h with r = 125 - 120 = 5, shown as 2 h 5 min.
  if (d >= 1) return rowsText(arabic, "offlineQueue.daysAgo", {QString::number(d)});
  const qint64 r = m - 60 * h;
  if (r >= 1) return rowsText(arabic, "offlineQueue.hoursMinAgo", {QString::number(h), QString::number(r)});
  return rowsText(arabic, "offlineQueue.hoursAgo", {QString::number(h)});
}

QString queueClock(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("HH:mm")); }

std::optional<QDateTime> queueOldest(const std::vector<QueuedOrder>& orders)
{
  // Stays empty for an empty list; the list need not be sorted.
  std::optional<QDateTime> oldest;
  for (const QueuedOrder& o : orders)
    if (!oldest || o.createdAt < *oldest) oldest = o.createdAt;
  return oldest;
}

int queueItemCount(const QueuedOrder& order)
{
  const RowsJson& payload = order.payload.json();
  if (!payload.is_object() || !payload.contains("products") || !payload["products"].is_array()) return 0;
  int n = 0;
  // Each line adds at least 1: quantities of 2.5 and none give 3 + 1 = 4.
  for (const RowsJson& line : payload["products"]) n += rowsLineCount(line);
  return n;
}

QString queueTypeLabel(const QueuedOrder& order, bool arabic)
{
  const RowsJson& payload = order.payload.json();
  std::string type;
  if (payload.is_object() && payload.contains("order_type")) {
    const RowsJson& v = payload["order_type"];
    // Text is taken without dump(), which would keep the JSON quotes and match none of the types
    // below. Unknown or missing types end at the general label.
    type = v.is_string() ? v.get<std::string>() : v.dump();
  }
  if (type == "table") return rowsText(arabic, "offlineQueue.typeTable");
  if (type == "take_away") return rowsText(arabic, "offlineQueue.typeTakeAway");
  if (type == "delivery") return rowsText(arabic, "offlineQueue.typeDelivery");
  if (type == "retail") return rowsText(arabic, "offlineQueue.typeRetail");
  return rowsText(arabic, "offlineQueue.typeOrder");
}

QueueStatus queueStatusOf(const QueuedOrder& order, bool arabic)
{
  if (order.status == QLatin1String("failed")) return {QStringLiteral("danger"), rowsText(arabic, "offlineQueue.statusFailed")};
  if (order.status == QLatin1String("synced")) return {QStringLiteral("success"), rowsText(arabic, "offlineQueue.statusSynced")};
  if (order.status == QLatin1String("syncing")) return {QStringLiteral("info"), rowsText(arabic, "offlineQueue.statusSyncing")};
  // Reached only when the status is none of the three above: an error on such a sale means an
  // attempt has gone wrong, so it reads as retrying, not as waiting.
  if (order.error && !order.error->isEmpty())
    return {QStringLiteral("warning"), rowsText(arabic, "offlineQueue.statusRetrying")};
  return {QStringLiteral("warning"), rowsText(arabic, "offlineQueue.statusWaiting")};
}

QString queueDetailsLine(const QueuedOrder& order, bool arabic, int decimals)
{
  QString line = queueTypeLabel(order, arabic) + QStringLiteral(" · ") + QString::number(queueItemCount(order)) +
                 QLatin1Char(' ') + rowsText(arabic, "offlineQueue.items");
  // Rounded to the same number of decimals it is printed with; without a local total the separator
  // is left out too.
  if (order.localTotal) line += QStringLiteral(" · ") + order.localTotal->roundHalfAwayFromZero(decimals).toFixed(decimals);
  return line;
}

}  // namespace vel
