/*
 * Turns the search text into lookups on a PointsCubit, and each state the cubit reports into a
 * fresh list of rows. search() only starts or clears a lookup; the rows follow when stateChanged
 * reaches onLookupState(), which ends in rebuild(). open_ starts true and goes false in dismiss()
 * or attachAndClose(); after that pick(), createCustomer() and the delayed attach do nothing.
 */
#include "features/cart/presentation/attach_customer_model.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include <QCoroTask>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"
#include "features/cart/data/recent_customers.h"

namespace vel {

AttachCustomerModel::AttachCustomerModel(CacheHelper& prefs, CartCustomerEditor& cart, CustomerRepo& repo,
                                         QObject* parent)
    : QObject(parent), prefs_(prefs), cart_(cart), lookup_(new PointsCubit(repo, this)),
      rows_(makeCustomerListModel(this)) {
  connect(lookup_, &CubitBase::stateChanged, this, &AttachCustomerModel::onLookupState);
  // text_ is still empty here, so the first list is the recent customers.
  rebuild();
}

bool AttachCustomerModel::looksLikePhone(const QString& trimmedText) {
  // Needs at least four characters: "0501" goes to the phone lookup, while "050" is too short and
  // is searched as a name.
  static const QRegularExpression pattern(QStringLiteral("^[+\\d][\\d\\s-]{3,}$"));
  return pattern.match(trimmedText).hasMatch();
}

void AttachCustomerModel::search(const QString& text) {
  // Only the signal depends on a change. The lookup below runs for an unchanged text too, so
  // searching again asks again.
  if (text != text_) {
    text_ = text;
    emit searchTextChanged();
  }
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    lookup_->clearCustomers();
    return;
  }
  if (looksLikePhone(t)) lookup_->getCustomerDataByPhone(t);
  else lookup_->getCustomerDataByName(t);
}

void AttachCustomerModel::rebuild() {
  showingRecent_ = text_.trimmed().isEmpty();
  shown_ = showingRecent_ ? RecentCustomers::load(prefs_) : lookup_->foundCustomers();
  std::vector<CustomerListRow> rows;
  int i = 0;
  // Each row carries its index in shown_, and pick() takes that same index, so shown_ and the rows
  // must be refilled together and in one order.
  for (const Customer& c : shown_) rows.push_back(CustomerListRow::of(c, i++, showingRecent_));
  rows_->replace(std::move(rows));
  emit rowsChanged();
}

QString AttachCustomerModel::countryCode() const {
  // A failed read is reported and then treated like a missing or blank code, so the form still
  // gets the default.
  try {
    const auto cached = CachingData::getCachedUserData(prefs_);
    if (cached && cached->user && cached->user->countryCode && !cached->user->countryCode->trimmed().isEmpty())
      return cached->user->countryCode->trimmed();
  } catch (...) {
    reportCaught(u"the new customer's country code");
  }
  return QStringLiteral("+966");
}

void AttachCustomerModel::setAdding(bool on) {
  // Setting the same value again keeps the error texts; only a real change of the form clears
  // them.
  if (adding_ == on) return;
  adding_ = on;
  nameError_.clear();
  phoneError_.clear();
  emailError_.clear();
  createError_.clear();
  emit addChanged();
}

void AttachCustomerModel::createCustomer(const QString& name, const QString& phone, const QString& email) {
  // creating() stops a second press from sending another request while the first is still running.
  if (!open_ || creating()) return;
  static const QRegularExpression kEmailPattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
  const QString n = name.trimmed(), p = phone.trimmed(), e = email.trimmed();
  // The three checks run before the return below, so the form shows its errors together. The email
  // is optional: left empty, it is no error.
  nameError_ = n.isEmpty() ? translate(QStringLiteral("Customer name is required")) : QString();
  phoneError_ = p.isEmpty() ? translate(QStringLiteral("Phone number is required")) : QString();
  emailError_ = !e.isEmpty() && !kEmailPattern.match(e).hasMatch() ? translate(QStringLiteral("Enter a valid email"))
                                                                    : QString();
  createError_.clear();
  emit addChanged();
  if (!nameError_.isEmpty() || !phoneError_.isEmpty() || !emailError_.isEmpty()) return;
  // Kept for onLookupState(), which searches by it when the customer turns out to be a duplicate.
  typedPhone_ = p;
  lookup_->createCustomer(countryCode(), e.isEmpty() ? std::nullopt : std::optional<QString>(e), n, p);
}

void AttachCustomerModel::onLookupState() {
  // Copied before acting, because search() in the duplicate branch may move the cubit on to
  // another state.
  const PointsState::Kind kind = lookup_->state().kind;
  if (kind == PointsState::Kind::createCustomerError) {
    createError_ = lookup_->state().message;
    emit addChanged();
  } else if (kind == PointsState::Kind::createCustomerDuplicate) {
    // The back end knows the phone already: that customer is listed.
    createError_ = lookup_->state().message;
    // Set directly, since setAdding(false) would wipe the message just stored in createError_.
    adding_ = false;
    emit addChanged();
    search(typedPhone_);
  } else if (kind == PointsState::Kind::createCustomerLoading) {
    emit addChanged();
  }
  if (kind == PointsState::Kind::createCustomerSuccess) {
    // After the dialog's own reaction to the same state, and only while the
    // sheet is still there.
    QPointer<AttachCustomerModel> self(this);
    // The zero delay runs this on a later turn of the event loop. The sheet may be dismissed by
    // then, so open_ and the selected customer are tested at that point.
    QTimer::singleShot(0, this, [self] {
      if (!self || !self->open_ || !self->lookup_->selectedCustomer()) return;
      self->attachAndClose(*self->lookup_->selectedCustomer());
    });
  }
  rebuild();
}

void AttachCustomerModel::pick(int row) {
  if (!open_ || row < 0 || row >= int(shown_.size())) return;
  attachAndClose(shown_[std::size_t(row)]);
}

void AttachCustomerModel::dismiss() {
  open_ = false;
  lookup_->close();
}

void AttachCustomerModel::attachAndClose(const Customer& customer) {
  // A copy, because the argument may be an element of shown_, which rebuild() reassigns if closing
  // or attaching makes the cubit report a state.
  const Customer picked = customer;
  // Cleared before the cart is touched, so a pick() arriving during the calls below is refused.
  open_ = false;
  cart_.attachCustomer(picked);
  lookup_->close();
  emit closeRequested();
}

}  // namespace vel
