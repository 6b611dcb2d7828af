#include "app_root/modules/tables_actions_module.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/currency/currency_cubit.h"
#include "core/vertical/vertical_gate.h"
#include "features/checkout/domain/split_tender.h"
#include "features/tables/data/table_order_repository.h"

namespace vel {

class TillTableActionsPorts final : public TableActionsPorts {
 public:
  TillTableActionsPorts(TillCore& core, std::shared_ptr<TableOrderRepository> orders, SplitTenderOpener& splitTender)
      : core_(core), orders_(std::move(orders)), splitTender_(splitTender)
  {
  }
  QString businessVertical() override { return VerticalGate::businessVertical(core_.prefs()); }
  QString currencyCode() override
  {
    CurrencyCubit* currency = core_.providers().currencyCubit();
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
    const SplitTenderResult r = co_await splitTender_.show(std::move(request));
    co_return r.settled;
  }
  VoDialogPresenter& dialogs() override { return *core_.dialogs(); }

 private:
  TillCore& core_;
  std::shared_ptr<TableOrderRepository> orders_;
  SplitTenderOpener& splitTender_;
};

TablesActionsModule::TablesActionsModule(TillCore& core, TablesModule& tables, CheckoutModule& checkout)
    : TillModule(core),
      actions_(std::make_unique<TillTableActionsPorts>(core, tables.tableOrders(), checkout.splitTender()))
{
  core.qml().put<TableActionsPorts>(actions_.get());
}

TablesActionsModule::~TablesActionsModule() = default;

TableActionsPorts& TablesActionsModule::actions() { return *actions_; }

void TablesActionsModule::listSeams(RootSeams& out) const
{
  addSeam(out, "tables.actions", actions_ != nullptr);
}

}  // namespace vel
