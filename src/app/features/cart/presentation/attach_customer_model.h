#pragma once
// The attach-customer sheet's logic: the search field runs a lookup on each
// change (by phone when the text looks like a number, else by name), an
// empty field lists the store's recent customers, and a tap on a row (or a
// customer created from the sheet) is attached to the cart and closes the
// sheet. The sheet owns one for as long as it is open.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <vector>

#include "core/state/list_model.h"
#include "features/cart/domain/cart_editors.h"
#include "features/orders/presentation/points_cubit.h"

namespace vel {

class CacheHelper;

class AttachCustomerModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* rows READ rowsModel CONSTANT)
  Q_PROPERTY(QObject* lookup READ lookupObject CONSTANT)
  Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
  Q_PROPERTY(bool showingRecent READ showingRecent NOTIFY rowsChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)
  // The "Add new customer" form: open, busy while the back end creates,
  // the field errors and the failure text.
  Q_PROPERTY(bool adding READ adding NOTIFY addChanged)
  Q_PROPERTY(bool creating READ creating NOTIFY addChanged)
  Q_PROPERTY(QString countryCode READ countryCode CONSTANT)
  Q_PROPERTY(QString nameError READ nameError NOTIFY addChanged)
  Q_PROPERTY(QString phoneError READ phoneError NOTIFY addChanged)
  Q_PROPERTY(QString emailError READ emailError NOTIFY addChanged)
  Q_PROPERTY(QString createError READ createError NOTIFY addChanged)

 public:
  // `prefs` holds the recent customers and the signed-in user, and
  // outlives the model.
  AttachCustomerModel(CacheHelper& prefs, CartCustomerEditor& cart, CustomerRepo& repo, QObject* parent = nullptr);

  // The lookup pattern: a plus sign or a digit, then three or more digits,
  // spaces or dashes.
  static bool looksLikePhone(const QString& trimmedText);

  ListModel<CustomerListRow>& rows() { return *rows_; }
  QObject* rowsModel() { return rows_; }
  PointsCubit& lookup() { return *lookup_; }
  QObject* lookupObject() { return lookup_; }
  QString searchText() const { return text_; }
  bool showingRecent() const { return showingRecent_; }
  bool empty() const { return shown_.empty(); }
  bool isOpen() const { return open_; }
  bool adding() const { return adding_; }
  bool creating() const { return lookup_->creating(); }
  // The signed-in user's country code, else "+966".
  QString countryCode() const;
  QString nameError() const { return nameError_; }
  QString phoneError() const { return phoneError_; }
  QString emailError() const { return emailError_; }
  QString createError() const { return createError_; }

  Q_INVOKABLE void search(const QString& text);
  // Attaches the customer of that row and closes the sheet.
  Q_INVOKABLE void pick(int row);
  // The sheet went away without a pick.
  Q_INVOKABLE void dismiss();
  // Opens or closes the add form.
  Q_INVOKABLE void setAdding(bool on);
  // Checks the form and asks the back end to create the customer; once
  // created, it is attached and the sheet closes. A customer the back end
  // already has (a duplicate) is looked up by the phone and listed.
  Q_INVOKABLE void createCustomer(const QString& name, const QString& phone, const QString& email);

 signals:
  void searchTextChanged();
  void rowsChanged();
  void addChanged();
  // The sheet is to close: a customer was attached.
  void closeRequested();

 private:
  void rebuild();
  void onLookupState();
  void attachAndClose(const Customer& customer);

  CacheHelper& prefs_;
  CartCustomerEditor& cart_;
  PointsCubit* lookup_;
  ListModel<CustomerListRow>* rows_;
  std::vector<Customer> shown_;
  QString text_;
  bool showingRecent_ = true;
  bool open_ = true;
  bool adding_ = false;
  QString nameError_, phoneError_, emailError_, createError_;
  QString typedPhone_;
};

}  // namespace vel
