#pragma once
// What a tap on a product does, decided from the product record alone: the
// product goes into the cart at once, a small popover offers one short list
// of choices (a size, a colour, or one option of a required group), the
// weight is asked for, or the full options sheet opens. Pure functions; the
// add path carries the decision out.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "features/menu/domain/variant_picker_logic.h"

namespace vel {

struct Products;

enum class TapActionKind { instantAdd, quickPick, weightEntry, fullSheet };
enum class QuickPickAxis { size, color, addonGroup };

struct QuickPickChoice {
  QString id;     // the option's id, or the axis value itself
  QString label;  // shown on the button
  std::optional<double> price;  // add-on: its price delta; variant: the matching variant's price
  bool isAddon = false;

  // The popover's extra button, which opens the full sheet.
  static QuickPickChoice extras();
  bool isExtras() const;
  // Equal by id and label.
  bool operator==(const QuickPickChoice& o) const { return id == o.id && label == o.label; }
};

struct TapAction {
  TapActionKind kind = TapActionKind::instantAdd;
  std::optional<QuickPickAxis> axis;  // quick picks only
  QString groupId;                    // the add-on group axis only
  std::vector<QuickPickChoice> choices;
  bool offersExtras = false;

  static TapAction of(TapActionKind kind) { return TapAction{kind, std::nullopt, {}, {}, false}; }
  static TapAction quickPickVariant(QuickPickAxis axis, std::vector<QuickPickChoice> choices, bool offersExtras);
  static TapAction quickPickAddonGroup(std::vector<QuickPickChoice> choices, QString groupId, bool offersExtras);
  bool operator==(const TapAction&) const = default;
};

// Never fails and touches nothing: missing lists count as empty.
TapAction decideTapAction(const Products& product);

// The popover's line under a choice: "\u200E+" and the amount for an add-on
// with a price above 0, the amount for a variant with one, else nothing.
// formatAmount turns a price into "2.50 SAR" for the store currency.
QString quickPickPriceLine(const QuickPickChoice& choice, const QString& currencyCode);

}  // namespace vel
