#pragma once
// The points pay page (PayPointsPage.qml): the customer search on the
// left with the add-customer dialog, the chosen customer's balance and its
// money value against the amount due on the right, and Pay, which places
// the sale with the method "points" and that customer (no points amount:
// the back end settles the balance). The page makes one for its life; the
// lookup goes with it.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/state/list_model.h"
#include "features/checkout/domain/pay_customers.h"
#include "features/checkout/presentation/add_customer_dialog.h"

namespace vel {

class PayScreenModel;

struct PointsPageRow {
  PayCustomerRow customer;
  bool selected = false;
  bool operator==(const PointsPageRow&) const = default;
};

class PaymentPointsModel : public QObject, public AddCustomerNotices {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::PayScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
  Q_PROPERTY(vel::RowListModel* customers READ customers CONSTANT)
  Q_PROPERTY(vel::AddCustomerDialog* addDialog READ addDialog NOTIFY screenChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(bool hasSelected READ hasSelected NOTIFY changed)
  Q_PROPERTY(QString selectedName READ selectedName NOTIFY changed)
  Q_PROPERTY(QString selectedInitials READ selectedInitials NOTIFY changed)
  Q_PROPERTY(QString selectedColor READ selectedColor NOTIFY changed)
  Q_PROPERTY(QString selectedTextColor READ selectedTextColor NOTIFY changed)
  Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
  Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
  Q_PROPERTY(bool placing READ placing NOTIFY changed)

 public:
  explicit PaymentPointsModel(QObject* parent = nullptr);
  ~PaymentPointsModel() override;

  PayScreenModel* screen() const { return screen_; }
  void setScreen(PayScreenModel* screen);
  RowListModel* customers() { return &rows_; }
  AddCustomerDialog* addDialog() const { return dialog_; }
  PayCustomerLookup* lookup() const { return lookup_; }

  bool empty() const;
  bool hasSelected() const;
  QString selectedName() const;
  QString selectedInitials() const;
  QString selectedColor() const;
  QString selectedTextColor() const;
  QString pointsText() const;
  QString dueText() const;
  bool placing() const;

  // Each change of the field: a lookup by name; an empty text clears the list.
  Q_INVOKABLE void search(const QString& text);
  // Selects the row's customer and attaches it to the cart.
  Q_INVOKABLE void pick(int row);
  Q_INVOKABLE void openAddCustomer();
  Q_INVOKABLE void pay();

  // AddCustomerNotices.
  void notice(PayNotice kind, const QString& text) override;

 signals:
  void screenChanged();
  void changed();

 private:
  void rebuild();
  QString money(const Decimal& amount) const;

  QPointer<PayScreenModel> screen_;
  PayCustomerLookup* lookup_ = nullptr;
  AddCustomerDialog* dialog_ = nullptr;
  ListModel<PointsPageRow> rows_;
  QMetaObject::Connection screenFollow_;
};

// The rows' roles: "customerId", "name", "detail", "avatar",
// "avatarIsDefault", "initials", "color", "textColor", "points", "selected".
std::vector<ListModel<PointsPageRow>::Role> pointsPageRoles();

}  // namespace vel
