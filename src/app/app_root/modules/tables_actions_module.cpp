/*
 * Adapts the core, checkout, tables and Z-report modules to the one interface the table actions
 * sheet works on. Currency and vertical are read from the core at each call, while orders, split
 * checks and payments go through collaborators taken at construction. The adapter keeps references
 * into the core and the other modules, so those must outlive it; the module owns the adapter and
 * registers it for QML by raw pointer.
 */
#include "app_root/modules/tables_actions_module.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/currency/currency_cubit.h"
#include "core/vertical/vertical_gate.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/domain/split_tender.h"
#include "features/shift/presentation/zreport/zreport_view.h"
#include "features/tables/data/split_checks_repo.h"
#include "features/tables/data/table_order_repository.h"

namespace vel {

class TillTableActionsPorts final : public TableActionsPorts {
 public:
  TillTableActionsPorts(TillCore& core, std::shared_ptr<TableOrderRepository> orders, CheckoutModule& checkout,
                        ZReportPorts& zreport)
      : core_(core),
        orders_(std::move(orders)),
        splitTender_(checkout.splitTender()),
        splitChecks_(std::make_shared<SplitChecksRepo>(checkout.checkoutRemote())),
        instapay_(checkout.instapay()),
        zreport_(zreport)
  {
  }
  QString businessVertical() override { return VerticalGate::businessVertical(core_.prefs()); }
  QString currencyCode() override
  {
    CurrencyCubit* currency = core_.providers().currencyCubit();
    // With no currency cubit the sheet gets SAR, and two decimals below, so an early read still
    // has something to format with.
    return currency ? currency->code() : QStringLiteral("SAR");
  }
  int currencyDecimals() override
  {
    CurrencyCubit* currency = core_.providers().currencyCubit();
    return currency ? currency->decimals() : 2;
  }
  QCoro::Task<std::optional<Orders>> orderById(QString id) override { return orders_->getOrderById(std::move(id)); }
  QCoro::Task<bool> collect(SplitTenderRequest request) override
  {
    // Only the settled flag goes back to the caller; whatever else the result carries is dropped
    // here.
    const SplitTenderResult r = co_await splitTender_.show(std::move(request));
    co_return r.settled;
  }
  VoDialogPresenter& dialogs() override { return *core_.dialogs(); }
  std::shared_ptr<SplitChecksRepo> splitChecks() override { return splitChecks_; }
  bool instapayActive() override { return instapay_.available(); }
  QCoro::Task<std::optional<QString>> printCheck(bool arabic, std::vector<std::pair<QString, std::optional<QString>>> rows,
                                                 QString title) override
  {
    // The rows are moved on unconverted, which compiles only while ZReportPrintRow is this same
    // pair type.
    const ZReportPrintOutcome r =
        co_await zreport_.printReport(arabic, std::move(rows), zreportStoreName(core_.prefs(), arabic), title, QString());
    // Absent means printed, and a printer failure returns its own message. The other kinds return
    // an empty but present string: noPrinter gives QString(), not nullopt. Callers must therefore
    // test for presence, not for emptiness.
    if (r.kind == ZReportPrintOutcome::Kind::printed) co_return std::nullopt;
    if (r.kind == ZReportPrintOutcome::Kind::printerFailure) co_return r.message;
    co_return QString();
  }

 private:
  TillCore& core_;
  std::shared_ptr<TableOrderRepository> orders_;
  SplitTenderOpener& splitTender_;
  std::shared_ptr<SplitChecksRepo> splitChecks_;
  InstapayRepo& instapay_;
  ZReportPorts& zreport_;
};

TablesActionsModule::TablesActionsModule(TillCore& core, TablesModule& tables, CheckoutModule& checkout,
                                         ZReportModule& zreport)
    : TillModule(core),
      actions_(std::make_unique<TillTableActionsPorts>(core, tables.tableOrders(), checkout, zreport.ports()))
{
  core.qml().put<TableActionsPorts>(actions_.get());
}

TablesActionsModule::~TablesActionsModule() = default;

// Defined here because the header only forward-declares the adapter, and converting it to its base
// needs the full type.
TableActionsPorts& TablesActionsModule::actions() { return *actions_; }

void TablesActionsModule::listSeams(RootSeams& out) const
{
  addSeam(out, "tables.actions", actions_ != nullptr);
}

}  // namespace vel
