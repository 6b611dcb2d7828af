/*
 * Runs customer lookups and customer creation against the repository and turns each outcome into
 * list rows plus an emitted state. Typed text waits in a single-shot timer, then goes through the
 * same lookup coroutine as the direct calls by phone or name. A lookup serial decides which answer
 * may still be applied, while a separate serial numbers the emitted states. Results are stored and
 * the rows rebuilt before a state is emitted, so whoever reacts to the state reads matching data.
 */
#include "features/orders/presentation/points_cubit.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/time/clock.h"

namespace vel {

QString CustomerListRow::displayName(const Customer& c) {
  // The trim check makes a name of only spaces count as missing, so the next name gets its turn.
  for (const auto* n : {&c.name, &c.nameAr, &c.nameEn})
    if (*n && !(*n)->trimmed().isEmpty()) return (*n)->trimmed();
  return QString();
}

// The "recent:" prefix lets one customer stand in a list twice without a key clash: id 15 gives
// "recent:15" and "15". Without an id, position 2 gives "#2", so positions must differ within one
// list.
CustomerListRow CustomerListRow::of(const Customer& c, int position, bool recent) {
  CustomerListRow r;
  r.id = c.id.value_or(QString()).trimmed();
  // A customer without id still needs a key of its own in the list.
  r.key = (recent ? QStringLiteral("recent:") : QString()) +
          (r.id.isEmpty() ? QStringLiteral("#") + QString::number(position) : r.id);
  r.name = displayName(c);
  const QString phone = c.phone.value_or(QString()).trimmed();
  r.detail = phone.isEmpty() ? c.email.value_or(QString()).trimmed() : phone;
  r.avatar = c.avatar.value_or(QString());
  r.avatarIsDefault = c.avatarIsDefault.value_or(false);
  r.initials = c.initials.value_or(QString());
  r.color = c.color.value_or(QString());
  r.textColor = c.textColor.value_or(QString());
  r.points = c.pivot.points.toString();
  r.recent = recent;
  return r;
}

ListModel<CustomerListRow>* makeCustomerListModel(QObject* parent) {
  using R = CustomerListRow;
  return new ListModel<R>(
      [](const R& r) { return r.key; },
      {{"customerId", [](const R& r) { return QVariant(r.id); }},
       {"name", [](const R& r) { return QVariant(r.name); }},
       {"detail", [](const R& r) { return QVariant(r.detail); }},
       {"avatar", [](const R& r) { return QVariant(r.avatar); }},
       {"avatarIsDefault", [](const R& r) { return QVariant(r.avatarIsDefault); }},
       {"initials", [](const R& r) { return QVariant(r.initials); }},
       {"color", [](const R& r) { return QVariant(r.color); }},
       {"textColor", [](const R& r) { return QVariant(r.textColor); }},
       {"points", [](const R& r) { return QVariant(r.points); }},
       {"recent", [](const R& r) { return QVariant(r.recent); }}},
      parent);
}

PointsCubit::PointsCubit(CustomerRepo& repo, QObject* parent)
    : Cubit(PointsState{}, parent), repo_(repo), rows_(makeCustomerListModel(this)), searchPause_(new ClockTimer(this)) {
  searchPause_->setSingleShot(true);
  searchPause_->setInterval(kSearchPauseMs);
  // The closed check covers a timer that fires after the cubit was closed. The returned task is
  // dropped on purpose; the coroutine keeps running without it.
  connect(searchPause_, &ClockTimer::timeout, this, [this] {
    if (isClosed()) return;
    lookUp(pendingByPhone_, pendingText_);
  });
}

// Stopping first means each keystroke restarts the full pause, and only the last text and search
// kind are kept.
void PointsCubit::searchSoon(bool byPhone, const QString& text) {
  searchPause_->stop();
  const QString t = text.trimmed();
  if (t.isEmpty()) return;
  pendingByPhone_ = byPhone;
  pendingText_ = t;
  searchPause_->start();
}

bool PointsCubit::searchWaiting() const { return searchPause_->isActive(); }

const std::vector<Customer>& PointsCubit::foundCustomers() const {
  // The static empty list gives the returned reference something to point to before any result. A
  // reference into a result holds only until the next setResult.
  static const std::vector<Customer> kNone;
  return result_ ? result_->customers : kNone;
}

void PointsCubit::emitKind(PointsState::Kind kind, QString message) {
  PointsState s;
  s.kind = kind;
  s.message = std::move(message);
  s.serial = ++serial_;
  emitState(std::move(s));
}

void PointsCubit::setResult(std::optional<CustomerModel> result) {
  // The result is stored first because foundCustomers, which feeds the rows below, reads it from
  // there.
  result_ = std::move(result);
  std::vector<CustomerListRow> rows;
  int i = 0;
  for (const Customer& c : foundCustomers()) rows.push_back(CustomerListRow::of(c, i++));
  rows_->replace(std::move(rows));
}

QCoro::Task<void> PointsCubit::getCustomerDataByPhone(QString phone) { return lookUp(true, std::move(phone)); }

QCoro::Task<void> PointsCubit::getCustomerDataByName(QString name) { return lookUp(false, std::move(name)); }

// The text is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could outlive the caller's string.
QCoro::Task<void> PointsCubit::lookUp(bool byPhone, QString text) {
  QPointer<PointsCubit> self(this);
  const quint64 mine = ++lookupSerial_;
  std::optional<Result<CustomerModel>> answer;
  if (byPhone) answer.emplace(co_await repo_.getCustomerDataByPhone(text));
  else answer.emplace(co_await repo_.getCustomerDataByName(text));
  Result<CustomerModel>& r = *answer;
  // The order matters: self is tested before any member is touched, since the cubit may be gone
  // after the wait. If lookup 1 answers after lookup 2 has started, 1 no longer equals the serial
  // and its answer is dropped.
  if (!self || isClosed() || mine != lookupSerial_) co_return;
  if (!r) {
    // A failed lookup leaves the earlier result and its rows in place.
    emitKind(PointsState::Kind::getUsersError);
    co_return;
  }
  setResult(std::move(r.value()));
  emitKind(PointsState::Kind::getUsersSuccess);
}

QCoro::Task<void> PointsCubit::createCustomer(QString countryCode, std::optional<QString> email, QString name,
                                              QString phone) {
  QPointer<PointsCubit> self(this);
  emitKind(PointsState::Kind::createCustomerLoading);
  const Result<Customer> r = co_await repo_.createCustomer(countryCode, email, name, phone);
  if (!self || isClosed()) co_return;
  if (!r) {
    const auto* server = r.failureAs<ServerFailure>();
    // A server failure with status 422 is reported as a duplicate; any other failure becomes
    // createCustomerError. Both carry the failure's message.
    const bool duplicate = server && server->statusCode == 422;
    emitKind(duplicate ? PointsState::Kind::createCustomerDuplicate : PointsState::Kind::createCustomerError,
             r.failure().message);
    co_return;
  }
  const Customer created = r.value();
  CustomerModel next;
  next.status = 200;
  next.message = QStringLiteral("ok");
  next.customers.push_back(created);
  // The new customer goes first and an earlier row with the same id is left out, so the list
  // doesn't show that customer twice.
  for (const Customer& c : foundCustomers())
    if (c.id != created.id) next.customers.push_back(c);
  selected_ = created;
  setResult(std::move(next));
  emitKind(PointsState::Kind::createCustomerSuccess);
}

void PointsCubit::clearCustomers() {
  searchPause_->stop();
  // Raising the serial makes a lookup still under way fail its check, so it can't refill the
  // cleared list.
  ++lookupSerial_;
  setResult(std::nullopt);
  emitKind(PointsState::Kind::getUsersSuccess);
}

void PointsCubit::setSelectedCustomer(std::optional<Customer> customer) {
  selected_ = std::move(customer);
  emitKind(PointsState::Kind::getUsersSuccess);
}

}  // namespace vel
