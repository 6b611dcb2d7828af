#pragma once
// The after-payment clean-up: the cart, the table context, the order mode
// and the payment page go back to a new sale. It runs when the main state
// reports an order placed, saved offline or finished as a practice sale
// (the composition root forwards those reports), and after a split payment
// of the cart's own order.
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace vel {

// The steps of the clean-up and of a practice sale's end, as the till does
// them; the composition root implements them over its holders.
class OrderContextPorts {
 public:
  virtual ~OrderContextPorts() = default;
  virtual void resetCartAfterOrder() = 0;
  virtual void clearCartTableContext() = 0;
  // The main state is on a table ("table" order type or a table code).
  virtual bool onTable() = 0;
  virtual void resetToTakeaway() = 0;
  // False when there is no table order holder.
  virtual bool clearTableOrder() = 0;
  virtual void resetPaymentFields() = 0;
  virtual void showPayPage(int index) = 0;

  virtual void popPopups() = 0;
  virtual void showFirstPane() = 0;
  // The root's interface language; none without a root view.
  virtual std::optional<QString> rootLanguage() = 0;
  virtual void showSuccessNotice(const QString& text) = 0;
  virtual void noteSetupChange() = 0;
  virtual void markFirstSale() = 0;
};

enum class PlacementReportKind { placed, savedOffline, trainingDone };

// The clean-up, in its order; errors are the caller's to swallow.
void resetOrderContext(OrderContextPorts& ports);
// The notice of a finished practice sale: English only in an English UI.
QString practiceSaleNotice(const std::optional<QString>& rootLanguage);

class OrderCompletionResetListener {
 public:
  explicit OrderCompletionResetListener(std::shared_ptr<OrderContextPorts> ports) : ports_(std::move(ports)) {}
  void onPlacement(PlacementReportKind kind);

 private:
  void finishPracticeSale();
  std::shared_ptr<OrderContextPorts> ports_;
};

}  // namespace vel
