#pragma once
// The customer lookup holder: finds the store's customers by phone or name,
// creates one, and keeps the customer picked on screen. Each screen part
// that looks customers up (the points page, the retail customer panel, the
// cart's attach sheet) makes its own and closes it with itself.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/state/cubit.h"
#include "core/state/list_model.h"
#include "features/orders/data/customer_repo.h"
#include "features/orders/data/models/customer_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;

struct PointsState {
  enum class Kind {
    initial,
    getUsersSuccess,
    getUsersError,
    createCustomerLoading,
    createCustomerSuccess,
    createCustomerError,
    createCustomerDuplicate,
  };
  Kind kind = Kind::initial;
  QString message;     // the creation failure's message (already translated)
  quint64 serial = 0;  // every emission is a new state, also of the same kind
  bool operator==(const PointsState&) const = default;
};

// One customer as a list shows it.
struct CustomerListRow {
  QString key;
  QString id;
  QString name;
  QString detail;  // the phone, else the e-mail
  QString avatar;
  bool avatarIsDefault = false;
  QString initials, color, textColor;
  QString points;
  bool recent = false;
  bool operator==(const CustomerListRow&) const = default;

  static CustomerListRow of(const Customer& c, int position, bool recent = false);
  // The name, else the Arabic name, else the English name; trimmed.
  static QString displayName(const Customer& c);
};

// A list model of customer rows with the roles "customerId", "name",
// "detail", "avatar", "avatarIsDefault", "initials", "color", "textColor",
// "points" and "recent".
ListModel<CustomerListRow>* makeCustomerListModel(QObject* parent);

class PointsCubit : public Cubit<PointsState> {
  Q_OBJECT
  Q_PROPERTY(QObject* customers READ customersModel CONSTANT)
  Q_PROPERTY(bool creating READ creating NOTIFY stateChanged)

 public:
  explicit PointsCubit(CustomerRepo& repo, QObject* parent = nullptr);

  // The last lookup's answer; none before the first.
  const std::optional<CustomerModel>& customerModel() const { return result_; }
  const std::vector<Customer>& foundCustomers() const;
  const std::optional<Customer>& selectedCustomer() const { return selected_; }
  ListModel<CustomerListRow>& customers() { return *rows_; }
  QObject* customersModel() { return rows_; }
  bool creating() const { return state().kind == PointsState::Kind::createCustomerLoading; }

  // Lookups overlap freely (one per keystroke); only the answer to the
  // newest one is applied, an older answer that arrives late is dropped.
  QCoro::Task<void> getCustomerDataByPhone(QString phone);
  QCoro::Task<void> getCustomerDataByName(QString name);
  // What a search field asks on each change: the lookup goes out once the
  // typing pauses (kSearchPauseMs on vel::Clock), so a name typed letter by
  // letter costs one request; a blank text only cancels a waiting one.
  static constexpr qint64 kSearchPauseMs = 300;
  void searchSoon(bool byPhone, const QString& text);
  bool searchWaiting() const;
  QCoro::Task<void> createCustomer(QString countryCode, std::optional<QString> email, QString name, QString phone);

  // Forgets the found customers (a lookup still on its way is dropped) and
  // emits GetUsersSuccess.
  void clearCustomers();
  void setSelectedCustomer(std::optional<Customer> customer);

 private:
  QCoro::Task<void> lookUp(bool byPhone, QString text);
  void emitKind(PointsState::Kind kind, QString message = {});
  void setResult(std::optional<CustomerModel> result);

  CustomerRepo& repo_;
  std::optional<CustomerModel> result_;
  std::optional<Customer> selected_;
  ListModel<CustomerListRow>* rows_;
  ClockTimer* searchPause_;
  bool pendingByPhone_ = false;
  QString pendingText_;
  quint64 lookupSerial_ = 0;
  quint64 serial_ = 0;
};

}  // namespace vel
