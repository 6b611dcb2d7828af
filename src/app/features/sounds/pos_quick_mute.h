#pragma once
// Quick mute of the till's sounds (least form: the mute state the PIN key
// tones read and the remote unmute from the store's dashboard). The
// composition root makes the till's one, on its preference store.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/session/entitlements_refresher.h"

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
  explicit PosQuickMute(CacheHelper& prefs, QObject* parent = nullptr) : QObject(parent), prefs_(prefs) {}

  bool isMuted() const;
  // The end of a timed mute (milliseconds since the epoch), kept until a
  // change drops it; and the mute for good.
  std::optional<qint64> untilMs() const { return untilMs_; }
  bool isForever() const { return forever_; }
  // Muted: sound on. Otherwise muted for the next ten minutes.
  void tap();
  // Each local change is stored with its time and clears the remote note; a
  // timed mute tells its end through changed().
  void muteUntil(qint64 untilMs);
  void muteForever();
  void resume();
  // The time a remote unmute cleared a mute; shown for 120 s.
  std::optional<qint64> remoteNoteAtMs() const { return noteAtMs_; }

  // A profile or heartbeat answer carrying "unmute_requested_at" newer than
  // the last one handled clears an active mute. Failures are swallowed.
  void applyRemote(const nlohmann::ordered_json& answer);
  // What the device heartbeat reports: "mute" ("forever", "timed" or "off")
  // and "mute_until" (the timed mute's end in UTC, ISO-8601, else null).
  nlohmann::ordered_json heartbeatFields() const;
  // The request time in milliseconds since the epoch, or nothing.
  static std::optional<qint64> requestTimeIn(const nlohmann::ordered_json& answer);

 signals:
  void changed();

 private:
  void noteLocalChange();
  void armEnd();

  CacheHelper& prefs_;
  std::optional<qint64> untilMs_;
  quint64 untilGeneration_ = 0;
  bool forever_ = false;
  std::optional<qint64> noteAtMs_;
  quint64 noteGeneration_ = 0;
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
