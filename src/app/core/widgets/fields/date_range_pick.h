#pragma once
// The state of a date-range picker over a month grid: the month shown, the
// chosen start and end, and the days that may be chosen (earliest to
// latest). A tap on a day starts a range; a tap on the same day or a later
// one ends it; a tap before the start starts again from there.
#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace vel {

class DateRangePick : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QDate earliest READ earliest WRITE setEarliest NOTIFY changed)
  Q_PROPERTY(QDate latest READ latest WRITE setLatest NOTIFY changed)
  Q_PROPERTY(QDate start READ start NOTIFY changed)
  Q_PROPERTY(QDate end READ end NOTIFY changed)
  // The shown month: its year and month (1-12).
  Q_PROPERTY(int year READ year NOTIFY changed)
  Q_PROPERTY(int month READ month NOTIFY changed)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
  Q_PROPERTY(bool canGoOn READ canGoOn NOTIFY changed)
  // A start is chosen (a single day is a range of one day).
  Q_PROPERTY(bool complete READ complete NOTIFY changed)
  // Bumped on every change, for bindings that call dayState().
  Q_PROPERTY(int revision READ revision NOTIFY changed)

 public:
  // Shows the till clock's month until begin() is called.
  explicit DateRangePick(QObject* parent = nullptr);

  QDate earliest() const { return earliest_; }
  void setEarliest(const QDate& d);
  QDate latest() const { return latest_; }
  void setLatest(const QDate& d);
  QDate start() const { return start_; }
  QDate end() const { return end_.isValid() ? end_ : start_; }
  int year() const { return shown_.year(); }
  int month() const { return shown_.month(); }
  bool canGoBack() const;
  bool canGoOn() const;
  bool complete() const { return start_.isValid(); }
  int revision() const { return revision_; }

  // Opens on [from, to], showing the month of `to`.
  Q_INVOKABLE void begin(const QDate& from, const QDate& to);
  Q_INVOKABLE void tap(const QDate& day);
  Q_INVOKABLE void previousMonth();
  Q_INVOKABLE void nextMonth();
  // "disabled", "start", "end", "inside" or "".
  Q_INVOKABLE QString dayState(const QDate& day) const;
  Q_INVOKABLE bool selectable(const QDate& day) const;

 signals:
  void changed();

 private:
  void bump();
  QDate earliest_;
  QDate latest_;
  QDate start_;
  QDate end_;
  QDate shown_;
  int revision_ = 0;
};

}  // namespace vel
