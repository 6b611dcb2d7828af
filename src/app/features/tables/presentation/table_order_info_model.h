#pragma once
// The cart's table order banner: which table, zone and order the cart
// serves, read from the table order holder and the live cart's item and
// guest counts (the cart view hands them in, so the count follows the cart
// at once). Shown only while the holder has a table selected and marks a
// table order. The time since the last refresh is worked out whenever the
// banner's inputs change; it has no timer of its own.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/property_changes.h"
#include "features/tables/presentation/table_order_cubit.h"

namespace vel {

class TableOrderInfoModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::TableOrderCubit* tableOrder READ tableOrder WRITE setTableOrder NOTIFY tableOrderChanged)
  // The sum of the cart lines' quantities and its guest count.
  Q_PROPERTY(int cartItemCount READ cartItemCount WRITE setCartItemCount NOTIFY cartItemCountChanged)
  Q_PROPERTY(QString cartGuests READ cartGuests WRITE setCartGuests NOTIFY cartGuestsChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
  Q_PROPERTY(QString tableName READ tableName NOTIFY tableNameChanged)
  Q_PROPERTY(QString people READ people NOTIFY peopleChanged)
  Q_PROPERTY(QString zoneName READ zoneName NOTIFY zoneNameChanged)
  Q_PROPERTY(QString orderNumber READ orderNumber NOTIFY orderNumberChanged)
  Q_PROPERTY(int itemCount READ itemCount NOTIFY itemCountChanged)
  Q_PROPERTY(QString tableStatusText READ tableStatusText NOTIFY tableStatusTextChanged)
  Q_PROPERTY(QString tableStatusVariant READ tableStatusVariant NOTIFY tableStatusVariantChanged)
  Q_PROPERTY(QString orderStatusText READ orderStatusText NOTIFY orderStatusTextChanged)
  Q_PROPERTY(QString orderStatusVariant READ orderStatusVariant NOTIFY orderStatusVariantChanged)
  Q_PROPERTY(QString lastUpdateText READ lastUpdateText NOTIFY lastUpdateTextChanged)

 public:
  struct View {
    bool shown = false;
    QString title;
    QString subtitle;
    QString tableName;
    QString people;
    QString zoneName;
    QString orderNumber;
    int itemCount = 0;
    QString tableStatusText;
    QString tableStatusVariant;
    QString orderStatusText;
    QString orderStatusVariant;
    QString lastUpdateText;
    bool operator==(const View&) const = default;
  };

  explicit TableOrderInfoModel(QObject* parent = nullptr);

  TableOrderCubit* tableOrder() const { return tableOrder_; }
  void setTableOrder(TableOrderCubit* holder);
  int cartItemCount() const { return cartItemCount_; }
  void setCartItemCount(int count);
  QString cartGuests() const { return cartGuests_; }
  void setCartGuests(const QString& guests);
  bool shown() const { return view_.shown; }
  QString title() const { return view_.title; }
  QString subtitle() const { return view_.subtitle; }
  QString tableName() const { return view_.tableName; }
  QString people() const { return view_.people; }
  QString zoneName() const { return view_.zoneName; }
  QString orderNumber() const { return view_.orderNumber; }
  int itemCount() const { return view_.itemCount; }
  QString tableStatusText() const { return view_.tableStatusText; }
  QString tableStatusVariant() const { return view_.tableStatusVariant; }
  QString orderStatusText() const { return view_.orderStatusText; }
  QString orderStatusVariant() const { return view_.orderStatusVariant; }
  QString lastUpdateText() const { return view_.lastUpdateText; }

  // What the banner shows of `state` for the cart's counts, in a language,
  // at `now`.
  static View viewOf(const TableOrderState& state, int cartItemCount, const QString& cartGuests, bool arabic,
                     const QDateTime& now);
  // "Just now", "5 min ago", "1h 15m" (the translated words).
  static QString relativeTime(const QDateTime& since, const QDateTime& now);

 signals:
  void tableOrderChanged();
  void cartItemCountChanged();
  void cartGuestsChanged();
  void shownChanged();
  void titleChanged();
  void subtitleChanged();
  void tableNameChanged();
  void peopleChanged();
  void zoneNameChanged();
  void orderNumberChanged();
  void itemCountChanged();
  void tableStatusTextChanged();
  void tableStatusVariantChanged();
  void orderStatusTextChanged();
  void orderStatusVariantChanged();
  void lastUpdateTextChanged();

 private:
  void refresh();
  QPointer<TableOrderCubit> tableOrder_;
  QMetaObject::Connection holderConn_;
  int cartItemCount_ = 0;
  QString cartGuests_;
  View view_;
  PropertyChanges props_;
};

}  // namespace vel
