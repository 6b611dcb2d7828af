#include "features/sounds/pos_quick_mute.h"

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

const Json* findRequest(const Json& value, int depth) {
  if (!value.is_object() || depth >= 5) return nullptr;
  if (auto it = value.find("unmute_requested_at"); it != value.end()) return &*it;
  for (const char* key : {"data", "device", "pos_device", "store", "branch", "settings", "user"}) {
    auto it = value.find(key);
    if (it == value.end()) continue;
    const Json* found = findRequest(*it, depth + 1);
    if (found && !found->is_null()) return found;
  }
  return nullptr;
}

}  // namespace

bool PosQuickMute::isMuted() const { return forever_ || (untilMs_ && *untilMs_ > Clock::nowMs()); }

nlohmann::ordered_json PosQuickMute::heartbeatFields() const
{
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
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

void PosQuickMute::tap() {
  if (isMuted()) resume();
  else muteUntil(Clock::nowMs() + kTapMuteMs);
}

void PosQuickMute::noteLocalChange() {
  noteAtMs_.reset();
  ++noteGeneration_;
  prefs_.putInt(kChangedKey, Clock::nowMs());
}

// The timed mute ends by itself: listeners hear of it at its end.
void PosQuickMute::armEnd() {
  const quint64 generation = ++untilGeneration_;
  if (!untilMs_) return;
  const qint64 left = *untilMs_ - Clock::nowMs();
  if (left <= 0) return;
  Clock::singleShot(left, this, [this, generation] {
    if (generation != untilGeneration_) return;
    emit changed();
  });
}

void PosQuickMute::muteUntil(qint64 untilMs) {
  untilMs_ = untilMs;
  forever_ = false;
  prefs_.putInt(kUntilKey, untilMs);
  prefs_.removeData(kForeverKey);
  noteLocalChange();
  armEnd();
  emit changed();
}

void PosQuickMute::muteForever() {
  untilMs_.reset();
  forever_ = true;
  prefs_.removeData(kUntilKey);
  prefs_.putBool(kForeverKey, true);
  noteLocalChange();
  armEnd();
  emit changed();
}

void PosQuickMute::resume() {
  untilMs_.reset();
  forever_ = false;
  prefs_.removeData(kUntilKey);
  prefs_.removeData(kForeverKey);
  noteLocalChange();
  armEnd();
  emit changed();
}

std::optional<qint64> PosQuickMute::requestTimeIn(const Json& answer) {
  const Json* v = findRequest(answer, 0);
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_number()) {
    const qint64 n = v->is_number_float() ? qint64(v->get<double>()) : v->get<qint64>();
    if (n <= 0) return std::nullopt;
    return n >= 100'000'000'000LL ? n : n * 1000;
  }
  const QString text = (v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString::fromStdString(v->dump())).trimmed();
  if (text.isEmpty() || text == QLatin1String("null")) return std::nullopt;
  const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  return at.toMSecsSinceEpoch();
}

void PosQuickMute::applyRemote(const Json& answer) {
  try {
    const auto at = requestTimeIn(answer);
    if (!at) return;
    const auto handled = prefs_.getDataInt(kHandledKey);
    if (handled && *handled == *at) return;
    const bool wasMuted = isMuted();
    if (wasMuted) {
      untilMs_.reset();
      forever_ = false;
      ++untilGeneration_;
      prefs_.removeData(kUntilKey);
      prefs_.removeData(kForeverKey);
    }
    prefs_.putInt(kHandledKey, *at);
    if (wasMuted) {
      noteAtMs_ = Clock::nowMs();
      const quint64 generation = ++noteGeneration_;
      Clock::singleShot(kNoteMs, this, [this, generation] {
        if (generation != noteGeneration_) return;
        noteAtMs_.reset();
        emit changed();
      });
      emit changed();
    }
  } catch (...) {
    reportCaught(u"applying the remote unmute");
  }
}

}  // namespace vel
