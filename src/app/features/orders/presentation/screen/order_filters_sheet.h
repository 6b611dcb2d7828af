#pragma once
// The orders filters sheet: a draft of the list's filters (date, order
// type, payment, sort), its live count 250 ms after the last change (only
// the newest count is shown, by its generation), applying the draft and
// clearing it to the defaults with the bucket kept. QML makes it as the
// sheet opens: OrderFiltersSheetModel { till: OrdersScreenTill }.
#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/time/clock.h"
#include "features/orders/domain/order_filters.h"
#include "features/orders/presentation/screen/orders_screen_till.h"

namespace vel {

// "طلب واحد", "طلبين", "n طلبات" (3 to 10), "n طلب" (11 on).
QString ordersCountAr(int n);

class OrderFiltersSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::OrdersScreenTill* till READ till WRITE setTill NOTIFY changed)
  // "today", "yesterday", "last7", "custom", "older"
  Q_PROPERTY(QString datePreset READ datePreset NOTIFY changed)
  // "all", "dineIn", "takeAway", "delivery" (others read "other")
  Q_PROPERTY(QString orderType READ orderType NOTIFY changed)
  Q_PROPERTY(QString payment READ payment NOTIFY changed)
  // "newest", "oldest", "highest"
  Q_PROPERTY(QString sort READ sort NOTIFY changed)
  Q_PROPERTY(QString customLabel READ customLabel NOTIFY changed)
  Q_PROPERTY(bool scoped READ scoped NOTIFY changed)
  Q_PROPERTY(bool counting READ counting NOTIFY changed)
  Q_PROPERTY(bool spinner READ spinner NOTIFY changed)
  Q_PROPERTY(QString applyLabel READ applyLabel NOTIFY changed)
  Q_PROPERTY(QString customStart READ customStart NOTIFY changed)
  Q_PROPERTY(QString customEnd READ customEnd NOTIFY changed)

 public:
  static constexpr qint64 kRecountMs = 250;

  explicit OrderFiltersSheetModel(QObject* parent = nullptr);
  ~OrderFiltersSheetModel() override;

  OrdersScreenTill* till() const { return till_; }
  // Opens on the list's filters and counts them.
  void setTill(OrdersScreenTill* till);
  const OrderFilters& draft() const { return draft_; }
  QString datePreset() const;
  QString orderType() const;
  QString payment() const;
  QString sort() const;
  QString customLabel() const;
  bool scoped() const;
  bool counting() const { return counting_; }
  bool spinner() const { return counting_ && !count_; }
  std::optional<int> count() const { return count_; }
  QString applyLabel() const;
  int generation() const { return generation_; }
  QString customStart() const { return draft_.startDate.value_or(QString()); }
  QString customEnd() const { return draft_.endDate.value_or(QString()); }

  Q_INVOKABLE void chooseDate(const QString& preset);
  Q_INVOKABLE void chooseType(const QString& type);
  Q_INVOKABLE void choosePayment(const QString& payment);
  Q_INVOKABLE void chooseSort(const QString& sort);
  // The date range picker's answer, "yyyy-MM-dd" each; refused when either
  // does not read as a date, lies outside 2020-01-01 to today, or the end is
  // before the start.
  Q_INVOKABLE bool chooseRange(const QString& start, const QString& end);
  Q_INVOKABLE void clear();
  Q_INVOKABLE void apply();
  // The sheet closed: a pending recount is cancelled, late answers dropped.
  Q_INVOKABLE void close();
  // The range picker's first and last selectable dates.
  Q_INVOKABLE static QString firstDay() { return QStringLiteral("2020-01-01"); }
  Q_INVOKABLE static QString lastDay();
  // The range picker's month heading in the interface's language (month 0-11).
  Q_INVOKABLE static QString monthTitle(int month, int year);

 signals:
  void changed();
  void closed();

 private:
  void set(OrderFilters next);
  static QCoro::Task<void> recount(QPointer<OrderFiltersSheetModel> self, OrderFilters draft, int generation);
  void startRecount();

  QPointer<OrdersScreenTill> till_;
  OrderFilters draft_;
  std::optional<int> count_;
  bool counting_ = false;
  bool open_ = false;
  int generation_ = 0;
  ClockTimer recountTimer_;
};

}  // namespace vel
