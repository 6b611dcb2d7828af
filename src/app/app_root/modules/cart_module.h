#pragma once
// The live cart as the till runs it: what it asks of the till (the sounds,
// the risk events, the LAN hub's tables, the recent customers, the pinned
// notes, the server line voids with the manager approval, the kitchen
// send), the pricing's manager approval, the kitchen send and pay-bar
// controls over the reachability and the dialogs, a line's tap into the
// options sheet, the door to the cart's sheets (QML: CartSheets) and the
// one quick-clear undo every cart panel shares (QML: CartClearUndo).
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/cart/presentation/cart_line_options.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/panel/cart_clear_undo.h"

namespace vel {

class ShiftPaymentGate;

class CartModule final : public TillModule {
 public:
  explicit CartModule(TillCore& core);
  ~CartModule() override;

  void everyModuleMade() override;
  void listSeams(RootSeams& out) const override;

  CartSheets& cartSheets() { return *cartSheets_; }
  // The shift's payment gate the pay action passes; set by the shift module
  // before every module is made.
  void setShiftGate(std::shared_ptr<ShiftPaymentGate> gate);
  CartClearUndo& cartClearUndo() { return *cartClearUndo_; }

 private:
  TillCore& core_;
  std::unique_ptr<CartSheets> cartSheets_;
  std::unique_ptr<CartClearUndo> cartClearUndo_;
  // A cart line's tap into the options sheet (QML: CartControls.lineOptions).
  std::unique_ptr<CartLineOptionsPorts> cartLinePorts_;
  std::unique_ptr<CartLineOptions> cartLineOptions_;
  std::shared_ptr<ShiftPaymentGate> shiftGate_;
};

// The door to the cart's sheets the cart's views ask and the sheets host
// follows.
struct CartSheetsForeign {
  Q_GADGET
  QML_FOREIGN(vel::CartSheets)
  QML_NAMED_ELEMENT(CartSheets)
  QML_SINGLETON
 public:
  static CartSheets* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<CartSheets>(engine); }
};
// The till's one quick-clear undo, shared by every cart panel.
struct CartClearUndoForeign {
  Q_GADGET
  QML_FOREIGN(vel::CartClearUndo)
  QML_NAMED_ELEMENT(CartClearUndo)
  QML_SINGLETON
 public:
  static CartClearUndo* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<CartClearUndo>(engine); }
};

}  // namespace vel
