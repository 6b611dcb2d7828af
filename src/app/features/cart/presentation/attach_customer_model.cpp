#include "features/cart/presentation/attach_customer_model.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include "features/cart/data/recent_customers.h"

namespace vel {

AttachCustomerModel::AttachCustomerModel(CartCustomerEditor& cart, CustomerRepo& repo, QObject* parent)
    : QObject(parent), cart_(cart), lookup_(new PointsCubit(repo, this)), rows_(makeCustomerListModel(this)) {
  connect(lookup_, &CubitBase::stateChanged, this, &AttachCustomerModel::onLookupState);
  rebuild();
}

bool AttachCustomerModel::looksLikePhone(const QString& trimmedText) {
  static const QRegularExpression pattern(QStringLiteral("^[+\\d][\\d\\s-]{3,}$"));
  return pattern.match(trimmedText).hasMatch();
}

void AttachCustomerModel::search(const QString& text) {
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
  shown_ = showingRecent_ ? RecentCustomers::load() : lookup_->foundCustomers();
  std::vector<CustomerListRow> rows;
  int i = 0;
  for (const Customer& c : shown_) rows.push_back(CustomerListRow::of(c, i++, showingRecent_));
  rows_->replace(std::move(rows));
  emit rowsChanged();
}

void AttachCustomerModel::onLookupState() {
  if (lookup_->state().kind == PointsState::Kind::createCustomerSuccess) {
    // After the dialog's own reaction to the same state, and only while the
    // sheet is still there.
    QPointer<AttachCustomerModel> self(this);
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
  const Customer picked = customer;
  open_ = false;
  cart_.attachCustomer(picked);
  lookup_->close();
  emit closeRequested();
}

}  // namespace vel
