#pragma once
// The small pure helpers of weight entry, shared by the weight entry sheet,
// the product options sheet and the weighed-scan lines: snapping a weight to
// the store's step, reading a typed weight that may be grams, turning money
// into a weight, the recently used weights of a product, and the bound above
// which a typed weight is more likely a slip than a sale.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include "core/models/catalog_profile.h"

namespace vel {

// The number's shortest decimal text with at least one decimal (12.0, 12.5).
QString weightNumberText(double value);

// The quick weights both weight entries offer, in their order.
struct QuickWeightChip {
  const char* labelAr;
  const char* labelEn;
  double kg;
};
const std::vector<QuickWeightChip>& quickWeightChips();
// The nudges' masses in kg, in the order the sheets show them ("-50g",
// "-100g", "+50g", "+100g").
const std::vector<double>& weightNudgesKg();

struct WeightEntryLogic {
  // The weight rounded to the nearest multiple of the step (halves away from
  // zero), cleaned to the step's decimals; 0 for a weight not above 0; the
  // weight as it is without a positive step.
  static double snap(std::optional<double> step, double weight);
  // The store's weight step as a double; none when the profile has none.
  static std::optional<double> stepOf(const CatalogProfile& profile);
  // Snapped to the store's own step (unchanged when it has none).
  static double snap(const CatalogProfile& profile, double weight) { return snap(stepOf(profile), weight); }
};

struct SmartWeightInput {
  double kilograms = 0;
  std::optional<qint64> grams;  // none when the text was read as kilograms

  // A whole number above 20 typed without a point is grams ("250" is 250 g);
  // anything else is kilograms as typed; empty, unreadable or negative is 0.
  static SmartWeightInput parse(const QString& text);
  bool operator==(const SmartWeightInput&) const = default;
};

struct MoneyToWeight {
  // What the sheets use when the store has no weight step.
  static constexpr double kDefaultStep = 0.005;
  // amount / unitPrice snapped to the step; 0 unless both are above 0.
  static double weightFor(double amount, std::optional<double> step, double unitPrice);
  // The step the weight entry and options sheets snap to: the store's, else
  // kDefaultStep.
  static double sheetStep(const CatalogProfile& profile);
  static double weightFor(double amount, const CatalogProfile& profile, double unitPrice)
  {
    return weightFor(amount, sheetStep(profile), unitPrice);
  }
};

struct RecentWeights {
  static constexpr int kMax = 3;
  static constexpr double kSameWeight = 0.0001;
  // Followed by the product id, or its name when it has none.
  static constexpr const char* kPreferencePrefix = "recent_weights_";

  static QString preferenceKey(const QString& productId, const QString& productName);
  // Unreadable texts read as 0; only weights above 0 are kept, in order.
  static QList<double> decode(const QStringList& texts);
  static QStringList encode(const QList<double>& weights);
  // The new weight first, then the others that differ from it, at most kMax.
  static QList<double> push(const QList<double>& weights, double weight);
};

// A weight the cashier typed that is above what one sale of the unit
// plausibly weighs (250 typed as "250.0" reads as 250 kg) is not taken
// silently: the sheet asks the cashier to confirm it.
enum class WeightCheck { accepted, needsConfirmation };

struct WeightBounds {
  struct Bound {
    const char* unit;
    double maximum;  // in that unit
  };
  // kg 50, g 50,000, lb 110, oz 1,760: the same mass, about a sack.
  static const QList<Bound>& table();
  // The bound of a price unit (case-insensitive, trimmed); kilograms for a
  // unit it does not know or none.
  static double maximumFor(const std::optional<QString>& unit);
  static WeightCheck check(double weight, const std::optional<QString>& unit);
};

}  // namespace vel
