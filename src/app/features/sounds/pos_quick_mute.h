#pragma once
// The till's quick silence: a tap mutes every sound for ten minutes (a
// second tap ends it), a manager's approval mutes for good, the new-order
// alarm too. The state is kept in the preferences and restored at start,
// reported in the device heartbeat, and cleared from the store's dashboard:
// a profile or heartbeat answer carrying a new "unmute_requested_at" unmutes
// a muted till and leaves a note for 120 s. The composition root makes the
// till's one, on its preference store; the sound service restores it.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/session/entitlements_refresher.h"
#include "core/time/clock.h"

namespace vel {

class CacheHelper;

class PosQuickMute : public QObject {
  Q_OBJECT
 public:
  static inline const QString kHandledKey = QStringLiteral("pos_quick_mute_remote_handled_ms");
  static inline const QString kUntilKey = QStringLiteral("pos_quick_mute_until_ms");
  static inline const QString kForeverKey = QStringLiteral("pos_quick_mute_forever");
  static inline const QString kChangedKey = QStringLiteral("pos_quick_mute_changed_ms");
  static constexpr qint64 kNoteMs = 120'000;
  static constexpr qint64 kTapMuteMs = 600'000;

  // `prefs` outlives it.
  explicit PosQuickMute(CacheHelper& prefs, QObject* parent = nullptr);

  // Loads the kept state. A timed mute that ended while the till was
  // closed is dropped; one that would end more than ten minutes from now
  // (a damaged value, or a clock set back) ends ten minutes from now, so
  // that it cannot silence the new-order alarm for days.
  void restore();

  bool isMuted() const;
  // The end of a timed mute (milliseconds since the epoch); none once it
  // ended or was cleared.
  std::optional<qint64> untilMs() const { return untilMs_; }
  bool isForever() const { return forever_; }
  // Muted: sound on. Otherwise muted for the next ten minutes.
  void tap();
  void snooze();
  void muteForever();
  // Ends the mute. A timed mute running out (`expired`) only clears itself;
  // otherwise the mute for good ends too and the change is recorded.
  void resume(bool expired = false);
  // The time a remote unmute cleared a mute; shown for 120 s or until the
  // next local change.
  std::optional<qint64> remoteNoteAtMs() const { return noteAtMs_; }

  // A profile or heartbeat answer carrying "unmute_requested_at" not handled
  // before unmutes a muted till; each request acts once, and one that finds
  // the till unmuted is only remembered. Failures are swallowed.
  void applyRemote(const nlohmann::ordered_json& answer);
  // What the device heartbeat reports: "mute" ("forever", "timed" or "off")
  // and "mute_until" (the timed mute's end in UTC, ISO-8601, else null).
  nlohmann::ordered_json heartbeatFields() const;
  // The request time in milliseconds since the epoch, or nothing.
  static std::optional<qint64> requestTimeIn(const nlohmann::ordered_json& answer);

 signals:
  void changed();

 private:
  void markChanged();
  void clearNote();
  void arm(qint64 untilMs);

  CacheHelper& prefs_;
  std::optional<qint64> untilMs_;
  bool forever_ = false;
  std::optional<qint64> noteAtMs_;
  std::optional<qint64> handledMs_;
  ClockTimer muteTimer_;
  ClockTimer noteTimer_;
};

// The remote unmute, fed from the profile refresh.
class QuickMuteProfileListener final : public ProfileAnswerListener {
 public:
  explicit QuickMuteProfileListener(PosQuickMute& mute) : mute_(&mute) {}
  void applyProfileAnswer(const nlohmann::ordered_json& answer) override
  {
    if (mute_) mute_->applyRemote(answer);
  }

 private:
  QPointer<PosQuickMute> mute_;
};

}  // namespace vel
