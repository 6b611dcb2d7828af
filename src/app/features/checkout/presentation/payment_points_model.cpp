/*
 * Turns the pay screen's customer lookup into list rows and texts for the points page, and starts
 * the points payment. Setting a screen builds a lookup and an add-customer dialog for it. Each
 * lookup change rebuilds the rows, and changed() makes QML read the texts again, since they are
 * computed on request and not stored.
 */
#include "features/checkout/presentation/payment_points_model.h"

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "features/checkout/domain/customer_points.h"
#include "features/checkout/presentation/pay_screen_model.h"

namespace vel {

std::vector<ListModel<PointsPageRow>::Role> pointsPageRoles()
{
  using R = PointsPageRow;
  return {{"customerId", [](const R& r) { return QVariant(r.customer.id); }},
          {"name", [](const R& r) { return QVariant(r.customer.name); }},
          {"detail", [](const R& r) { return QVariant(r.customer.detail); }},
          {"avatar", [](const R& r) { return QVariant(r.customer.avatar); }},
          {"avatarIsDefault", [](const R& r) { return QVariant(r.customer.avatarIsDefault); }},
          {"initials", [](const R& r) { return QVariant(r.customer.initials); }},
          {"color", [](const R& r) { return QVariant(r.customer.color); }},
          {"textColor", [](const R& r) { return QVariant(r.customer.textColor); }},
          {"points", [](const R& r) { return QVariant(r.customer.points.toString()); }},
          {"selected", [](const R& r) { return QVariant(r.selected); }}};
}

// Rows are identified by the customer's key, while rebuild() matches the selection by id.
PaymentPointsModel::PaymentPointsModel(QObject* parent)
    : QObject(parent), rows_([](const PointsPageRow& r) { return r.customer.key; }, pointsPageRoles()) {}

PaymentPointsModel::~PaymentPointsModel() { QObject::disconnect(screenFollow_); }

void PaymentPointsModel::setScreen(PayScreenModel* screen)
{
  if (screen_ == screen) return;
  screen_ = screen;
  QObject::disconnect(screenFollow_);
  // The dialog was built on the lookup, so it is deleted first. Both pointers are nulled because a
  // screen without customers gets no replacements, and the other methods test them.
  delete dialog_;
  dialog_ = nullptr;
  delete lookup_;
  lookup_ = nullptr;
  if (screen && screen->customers()) {
    lookup_ = screen->customers()->newLookup(this);
    connect(lookup_, &PayCustomerLookup::changed, this, &PaymentPointsModel::rebuild);
    dialog_ = new AddCustomerDialog(*lookup_, *screen->customers(), *this, this);
    // The due amount and the placing flag follow the screen.
    screenFollow_ = connect(screen, &PayScreenModel::placingChanged, this, &PaymentPointsModel::changed);
    connect(screen, &PayScreenModel::dueTextChanged, this, &PaymentPointsModel::changed);
    connect(&I18n::instance(), &I18n::localeChanged, this, &PaymentPointsModel::changed);
  }
  // Also needed without a lookup: the list is then replaced by an empty one, so the former
  // screen's customers do not stay on the page.
  rebuild();
  emit screenChanged();
}

void PaymentPointsModel::rebuild()
{
  std::vector<PointsPageRow> rows;
  if (lookup_) {
    const std::optional<PayCustomerRow> chosen = lookup_->selected();
    // An empty id never counts as a match; otherwise choosing a customer without an id would mark
    // all such customers as selected.
    for (const PayCustomerRow& c : lookup_->rows())
      rows.push_back({c, chosen && !chosen->id.isEmpty() && chosen->id == c.id});
  }
  rows_.replace(rows);
  emit changed();
}

bool PaymentPointsModel::empty() const { return rows_.rows().empty(); }
bool PaymentPointsModel::hasSelected() const { return lookup_ && lookup_->selected().has_value(); }
QString PaymentPointsModel::selectedName() const { return hasSelected() ? lookup_->selected()->name : QString(); }
QString PaymentPointsModel::selectedInitials() const { return hasSelected() ? lookup_->selected()->initials : QString(); }
QString PaymentPointsModel::selectedColor() const { return hasSelected() ? lookup_->selected()->color : QString(); }
QString PaymentPointsModel::selectedTextColor() const
{
  return hasSelected() ? lookup_->selected()->textColor : QString();
}

QString PaymentPointsModel::money(const Decimal& amount) const
{
  // The screen is held by a QPointer, which turns null when the screen is destroyed; the text is
  // then empty. The conversion to double serves display only.
  return screen_ ? formatAmountByCode(amount.toDouble(), screen_->till().currencyCode()) : QString();
}

QString PaymentPointsModel::pointsText() const
{
  if (!hasSelected() || !screen_ || !screen_->customers()) return QString();
  return pointsWorthText(lookup_->selected()->points, screen_->customers()->pointsPerCurrency(),
                         screen_->till().currencyCode());
}

QString PaymentPointsModel::dueText() const { return screen_ ? money(screen_->till().totalDue()) : QString(); }
bool PaymentPointsModel::placing() const { return screen_ && screen_->placing(); }

void PaymentPointsModel::search(const QString& text)
{
  if (!lookup_) return;
  if (text.isEmpty()) lookup_->clear();
  else lookup_->searchByName(text);
}

void PaymentPointsModel::pick(int row)
{
  // The rows are copied from the lookup in its own order, so a row number means the same customer
  // in both. With 3 rows, 0 to 2 pass and -1 or 3 is ignored.
  if (!lookup_ || row < 0 || row >= int(rows_.rows().size())) return;
  lookup_->select(row);
  lookup_->attachSelected();
}

void PaymentPointsModel::openAddCustomer()
{
  if (dialog_) dialog_->show();
}

void PaymentPointsModel::pay()
{
  if (!screen_ || !lookup_ || !hasSelected() || placing()) return;
  // confirmPoints() takes no customer argument, so the selected one is attached before the call.
  // The placing() test above ignores a press while a sale is being placed.
  lookup_->attachSelected();
  screen_->confirmPoints();
}

void PaymentPointsModel::notice(PayNotice kind, const QString& text)
{
  if (screen_) screen_->till().notice(kind, text);
}

}  // namespace vel
