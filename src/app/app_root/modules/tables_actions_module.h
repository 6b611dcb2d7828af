#pragma once
// The table actions sheet's side of the till (QML: TableActionsTill): the
// store's vertical and currency, the table orders read by id, the split
// tender sheet that collects a table's bill before it closes, and the
// till's yes/no questions; the split checks over the checkout data source,
// the store's InstaPay details and each paid check printed as the Z report
// is.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/checkout_module.h"
#include "app_root/modules/shift_zreport_module.h"
#include "app_root/modules/tables_module.h"
#include "app_root/till_core.h"
#include "features/tables/presentation/actions/table_actions_model.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class TillTableActionsPorts;

class TablesActionsModule final : public TillModule {
 public:
  TablesActionsModule(TillCore& core, TablesModule& tables, CheckoutModule& checkout, ZReportModule& zreport);
  ~TablesActionsModule() override;

  void listSeams(RootSeams& out) const override;
  TableActionsPorts& actions();

 private:
  std::unique_ptr<TillTableActionsPorts> actions_;
};

struct TableActionsTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::TableActionsPorts)
  QML_NAMED_ELEMENT(TableActionsTill)
  QML_SINGLETON
 public:
  static TableActionsPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<TableActionsPorts>(engine); }
};

}  // namespace vel
