#pragma once
// What every booking screen shares: dates, times and amounts as the
// booking screens write them, the day labels of the date strip, the
// cashier's text for a failed booking request, and the strip's days
// (BookingDays, which BookingDateStrip.qml shows). Nothing here keeps state.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

#include "core/money/decimal.h"
#include "core/network/http_types.h"
#include "core/state/list_model.h"

namespace vel {

enum class NoticeTone { info, success, error };

// A booking request that failed on the way or was refused: the client's
// error as it came, so the screen can read the reply body and the kind.
struct BookingRequestError {
  TransportError error;
};

// The store currency as the booking screens price in it.
struct BookingCurrency {
  QString code;
  int decimals = 2;
};

class BookingUi {
 public:
  // The local calendar day, "yyyy-MM-dd", Western digits in every language.
  static QString ymd(const QDateTime& at);
  // The local time, "HH:mm" on the 24-hour clock, Western digits.
  static QString hm(const QDateTime& at);
  // No decimals for a whole amount, else exactly 2; no currency, no grouping.
  static QString money(const Decimal& amount);
  // In the store currency (its decimals, a blank, its label); without one,
  // money().
  static QString price(const Decimal& amount, const std::optional<BookingCurrency>& currency);
  // "Today", "Tomorrow", else the weekday's short name and day/month, by the
  // local calendar days from `now` (yesterday too gets the weekday form).
  static QString dayLabel(const QDateTime& at, const QDateTime& now);
  static QString dayLabel(const QDateTime& at);
  // The cashier's text for a failed request: the back end's own message
  // (the first of "errors", else "message") in the UI language, the network
  // text for a lost connection or a connect or receive time-out, else the
  // generic text.
  static QString friendlyError(const TransportError* error, bool arabic);
  static QString friendlyError(const std::exception_ptr& error, bool arabic);
  // The start instant as the back end takes it: UTC, ISO 8601 with
  // milliseconds and "Z".
  static QString utcIso(const QDateTime& at);
  // An ISO 8601 instant (with or without offset) in local time; invalid
  // when it does not read.
  static QDateTime parseInstant(const QString& text);
  // Local midnight of today plus `days` calendar days.
  static QDateTime dayStart(int days, const QDateTime& now);
};

struct BookingDayCell {
  int index = 0;
  QString label;
  QDateTime day;
  bool selected = false;
  bool operator==(const BookingDayCell&) const = default;
};

// The days of a date strip: cell i is today plus i days at local midnight,
// selected when it is the selected day's calendar day.
class BookingDays : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)
  Q_PROPERTY(QDateTime selected READ selected WRITE setSelected NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* cells READ cells CONSTANT)
 public:
  explicit BookingDays(QObject* parent = nullptr);
  int count() const { return count_; }
  void setCount(int count);
  QDateTime selected() const { return selected_; }
  void setSelected(const QDateTime& day);
  QAbstractItemModel* cells() { return &cells_; }
  const ListModel<BookingDayCell>& cellRows() const { return cells_; }
  // The labels again (the language moved, or the day turned).
  Q_INVOKABLE void relabel();
  Q_INVOKABLE QDateTime dayAt(int index) const;

 signals:
  void changed();

 private:
  int count_ = 14;
  QDateTime selected_;
  ListModel<BookingDayCell> cells_;
};

}  // namespace vel
