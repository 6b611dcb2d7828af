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
  CartSheets* sheets = &instance();
  QQmlEngine::setObjectOwnership(sheets, QQmlEngine::CppOwnership);
  return sheets;
}

}  // namespace vel
