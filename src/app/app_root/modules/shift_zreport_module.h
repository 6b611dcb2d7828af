#pragma once
// The Z-report viewer's side of the till (QML: ZReportTill): who may see
// the report, the store currency it is written in, and its print on the
// till's receipt printer through the printing module's printer service,
// one connection at a time with every other print.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <QtCore/QPointer>

#include <memory>

#include "app_root/modules/printing_module.h"
#include "app_root/till_core.h"
#include "features/shift/presentation/zreport/zreport_view.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class AppProviders;

class TillZReportPorts final : public ZReportPorts {
 public:
  // The currency is the providers' when given (read at each call: it is
  // made once the preferences are open), else two decimals.
  TillZReportPorts(const CacheHelper& prefs, std::shared_ptr<BluetoothPosPrinterService> printer,
                   AppProviders* providers);
  const CacheHelper& prefs() const override;
  int currencyDecimals() const override;
  QCoro::Task<ZReportPrintOutcome> printReport(bool arabic, std::vector<ZReportPrintRow> rows,
                                               std::optional<QString> storeName, QString title,
                                               QString subtitle) override;

 private:
  const CacheHelper& prefs_;
  std::shared_ptr<BluetoothPosPrinterService> printer_;
  QPointer<AppProviders> providers_;
};

class ZReportModule final : public TillModule {
 public:
  ZReportModule(TillCore& core, PrintingModule& printing);
  ~ZReportModule() override;

  ZReportPorts& ports() { return *ports_; }

 private:
  std::unique_ptr<TillZReportPorts> ports_;
};

struct ZReportTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::ZReportPorts)
  QML_NAMED_ELEMENT(ZReportTill)
  QML_SINGLETON
 public:
  static ZReportPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ZReportPorts>(engine); }
};

}  // namespace vel
