#pragma once
// The settings page's local link row while it is shown: the hub's switch
// and, while the link is on, what stops it, the pairing code with a new
// one, the till's address on the network and the kitchen screens heard
// from (newest first, at most six). Every 5 s while shown and on, the ages
// and their colours move on by themselves.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

#include "core/lan_link/lan_hub.h"
#include "core/state/list_model.h"

namespace vel {

class ClockTimer;

struct LanLinkScreenLine {
  QString id;
  QString title;
  QString age;
  // Heard from within the last 30 s.
  bool fresh = false;
  bool operator==(const LanLinkScreenLine&) const = default;
};

// The code in two groups of three when it has six characters, as it is
// otherwise, the dashes without one.
QString lanLinkCodeText(const std::optional<QString>& code);
// How long ago `seen` was at `now`: seconds, minutes, or past the hour the
// clock time of the sighting; a sighting ahead counts as now.
QString lanLinkSeenAge(const QDateTime& seen, const QDateTime& now, bool arabic);
// The screens heard from, most recent first, at most six, numbered in that
// order; a name that is not its id follows, kept left to right.
std::vector<LanLinkScreenLine> lanLinkScreenLines(const QList<LanKdsDevice>& devices, const QDateTime& now,
                                                  bool arabic);

class LanLinkSettingsRow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::LanHub* hub READ hub WRITE setHub NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  // What stops the link, in the danger colour; empty while none does.
  Q_PROPERTY(QString problem READ problem NOTIFY changed)
  Q_PROPERTY(QString code READ code NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  // A new code that could not be made; empty otherwise.
  Q_PROPERTY(QString rotateError READ rotateError NOTIFY changed)
  // "<ip>:<port>"; empty without a network address.
  Q_PROPERTY(QString address READ address NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* screens READ screens CONSTANT)

 public:
  static constexpr int kMaxScreens = 6;
  static constexpr qint64 kFreshSecs = 30;
  static constexpr qint64 kRedrawMs = 5'000;

  explicit LanLinkSettingsRow(QObject* parent = nullptr);
  ~LanLinkSettingsRow() override;

  LanHub* hub() const { return hub_; }
  void setHub(LanHub* hub);
  bool enabled() const { return hub_ && hub_->state().enabled; }
  bool busy() const { return busy_; }
  QString problem() const;
  QString code() const;
  QString hint() const;
  QString rotateError() const;
  QString address() const;
  QAbstractListModel* screens() const { return screens_.get(); }
  const std::vector<LanLinkScreenLine>& screenLines() const { return screens_->rows(); }

  Q_INVOKABLE void toggle(bool on);
  Q_INVOKABLE void rotate() { rotateNow(); }

 signals:
  void changed();

 private:
  void redraw();
  QCoro::Task<void> rotateNow();

  QPointer<LanHub> hub_;
  QMetaObject::Connection follows_;
  bool busy_ = false;
  // A new code was made while the row was shown.
  bool rotated_ = false;
  bool rotateFailed_ = false;
  ClockTimer* redraw_ = nullptr;
  std::unique_ptr<ListModel<LanLinkScreenLine>> screens_;
};

}  // namespace vel
