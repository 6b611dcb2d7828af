/*
 * Gives C++ and QML one shared CartSheets, made on first use.
 */
#include "features/cart/presentation/cart_sheets.h"

#include <QtQml/QQmlEngine>

namespace vel {

CartSheets& CartSheets::instance()
{
  static CartSheets sheets;
  return sheets;
}

CartSheets* CartSheets::create(QQmlEngine*, QJSEngine*)
{
  auto* s = &instance();
  // Stops the QML engine from deleting a static object.
  QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
  return s;
}

}  // namespace vel
