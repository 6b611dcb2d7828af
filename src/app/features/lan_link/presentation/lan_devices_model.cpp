/*
 * Serves the heard screens to QML as a flat list whose ages are worded at the moment a row is
 * read, not stored. Because an age goes stale with no change in the data, a timer announces the
 * seen role again while there are rows. New lists arrive through show(), which picks between a
 * full reset and row updates.
 */
#include "features/lan_link/presentation/lan_devices_model.h"

#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"
#include "core/time/clock.h"

#include <algorithm>

namespace vel {

namespace {

// "just now" within a minute, minutes within the hour, else the time.
QString lanDeviceAge(const QDateTime& seen)
{
  const bool arabic = isArabicUi();
  // A last-heard time ahead of the clock counts as 0 seconds, so it reads as just now. 59 s is
  // still just now, 150 s gives 2 minutes, and 3600 s gives the time of day.
  const qint64 secs = std::max<qint64>(0, seen.secsTo(Clock::now()));
  if (secs < 60) return translateArabicOrEnglish(arabic, QStringLiteral("lanLink.screen.justNow"));
  if (secs < 3'600)
    return translateArabicOrEnglish(arabic, QStringLiteral("lanLink.screen.minutes"), {QString::number(secs / 60)});
  return translateArabicOrEnglish(arabic, QStringLiteral("lanLink.screen.at"), {localTimeText(seen, QStringLiteral("HH:mm"))});
}

}  // namespace

LanDevicesModel::LanDevicesModel(QObject* parent) : QAbstractListModel(parent), ages_(new ClockTimer(this))
{
  ages_->setInterval(kAgeRefreshMs);
  connect(ages_, &ClockTimer::timeout, this, [this] { retranslate(); });
}

int LanDevicesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(devices_.size()); }

QVariant LanDevicesModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= devices_.size()) return {};
  const LanKdsDevice& d = devices_.at(index.row());
  switch (role) {
    case nameRole: return d.id;
    case addressRole: return d.address;
    case seenRole: return lanDeviceAge(d.lastSeen);
    default: return {};
  }
}

QHash<int, QByteArray> LanDevicesModel::roleNames() const
{
  return {{nameRole, "name"}, {addressRole, "address"}, {seenRole, "seen"}};
}

void LanDevicesModel::show(const QList<LanKdsDevice>& devices)
{
  bool sameScreens = devices.size() == devices_.size();
  // Equal sizes are required first, which keeps the index inside both lists.
  for (qsizetype i = 0; sameScreens && i < devices.size(); ++i) sameScreens = devices.at(i).id == devices_.at(i).id;
  // A timer already running is left alone, so frequent reports do not restart its interval.
  if (devices.isEmpty()) ages_->stop();
  else if (!ages_->isActive()) ages_->start();
  if (!sameScreens) {
    beginResetModel();
    devices_ = devices;
    endResetModel();
    return;
  }
  for (qsizetype i = 0; i < devices.size(); ++i) {
    if (devices.at(i) == devices_.at(i)) continue;
    devices_[i] = devices.at(i);
    emit dataChanged(index(int(i)), index(int(i)));
  }
}

void LanDevicesModel::retranslate()
{
  // With no rows the last index would be -1, hence the guard.
  if (!devices_.isEmpty()) emit dataChanged(index(0), index(int(devices_.size()) - 1), {seenRole});
}

}  // namespace vel
