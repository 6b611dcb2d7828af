#pragma once
// What the pause of online orders reads of the branch's availability: when
// today's service closes (a closing time, today's exception or the weekly
// hours), when a pause ends, what customers are told meanwhile, and the
// pause's choices of length.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

// One choice of the pause sheet: so many minutes, or until a time (closing).
struct PausePreset {
  std::optional<int> minutes;
  std::optional<QDateTime> until;

  static PausePreset forMinutes(int m) { return {m, std::nullopt}; }
  static PausePreset untilClosing(const QDateTime& at) { return {std::nullopt, at}; }
  bool isClosing() const { return until.has_value(); }
  // Its end when chosen at `now`.
  QDateTime endFrom(const QDateTime& now) const { return until ? *until : now.addSecs(60LL * minutes.value_or(0)); }
  // Chips compare by their minutes, or as the closing one.
  bool sameChoice(const PausePreset& other) const
  {
    return isClosing() == other.isClosing() && (isClosing() || minutes == other.minutes);
  }
};

struct BranchBusyToggle {
  // A closing time less than this far ahead counts as none.
  static constexpr int kClosingLeadMinutes = 5;

  // Today's closing time (local) as `availability` gives it at `now`: its
  // "closes_at" (else "closing_at") as a date-time or a time of day (the
  // next one), else today's exception, else today's weekly hours; none when
  // closed today, out of hours or less than five whole minutes away.
  static std::optional<QDateTime> closingTime(const nlohmann::ordered_json& availability, const QDateTime& now);
  // The end of the opening range that `now` lies in (a range through
  // midnight ends the next day, or is its tail of the night before); none
  // outside it or when either time is not one.
  static std::optional<QDateTime> rangeEnd(const QDateTime& now, const nlohmann::ordered_json& opening,
                                           const nlohmann::ordered_json& closing);
  // "H:MM" or "HH:MM" at the start of the value's text (seconds after are
  // ignored) as minutes since midnight; 24:00 is 1440; none otherwise.
  static std::optional<int> minutesOf(const nlohmann::ordered_json& value);
  // The end of a pause that still lies after `now`, in local time.
  static std::optional<QDateTime> parseUntil(const nlohmann::ordered_json& value, const QDateTime& now);
  // What customers see while paused: "customer_label" of the availability,
  // else of `data`, trimmed; none when empty or "null".
  static std::optional<QString> label(const nlohmann::ordered_json& availability, const nlohmann::ordered_json& data);
};

}  // namespace vel
