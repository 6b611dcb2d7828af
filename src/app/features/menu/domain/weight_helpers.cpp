/*
 * Reads, snaps, bounds and formats weights. Money is divided by the unit price and then goes
 * through the same snap as a direct weight, which takes its rounding precision from the step's
 * decimal text. Typed text and stored recent weights share one reader that yields nothing for
 * unreadable input, and each caller picks its own fallback. The only state is constant tables
 * built on first use.
 */
#include "features/menu/domain/weight_helpers.h"

#include <QtCore/QLocale>

#include <cmath>

namespace vel {

namespace {

QString shortestText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

// Counting characters works because the 'f' format never uses an exponent: 0.005 gives 3, a whole
// step such as 1 has no point and gives 0.
int stepDecimals(double step)
{
  const QString t = shortestText(step);
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  return dot < 0 ? 0 : int(t.size() - dot - 1);
}

std::optional<double> readWeightText(const QString& text)
{
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

const std::vector<QuickWeightChip>& quickWeightChips()
{
  static const std::vector<QuickWeightChip> chips = {
      {"ربع كيلو", "¼ kg", 0.25}, {"نص كيلو", "½ kg", 0.5},    {"تلت ارباع", "¾ kg", 0.75},
      {"كيلو", "1 kg", 1.0},      {"كيلو ونص", "1.5 kg", 1.5}, {"2 كيلو", "2 kg", 2.0},
  };
  return chips;
}

const std::vector<double>& weightNudgesKg()
{
  static const std::vector<double> nudges = {-0.05, -0.1, 0.05, 0.1};
  return nudges;
}

QString weightNumberText(double value)
{
  QString t = shortestText(value);
  if (!t.contains(QLatin1Char('.'))) t += QStringLiteral(".0");
  return t;
}

double WeightEntryLogic::snap(std::optional<double> step, double weight)
{
  // The negated comparison also catches NaN, which weight <= 0 would miss.
  if (!(weight > 0)) return 0;
  if (!step || !(*step > 0)) return weight;
  const double n = std::round(weight / *step);
  // The second rounding removes the binary noise of n * step. With step 0.005, 0.333 gives n = 67
  // and p = 1000, hence 335 / 1000 = 0.335. A weight under half a step, such as 0.002, becomes 0.
  const double p = std::pow(10.0, stepDecimals(*step));
  return std::round(n * *step * p) / p;
}

std::optional<double> WeightEntryLogic::stepOf(const CatalogProfile& profile)
{
  if (!profile.weightStep) return std::nullopt;
  return profile.weightStep->toDouble();
}

SmartWeightInput SmartWeightInput::parse(const QString& text)
{
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  const auto v = readWeightText(t);
  if (!v || *v < 0) return {};
  // "250" becomes 0.25 kg with grams 250, "20" stays 20 kg, and "250.0" stays 250 kg because of
  // its point.
  if (!t.contains(QLatin1Char('.')) && *v > 20) {
    const qint64 grams = qint64(std::llround(*v));
    return {double(grams) / 1000.0, grams};
  }
  return {*v, std::nullopt};
}

double MoneyToWeight::sheetStep(const CatalogProfile& profile)
{
  return WeightEntryLogic::stepOf(profile).value_or(kDefaultStep);
}

double MoneyToWeight::weightFor(double amount, std::optional<double> step, double unitPrice)
{
  if (!(amount > 0) || !(unitPrice > 0)) return 0;
  return WeightEntryLogic::snap(step, amount / unitPrice);
}

QString RecentWeights::preferenceKey(const QString& productId, const QString& productName)
{
  return QString::fromLatin1(kPreferencePrefix) + (productId.isEmpty() ? productName : productId);
}

QList<double> RecentWeights::decode(const QStringList& texts)
{
  QList<double> out;
  for (const QString& t : texts) {
    // Unreadable text turns into 0 so that the one test below drops it together with zero and
    // negative values.
    const double v = readWeightText(t).value_or(0);
    if (v > 0) out.append(v);
  }
  return out;
}

QStringList RecentWeights::encode(const QList<double>& weights)
{
  QStringList out;
  for (double w : weights) out.append(weightNumberText(w));
  return out;
}

QList<double> RecentWeights::push(const QList<double>& weights, double weight)
{
  if (!(weight > 0)) return weights;
  QList<double> out{weight};
  for (double w : weights) {
    if (out.size() >= kMax) break;
    // Leaving out the near-equal entry moves a reused weight to the front instead of listing it
    // twice: pushing 1 onto {0.5, 1, 2} gives {1, 0.5, 2}, while pushing 3 gives {3, 0.5, 1}.
    if (std::abs(w - weight) > kSameWeight) out.append(w);
  }
  return out;
}

const QList<WeightBounds::Bound>& WeightBounds::table()
{
  static const QList<Bound> bounds{{"kg", 50.0}, {"g", 50000.0}, {"lb", 110.0}, {"oz", 1760.0}};
  return bounds;
}

double WeightBounds::maximumFor(const std::optional<QString>& unit)
{
  const QString u = unit ? unit->trimmed().toLower() : QString();
  for (const Bound& b : table())
    if (u == QLatin1String(b.unit)) return b.maximum;
  // The fallback is the first row, so kg has to stay first in the table.
  return table().front().maximum;
}

WeightCheck WeightBounds::check(double weight, const std::optional<QString>& unit)
{
  // The bound itself is still accepted: 50 kg passes, 50.1 kg asks.
  return weight > maximumFor(unit) ? WeightCheck::needsConfirmation : WeightCheck::accepted;
}

}  // namespace vel
