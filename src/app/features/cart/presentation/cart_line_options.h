#pragma once
// A tap on a cart line whose product's options can describe it again opens
// the product options sheet, pre-filled with the line's choices, and a
// confirmed sheet replaces the line (found again by identity: the cart may
// change while the sheet is open). Any other line goes to the plain editor.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/catalog/product_model.h"

class QQuickItem;

namespace vel {

class CacheHelper;
class OrderDetailsCubit;

// What the line editor needs of the rest of the till; the composition root
// implements it over the catalogs and the main state.
class CartLineOptionsPorts {
 public:
  virtual ~CartLineOptionsPorts() = default;
  // The line's product as the till has it now; none when not found.
  virtual std::optional<Products> productFor(const QString& productId) = 0;
  // The main state's running total follows the cart's lines.
  virtual void syncRunningTotal(OrderDetailsCubit& cart) = 0;
  virtual QString currencyCode() = 0;
  // The till's preference store, where the sheet keeps the recent weights.
  virtual CacheHelper& prefs() = 0;
};

class CartLineOptions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the composition root")

 public:
  explicit CartLineOptions(CartLineOptionsPorts& ports, QObject* parent = nullptr) : QObject(parent), ports_(ports) {}

  // Opens the options sheet for the line at `index` and answers true, or
  // answers false when the line is for the plain editor.
  Q_INVOKABLE bool edit(QQuickItem* context, vel::OrderDetailsCubit* cart, int index);

 private:
  CartLineOptionsPorts& ports_;
};

}  // namespace vel
