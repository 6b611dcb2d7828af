/*
 * Works in two steps with the sheet between them: edit() finds the product and packs the request,
 * then a callback turns the sheet's result into a new cart line. The refusals in edit() come
 * before the sheet is shown, so false means nothing was opened. True means only that the sheet was
 * shown, not that the line changed.
 */
#include "features/cart/presentation/cart_line_options.h"

#include <QtCore/QPointer>

#include "core/i18n/app_i18n.h"
#include "core/vertical/vertical_gate.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/server_line_editor.h"
#include "features/menu/domain/weight_helpers.h"
#include "features/menu/domain/weight_units.h"
#include "features/menu/presentation/product_options_sheet.h"

namespace vel {

bool CartLineOptions::edit(QQuickItem* context, OrderDetailsCubit* cart, int index) {
  if (!cart) return false;
  const auto& lines = cart->cart().products;
  if (index < 0 || index >= int(lines.size())) return false;
  // A reference into the cart's own list, good only until the cart changes. The callback therefore
  // captures the identity and not the line.
  const SelectOrderProductModel& line = lines[std::size_t(index)];
  std::optional<Products> product = optionsProductFor(line, ports_.productFor(line.productId));
  if (!product) return false;

  const QString title = localizedCategoryName(*product);
  ProductOptionsRequest request;
  request.product = std::make_shared<const Products>(*product);
  request.title = title;
  request.profile = VerticalGate::catalogProfile(ports_.prefs());
  request.initial = ProductOptionsInitial::fromLine(line);
  request.currencyCode = ports_.currencyCode();

  const quint64 identity = line.identity();
  // Takes a share of the product before the request is moved away, so the callback builds the line
  // from the same product the sheet showed.
  const std::shared_ptr<const Products> kept = request.product;
  QPointer<OrderDetailsCubit> open(cart);
  CartLineOptionsPorts* ports = &ports_;
  QPointer<CartLineOptions> self(this);
  ProductOptionsSheet::show(context, ports_.prefs(), std::move(request),
                            [open, identity, kept, title, ports, self](std::optional<ProductOptionsResult> result) {
                              // A sheet closed without a result leaves the cart as it was, as does
                              // a cart or editor destroyed meanwhile.
                              if (!result || !open || !self) return;
                              const auto& now = open->cart().products;
                              for (std::size_t i = 0; i < now.size(); ++i) {
                                if (now[i].identity() != identity) continue;
                                OptionsLineTexts texts;
                                texts.arabic = isArabicUi();
                                texts.extrasPrefix = translate(QStringLiteral("Extras"));
                                const CatalogProfile profile = VerticalGate::catalogProfile(ports->prefs());
                                texts.profileDefaultUnit = profile.defaultUnit.value_or(QString());
                                texts.weightDecimals = WeightUnits::stepDecimals(MoneyToWeight::sheetStep(profile));
                                open->replaceLine(int(i), buildOptionsCartLine(*kept, title, *result, texts));
                                // Runs after the replacement so that the total counts the new
                                // line. The return then ends the loop, whose list has just been
                                // changed.
                                ports->syncRunningTotal(*open);
                                return;
                              }
                            });
  return true;
}

}  // namespace vel
