/*
 * Keeps the till's mute as an end time or a lasting flag, in memory and in the preferences. Local
 * actions and remote requests change both, and markChanged() stamps those changes and drops the
 * remote note. A single-shot timer clears a timed mute through resume(true), which leaves no
 * stamp. restore() has to run before a mute kept from an earlier run counts.
 */
#include "features/sounds/pos_quick_mute.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

using MuteJson = nlohmann::ordered_json;

// Searches depth first, through objects at depths 0 to 4. A null stamp in a nested object is
// passed over for the next key, but one at the top level is returned at once and ends the search.
// The pointer leads into `value` and is valid only as long as that is.
const MuteJson* findUnmuteRequest(const MuteJson& value, int depth)
{
  if (!value.is_object() || depth >= 5) return nullptr;
  if (auto it = value.find("unmute_requested_at"); it != value.end()) return &*it;
  for (const char* key : {"data", "device", "pos_device", "store", "branch", "settings", "user"}) {
    auto it = value.find(key);
    if (it == value.end()) continue;
    const MuteJson* found = findUnmuteRequest(*it, depth + 1);
    if (found && !found->is_null()) return found;
  }
  return nullptr;
}

// A stamp in seconds or milliseconds since the epoch as milliseconds; none
// for 0 or less, or for a number no stamp can be.
std::optional<qint64> unmuteStampMs(const MuteJson& v)
{
  qint64 n = 0;
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The bound lies just under the largest qint64, so the cast below stays in range. It cuts
    // fractions: 0.5 becomes 0 and is refused further down.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= 0) return std::nullopt;
    n = qint64(d);
  } else if (v.is_number_unsigned()) {
    const auto u = v.get<quint64>();
    if (u > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
    n = qint64(u);
  } else {
    n = v.get<qint64>();
  }
  if (n <= 0) return std::nullopt;
  // From 100,000,000,000 up the number is taken as milliseconds, below that as seconds:
  // 1,700,000,000 becomes 1,700,000,000,000. The product cannot overflow, as the factor is below
  // that limit.
  return n >= 100'000'000'000LL ? n : n * 1000;
}

}  // namespace

PosQuickMute::PosQuickMute(CacheHelper& prefs, QObject* parent) : QObject(parent), prefs_(prefs)
{
  muteTimer_.setSingleShot(true);
  connect(&muteTimer_, &ClockTimer::timeout, this, [this] { resume(true); });
  noteTimer_.setSingleShot(true);
  connect(&noteTimer_, &ClockTimer::timeout, this, [this] {
    noteAtMs_.reset();
    emit changed();
  });
}

void PosQuickMute::restore()
{
  try {
    handledMs_ = prefs_.getDataInt(kHandledKey);
    forever_ = prefs_.getDataBool(kForeverKey).value_or(false);
    // Presence is tested apart from the value, so that an entry giving no integer is removed too,
    // as is a timed end beside a mute for good.
    if (prefs_.get(kUntilKey)) {
      const std::optional<qint64> until = prefs_.getDataInt(kUntilKey);
      const qint64 now = Clock::nowMs();
      if (!forever_ && until && *until > now) {
        const qint64 latest = now + kTapMuteMs;
        // Written back as well, or each restart would find the far end again and begin another ten
        // minutes.
        if (*until > latest) prefs_.putInt(kUntilKey, latest);
        arm(std::min(*until, latest));
      } else {
        prefs_.removeData(kUntilKey);
      }
    }
  } catch (...) {
    reportCaught(u"restoring the quick mute");
  }
  emit changed();
}

// Asks the clock rather than the timer, so a timed mute is over at its end even if the timeout has
// not been delivered yet.
bool PosQuickMute::isMuted() const { return forever_ || (untilMs_ && *untilMs_ > Clock::nowMs()); }

nlohmann::ordered_json PosQuickMute::heartbeatFields() const
{
  MuteJson fields = MuteJson::object();
  if (forever_) {
    fields["mute"] = "forever";
    fields["mute_until"] = nullptr;
  } else if (untilMs_ && *untilMs_ > Clock::nowMs()) {
    fields["mute"] = "timed";
    fields["mute_until"] =
        QDateTime::fromMSecsSinceEpoch(*untilMs_, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
  } else {
    fields["mute"] = "off";
    fields["mute_until"] = nullptr;
  }
  return fields;
}

void PosQuickMute::tap()
{
  if (isMuted()) resume();
  else snooze();
}

// Emits nothing; the callers emit changed() once their whole change is made.
void PosQuickMute::clearNote()
{
  noteTimer_.stop();
  noteAtMs_.reset();
}

void PosQuickMute::markChanged()
{
  prefs_.putInt(kChangedKey, Clock::nowMs());
  clearNote();
}

void PosQuickMute::arm(qint64 untilMs)
{
  muteTimer_.stop();
  untilMs_ = untilMs;
  // An end already passed gives a delay of 0, not a negative one.
  muteTimer_.start(std::max<qint64>(0, untilMs - Clock::nowMs()));
}

void PosQuickMute::snooze()
{
  const qint64 end = Clock::nowMs() + kTapMuteMs;
  prefs_.putInt(kUntilKey, end);
  markChanged();
  arm(end);
  emit changed();
}

void PosQuickMute::muteForever()
{
  muteTimer_.stop();
  untilMs_.reset();
  prefs_.removeData(kUntilKey);
  prefs_.putBool(kForeverKey, true);
  markChanged();
  forever_ = true;
  emit changed();
}

// Running out removes only the timed end. A deliberate end also lifts the mute for good, stamps
// the change and drops the note.
void PosQuickMute::resume(bool expired)
{
  muteTimer_.stop();
  untilMs_.reset();
  prefs_.removeData(kUntilKey);
  if (!expired) {
    if (forever_) {
      forever_ = false;
      prefs_.removeData(kForeverKey);
    }
    markChanged();
  }
  emit changed();
}

std::optional<qint64> PosQuickMute::requestTimeIn(const MuteJson& answer)
{
  const MuteJson* v = findUnmuteRequest(answer, 0);
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_number()) return unmuteStampMs(*v);
  // Other JSON types are turned into their text, such as "true", which then fails as a date and
  // gives no request.
  const QString text =
      (v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString::fromStdString(v->dump())).trimmed();
  if (text.isEmpty() || text == QLatin1String("null")) return std::nullopt;
  // A text without a UTC offset is read as local time.
  const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  return at.toMSecsSinceEpoch();
}

void PosQuickMute::applyRemote(const MuteJson& answer)
{
  try {
    const std::optional<qint64> at = requestTimeIn(answer);
    if (!at) return;
    // Compares for equality, not order: any other stamp, even an earlier one, counts as a new
    // request. The handled stamp is kept in the preferences, so a repeat is recognised after a
    // restart too.
    if (handledMs_ && *handledMs_ == *at) return;
    const bool wasMuted = isMuted();
    if (wasMuted) {
      muteTimer_.stop();
      untilMs_.reset();
      forever_ = false;
      prefs_.removeData(kUntilKey);
      prefs_.removeData(kForeverKey);
      // Has to come before the note is set below, because it clears the note.
      markChanged();
    }
    // Remembered even when nothing was muted: otherwise the same request, repeated in the next
    // answer, would end a mute tapped after it first arrived.
    handledMs_ = at;
    prefs_.putInt(kHandledKey, *at);
    if (wasMuted) {
      noteAtMs_ = Clock::nowMs();
      noteTimer_.start(kNoteMs);
      emit changed();
    }
  } catch (...) {
    reportCaught(u"applying the remote unmute");
  }
}

}  // namespace vel
