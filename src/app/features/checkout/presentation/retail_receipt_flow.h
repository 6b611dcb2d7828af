#pragma once
// What follows a retail quick sale once it is placed: the drawer for cash
// and the receipt choice (print or skip, maybe remembered on the device).
// The placement has already sent the main pane back to the menu, so this
// lives for the process (the composition root owns it) and its dialog is
// shown over every page (RetailReceiptChoiceHost in the app shell).
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "features/checkout/domain/pay_sale_completion.h"
#include "features/checkout/domain/retail_sale.h"

namespace vel {

class CacheHelper;

// The till's side, implemented by the composition root.
class RetailSalePorts {
 public:
  virtual ~RetailSalePorts() = default;
  virtual void kickDrawer() = 0;
  // Prints the sale's receipt now (no automatic-print rule); says when the
  // sale carries no order data.
  virtual void printReceipt(const PaySaleReport& sale, std::optional<QString> methodLabel) = 0;
  virtual void notice(PayNotice kind, const QString& text) = 0;
  virtual bool englishUi() = 0;
};

class RetailReceiptFlow : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool open READ isOpen NOTIFY changed)
  Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY changed)

 public:
  // The remembered choice is kept in `prefs`, which outlives the flow.
  RetailReceiptFlow(CacheHelper& prefs, std::shared_ptr<RetailSalePorts> ports, QObject* parent = nullptr);

  bool isOpen() const { return pending_.has_value(); }
  bool remember() const { return remember_; }
  void setRemember(bool on);

  // A retail sale was placed (paid or pay later).
  void onSalePlaced(PaySaleReport sale);
  // A retail cash sale kept offline opens the drawer too.
  void onSavedOffline(const PaySaleReport& sale);
  // The dialog's buttons; closing it otherwise prints and remembers nothing.
  Q_INVOKABLE void print();
  Q_INVOKABLE void skip();
  Q_INVOKABLE void dismiss();

  // The receipt's method label: "cash", "credit", "points", "instapay".
  std::optional<QString> methodLabel(const QString& method) const;

 signals:
  void changed();

 private:
  void printSale(const PaySaleReport& sale);

  CacheHelper& prefs_;
  std::shared_ptr<RetailSalePorts> ports_;
  std::optional<PaySaleReport> pending_;
  bool remember_ = false;
};

}  // namespace vel
