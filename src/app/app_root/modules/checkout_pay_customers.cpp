/*
 * Connects the pay screens' customer step and the retail quick sale to the till's live objects. A
 * lookup searches through its PointsCubit and translates the cubit's state into a kind and plain
 * rows; a state change is passed on as changed, and the getters then answer from the cubit again.
 * A chosen customer reaches the sale when one of the attach calls writes it to the live cart,
 * which is fetched anew on each call and may be absent. The retail ports print from the placement
 * carried inside the sale report, so a report without one ends in a notice.
 */
#include "app_root/modules/checkout_pay_customers.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>

#include <utility>

#include "app_root/app_providers.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/checkout_pay_screen.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"
#include "features/checkout/domain/customer_points.h"
#include "features/home/presentation/placement_report.h"
#include "features/orders/presentation/points_cubit.h"
#include "features/printing/receipts/receipt_print_service.h"

namespace vel {

namespace {

// The display fields come from CustomerListRow, so a customer's name, initials and colours are
// worked out in one place; the points are added from the customer's pivot record.
PayCustomerRow payCustomerRowOf(const Customer& c, int position)
{
  const CustomerListRow r = CustomerListRow::of(c, position);
  PayCustomerRow out;
  out.key = r.key;
  out.id = r.id;
  out.name = r.name;
  out.detail = r.detail;
  out.avatar = r.avatar;
  out.avatarIsDefault = r.avatarIsDefault;
  out.initials = r.initials;
  out.color = r.color;
  out.textColor = r.textColor;
  out.points = c.pivot.points;
  return out;
}

// There is no default case: a PayNotice value added later would reach the last return and show as
// info.
NoticeKind tillPayCustomersNotice(PayNotice kind)
{
  switch (kind) {
    case PayNotice::info: return NoticeKind::info;
    case PayNotice::success: return NoticeKind::success;
    case PayNotice::warning: return NoticeKind::warning;
    case PayNotice::error: return NoticeKind::error;
  }
  return NoticeKind::info;
}

class TillPayCustomerLookup final : public PayCustomerLookup {
 public:
  TillPayCustomerLookup(AppProviders& providers, QObject* parent)
      : PayCustomerLookup(parent), providers_(providers),
        cubit_(new PointsCubit(providers.cartRepos().customers, this))
  {
    // Relayed signal to signal: the lookup keeps no copy of the state, so its getters answer from
    // the cubit as it stands when they are called.
    connect(cubit_, &CubitBase::stateChanged, this, &PayCustomerLookup::changed);
  }
  // The cubit is a child of this object and is deleted later, by the QObject base destructor, so
  // it is still alive to be closed here.
  ~TillPayCustomerLookup() override { cubit_->close(); }

  Kind kind() const override
  {
    switch (cubit_->state().kind) {
      case PointsState::Kind::initial: return Kind::initial;
      case PointsState::Kind::getUsersSuccess: return Kind::found;
      case PointsState::Kind::getUsersError: return Kind::failed;
      case PointsState::Kind::createCustomerLoading: return Kind::creating;
      case PointsState::Kind::createCustomerSuccess: return Kind::created;
      case PointsState::Kind::createCustomerError: return Kind::createFailed;
      case PointsState::Kind::createCustomerDuplicate: return Kind::duplicate;
    }
    return Kind::initial;
  }
  QString message() const override { return cubit_->state().message; }
  std::vector<PayCustomerRow> rows() const override
  {
    // Keeps the order of foundCustomers: the row at position i is the customer select(i) picks.
    // Sorting or filtering here would make a tap choose somebody else.
    std::vector<PayCustomerRow> out;
    int i = 0;
    for (const Customer& c : cubit_->foundCustomers()) out.push_back(payCustomerRowOf(c, i++));
    return out;
  }
  std::optional<PayCustomerRow> selected() const override
  {
    if (!cubit_->selectedCustomer()) return std::nullopt;
    return payCustomerRowOf(*cubit_->selectedCustomer(), 0);
  }
  // The flag tells searchSoon what to match: false the name, true the phone. lookUpPhoneNow goes
  // past it, straight to the phone query.
  void searchByName(const QString& text) override { cubit_->searchSoon(false, text); }
  void searchByPhone(const QString& text) override { cubit_->searchSoon(true, text); }
  void lookUpPhoneNow(const QString& text) override { cubit_->getCustomerDataByPhone(text); }
  void clear() override { cubit_->clearCustomers(); }
  void select(int row) override
  {
    const std::vector<Customer>& found = cubit_->foundCustomers();
    // The index comes from the view. With three customers found, 0 to 2 are taken, while -1 and 3
    // leave the selection as it was.
    if (row < 0 || row >= int(found.size())) return;
    cubit_->setSelectedCustomer(found[std::size_t(row)]);
  }
  void create(const QString& countryCode, const std::optional<QString>& email, const QString& name,
              const QString& phone) override
  {
    cubit_->createCustomer(countryCode, email, name, phone);
  }
  void attachSelected() override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    // Selecting alone does not touch the sale; this call does. Without a cart or a selection it
    // does nothing.
    if (cart && cubit_->selectedCustomer()) cart->attachCustomer(*cubit_->selectedCustomer());
  }

 private:
  AppProviders& providers_;
  PointsCubit* cubit_;
};

class TillPayCustomers final : public PayCustomerPorts {
 public:
  explicit TillPayCustomers(AppProviders& providers) : providers_(providers) {}
  PayCustomerLookup* newLookup(QObject* parent) override { return new TillPayCustomerLookup(providers_, parent); }
  CodeDetectionSource* newDetectionSource(QObject* parent) override { return new NoCameraDetectionSource(parent); }
  QString countryCode() override
  {
    // A failure to read the cached user must not stop the cashier from adding a customer: it is
    // reported, and the code is then worked out as for no user at all.
    try {
      return AddCustomerRules::countryCodeOf(CachingData::getCachedUserData(providers_.prefs()).get());
    } catch (...) {
      reportCaught(u"the new customer's country code");
    }
    return AddCustomerRules::countryCodeOf(nullptr);
  }
  // The store profile's rate; none until the profile is loaded.
  std::optional<QString> pointsPerCurrency() override { return providers_.settingCubit()->pointsPerCurrency(); }
  QString cartCustomerId() override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    // Empty means no customer, whether the cart is absent, the id unset or only blanks; " 42 " is
    // answered as "42".
    return cart ? std::as_const(*cart).cart().customerId.value_or(QString()).trimmed() : QString();
  }
  std::optional<Decimal> cartCustomerPoints() override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    // None means nobody is attached, which differs from an attached customer with zero points.
    if (!cart || !cart->attachedCustomer()) return std::nullopt;
    return cart->attachedCustomer()->pivot.points;
  }
  void attachCustomerRecord(const nlohmann::ordered_json& record) override
  {
    if (OrderDetailsCubit* cart = providers_.orderDetailsCubit())
      cart->attachCustomer(Customer::fromJson(record));
  }
  void attachCustomerId(const QString& id) override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    if (!cart) return;
    // Only the id is at hand, so it is written straight into the draft, where cartCustomerId reads
    // it back.
    cart->cart().customerId = id;
    // The customer's offers may differ.
    cart->evaluateOffersNow();
  }
  HttpHelper& http() override { return providers_.http(); }

 private:
  // The root's holders, which outlive the pay screen these ports serve.
  AppProviders& providers_;
};

class TillRetailSalePorts final : public RetailSalePorts {
 public:
  explicit TillRetailSalePorts(CheckoutTill root) : root_(root) {}
  void kickDrawer() override { root_.printing.kickDrawerForCashSale(); }
  void printReceipt(const PaySaleReport& sale, std::optional<QString> label) override
  {
    // The placement can be there without its order details, so both are checked before the receipt
    // reads them.
    const PlacementReport* report = placementOfPaySale(sale);
    if (!report || !report->details) {
      notice(PayNotice::info, translate(QStringLiteral("Order data is unavailable.")));
      return;
    }
    root_.printing.receiptPrints().printOrderDirectSafe(report->change, nullptr, *report->details, report->paid, label);
  }
  void notice(PayNotice kind, const QString& text) override
  {
    AppNotice::showGlobal(text, tillPayCustomersNotice(kind));
  }
  bool englishUi() override { return currentUiLanguage() == u"en"; }

 private:
  CheckoutTill root_;
};

}  // namespace

std::shared_ptr<PayCustomerPorts> makeTillPayCustomers(AppProviders& providers)
{
  // The ports keep a reference to the providers, not a copy, so the providers must outlive every
  // holder of the returned pointer.
  return std::make_shared<TillPayCustomers>(providers);
}

std::shared_ptr<RetailSalePorts> makeTillRetailSalePorts(CheckoutTill& root)
{
  return std::make_shared<TillRetailSalePorts>(root);
}

}  // namespace vel
