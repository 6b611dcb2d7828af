#pragma once
// What the compact cart views (the mini column of a collapsed panel and the
// pill of a hidden one) show: the number of lines, the total, and texts made
// of them.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <utility>

#include "core/currency/currency_cubit.h"
#include "core/state/property_changes.h"
#include "features/cart/presentation/order_details_cubit.h"

namespace vel {

// (number of lines, not of units; the total due).
std::pair<int, double> cartTotals(const OrderDetailsCubit& cart);
// "1 item", "2 items", …; Arabic "صنف واحد", "صنفين", "11 أصناف".
QString cartLinesLabel(int count, bool arabic);

class CartCompactModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::OrderDetailsCubit* cart READ cart WRITE setCart NOTIFY cartChanged)
  Q_PROPERTY(vel::CurrencyCubit* currency READ currency WRITE setCurrency NOTIFY currencyChanged)
  Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
  Q_PROPERTY(QString badgeText READ badgeText NOTIFY badgeTextChanged)
  Q_PROPERTY(QString totalText READ totalText NOTIFY totalTextChanged)
  Q_PROPERTY(QString linesText READ linesText NOTIFY linesTextChanged)
  // Changes whenever the count or the total does: the badge pops on it.
  Q_PROPERTY(QString popKey READ popKey NOTIFY popKeyChanged)
  Q_PROPERTY(QString miniAccessibleName READ miniAccessibleName NOTIFY miniAccessibleNameChanged)
  Q_PROPERTY(QString pillAccessibleName READ pillAccessibleName NOTIFY pillAccessibleNameChanged)

 public:
  explicit CartCompactModel(QObject* parent = nullptr);

  OrderDetailsCubit* cart() const { return cart_; }
  void setCart(OrderDetailsCubit* cart);
  CurrencyCubit* currency() const { return currency_; }
  void setCurrency(CurrencyCubit* currency);

  int lineCount() const;
  QString badgeText() const;
  QString totalText() const;
  QString linesText() const;
  QString popKey() const;
  QString miniAccessibleName() const;
  QString pillAccessibleName() const;

 signals:
  void cartChanged();
  void currencyChanged();
  void lineCountChanged();
  void badgeTextChanged();
  void totalTextChanged();
  void linesTextChanged();
  void popKeyChanged();
  void miniAccessibleNameChanged();
  void pillAccessibleNameChanged();

 private:
  void refresh() { props_.notify(); }
  QPointer<OrderDetailsCubit> cart_;
  QPointer<CurrencyCubit> currency_;
  QMetaObject::Connection cartConn_, currencyConn_;
  PropertyChanges props_;
};

}  // namespace vel
