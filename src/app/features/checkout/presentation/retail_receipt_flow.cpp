/*
 * Ends a placed sale in one of three ways: a remembered choice prints it or shows a notice at
 * once, and otherwise the sale waits in pending_, whose having a value is what opens the dialog.
 * print(), skip() and dismiss() each empty it, so a second press finds nothing and returns.
 */
#include "features/checkout/presentation/retail_receipt_flow.h"

#include "core/i18n/app_i18n.h"
#include "features/checkout/domain/pay_fields.h"

namespace vel {

RetailReceiptFlow::RetailReceiptFlow(CacheHelper& prefs, std::shared_ptr<RetailSalePorts> ports, QObject* parent)
    : QObject(parent), prefs_(prefs), ports_(std::move(ports)) {}

void RetailReceiptFlow::setRemember(bool on)
{
  if (remember_ == on) return;
  remember_ = on;
  emit changed();
}

std::optional<QString> RetailReceiptFlow::methodLabel(const QString& method) const
{
  if (method == u"cash") return translate(QStringLiteral("Cash"));
  if (method == u"credit") return translate(QStringLiteral("Credit Card"));
  if (method == u"points") return translate(QStringLiteral("Points"));
  if (method == u"instapay") return pay_fields::instapayMethodText(ports_->englishUi());
  return std::nullopt;
}

void RetailReceiptFlow::onSalePlaced(PaySaleReport sale)
{
  // Cash that is not yet paid leaves the drawer shut. This comes before the choice is read, as
  // both remembered choices return early.
  if (sale.method == u"cash" && sale.paymentStatus == u"paid") ports_->kickDrawer();
  const std::optional<RetailReceiptChoice> remembered = RetailReceiptPreference::load(prefs_);
  if (remembered == RetailReceiptChoice::print) {
    printSale(sale);
    return;
  }
  if (remembered == RetailReceiptChoice::skip) {
    ports_->notice(PayNotice::success, translate(QStringLiteral("Sale completed")));
    return;
  }
  // A dialog still open for an earlier sale gives way to this one.
  pending_ = std::move(sale);
  // A tick made for an earlier sale must not carry over to this one.
  remember_ = false;
  emit changed();
}

void RetailReceiptFlow::onSavedOffline(const PaySaleReport& sale)
{
  if (sale.method == u"cash" && sale.paymentStatus == u"paid") ports_->kickDrawer();
}

void RetailReceiptFlow::print()
{
  if (!pending_) return;
  if (remember_) RetailReceiptPreference::remember(prefs_, RetailReceiptChoice::print);
  // Copied first because reset() destroys the stored sale, and the dialog closes before printing
  // starts.
  const PaySaleReport sale = *pending_;
  pending_.reset();
  emit changed();
  printSale(sale);
}

void RetailReceiptFlow::skip()
{
  if (!pending_) return;
  if (remember_) RetailReceiptPreference::remember(prefs_, RetailReceiptChoice::skip);
  pending_.reset();
  emit changed();
}

void RetailReceiptFlow::dismiss()
{
  if (!pending_) return;
  pending_.reset();
  emit changed();
}

void RetailReceiptFlow::printSale(const PaySaleReport& sale) { ports_->printReceipt(sale, methodLabel(sale.method)); }

}  // namespace vel
