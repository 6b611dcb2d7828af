/*
 * Keeps the expected end of a store's pause as one optional time in UTC milliseconds, where no
 * value means not paused. markFrom reads a refusal and stores a bounded end, isActive drops it
 * once it has passed, and both go through setUntil, which signals changes. The banner text is
 * built from the same value.
 */
#include "core/network/store_sync_only.h"

#include <nlohmann/json.hpp>

#include "core/i18n/time_text.h"
#include "core/network/api_language.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

bool arabic() { return Keys::apiAcceptLanguage() == QLatin1String("ar"); }

}  // namespace

void StoreSyncOnly::setUntil(std::optional<qint64> ms)
{
  if (untilMs_ == ms) return;
  untilMs_ = ms;
  emit untilChanged();
}

bool StoreSyncOnly::markFrom(const nlohmann::ordered_json& body)
{
  if (!body.is_object()) return false;
  const auto& code = jsonField(body, "code");
  if (!code.is_string() || code.get_ref<const std::string&>() != "store_sync_only") return false;

  const qint64 now = Clock::nowMs();
  std::optional<qint64> end;
  const auto& given = jsonField(body, "sync_only_until");
  if (given.is_string()) {
    if (const auto dt = coerceDateTime(given)) end = dt->toMSecsSinceEpoch();
  }
  // Without a readable date, an end already remembered is kept, so repeated refusals do not push
  // it further out. Only a first refusal assumes 3 days from now.
  if (!end) end = untilMs_;
  if (!end) end = now + kAssumedPauseSeconds * 1000;
  // An end that has passed, say an hour ago, becomes 5 minutes from now; otherwise the mode would
  // end as soon as it began.
  if (*end <= now) end = now + kShortestPauseSeconds * 1000;
  // A date 45 days ahead is not cut to 30 days but replaced by the assumed 3; exactly 30 days is
  // kept.
  if (*end - now > kLongestPauseSeconds * 1000) end = now + kAssumedPauseSeconds * 1000;
  setUntil(end);
  return true;
}

bool StoreSyncOnly::isActive()
{
  if (!untilMs_) return false;
  if (Clock::nowMs() < *untilMs_) return true;
  // Clearing emits untilChanged(), so merely asking can notify listeners.
  clear();
  return false;
}

void StoreSyncOnly::clear() { setUntil(std::nullopt); }

bool StoreSyncOnly::isSyncPath(const QString& path)
{
  const QString p = path.toLower();
  // These match anywhere in the path, so "/Store/Shifts/5" counts through "/shift".
  return p.contains(QLatin1String("/order/batch-sync")) || p.contains(QLatin1String("/shift")) ||
         p.contains(QLatin1String("/refresh")) || p.contains(QLatin1String("/logout"));
}

std::optional<QDateTime> StoreSyncOnly::until() const
{
  if (!untilMs_) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(*untilMs_, Qt::UTC).toLocalTime();
}

QString StoreSyncOnly::saleBlockedMessage()
{
  return arabic() ? QStringLiteral("البيع الجديد واقف لأن المحل متوقف مؤقتًا. الطلبات القديمة بتترفع عادي.")
                  : QStringLiteral("New sales are stopped because the store is paused. Earlier orders still upload.");
}

QString StoreSyncOnly::bannerMessage() const
{
  const bool ar = arabic();
  QString text = ar ? QStringLiteral("المحل متوقف مؤقتًا، فالبيع الجديد واقف")
                    : QStringLiteral("This store is paused, so new sales are stopped");
  // until() does not compare with the clock, so a passed end is still shown until isActive() or
  // clear() removes it.
  if (const auto end = until()) {
    const QString time = localTimeText(*end, QStringLiteral("dd/MM HH:mm"), Keys::apiAcceptLanguage());
    text += ar ? QStringLiteral(" (لحد ") + time + QLatin1Char(')') : QStringLiteral(" (until ") + time + QLatin1Char(')');
  }
  text += ar ? QStringLiteral(". الطلبات المحفوظة أوفلاين بتترفع عادي، وتقدر تقفل الوردية.")
             : QStringLiteral(". Saved offline orders still upload, and you can close the shift.");
  return text;
}

}  // namespace vel
