#pragma once
// The weight entry sheet's state: one weight held in kilograms, snapped to
// the store's step, shown and priced in the product's unit. The weight
// comes from a connected scale, is typed (a whole number above 20 is
// grams), stepped, nudged, picked from the quick or recent chips, or made
// from an amount of money. Confirm is offered while the weight is above 0
// and the scale is not settling; it stores the weight among the product's
// recent weights and finishes with it.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

#include "core/models/catalog_profile.h"
#include "core/money/decimal.h"
#include "core/scale/scale_service.h"
#include "core/state/list_model.h"

namespace vel {

class CacheHelper;

struct WeightSheetInput {
  QString name;
  Decimal unitPrice;  // of one price unit
  CatalogProfile profile;
  std::optional<QString> priceUnit;
  std::optional<QString> productId;
  std::optional<double> liveScaleWeightKg;
  QString currencyCode = QStringLiteral("SAR");
};

struct WeightChipRow {
  QString key;
  QString label;
  QString priceLine;
  bool selected = false;
  bool operator==(const WeightChipRow&) const = default;
};

class WeightEntryModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString unit READ unit CONSTANT)
  // The unit in the screen's language, beside the weight typed.
  Q_PROPERTY(QString unitLabel READ unitLabel CONSTANT)
  Q_PROPERTY(QString unitPriceLine READ unitPriceLine CONSTANT)
  Q_PROPERTY(QString currencyLabel READ currencyLabelText CONSTANT)
  Q_PROPERTY(QString weightText READ weightText NOTIFY changed)
  Q_PROPERTY(QString gramsHint READ gramsHint NOTIFY changed)
  Q_PROPERTY(bool amountMode READ amountMode WRITE setAmountMode NOTIFY changed)
  Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
  Q_PROPERTY(bool stable READ stable NOTIFY changed)
  Q_PROPERTY(bool settling READ settling NOTIFY changed)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
  Q_PROPERTY(QString estimatedPrice READ estimatedPrice NOTIFY changed)
  Q_PROPERTY(bool hasRecent READ hasRecent CONSTANT)
  Q_PROPERTY(QObject* quickChips READ quickChips CONSTANT)
  Q_PROPERTY(QObject* recentChips READ recentChips CONSTANT)

 public:
  // scale may be null (no scale on this till). The product's recent weights
  // are read from and kept in `prefs`, which outlives the model.
  WeightEntryModel(CacheHelper& prefs, WeightSheetInput input, ScaleService* scale, QObject* parent = nullptr);

  QString name() const { return input_.name; }
  QString unit() const { return unit_; }
  QString unitLabel() const;
  QString unitPriceLine() const;
  QString currencyLabelText() const;
  double step() const { return step_; }
  int decimals() const { return decimals_; }
  double weightKg() const { return weightKg_; }
  // The weight in the product's unit.
  double weightInUnit() const;
  QString weightText() const { return weightText_; }
  std::optional<qint64> typedGrams() const { return grams_; }
  QString gramsHint() const;
  bool amountMode() const { return amountMode_; }
  void setAmountMode(bool on);
  QString amountText() const { return amountText_; }
  bool stable() const { return stable_; }
  bool settling() const { return settling_; }
  bool canConfirm() const { return weightKg_ > 0 && !settling_; }
  QString estimatedPrice() const;
  bool hasRecent() const { return !recent_.isEmpty(); }
  QList<double> recentWeights() const { return recent_; }
  ListModel<WeightChipRow>* quickChips() { return &quickRows_; }
  ListModel<WeightChipRow>* recentChips() { return &recentRows_; }

  // A weight text in the product's unit at the step's decimals.
  QString formatWeight(double inUnit) const;

  // The weight field's edit (the text is left as typed).
  Q_INVOKABLE void typeWeight(const QString& text);
  // Enter in the weight field.
  Q_INVOKABLE void submitWeight(const QString& text);
  Q_INVOKABLE void typeAmount(const QString& text);
  // +1 or -1 step.
  Q_INVOKABLE void stepBy(int direction);
  Q_INVOKABLE void nudge(int index);
  Q_INVOKABLE void pickQuick(int index);
  Q_INVOKABLE void pickRecent(int index);
  // Only while canConfirm: stores the recent weights, then finished().
  Q_INVOKABLE void confirm();
  Q_INVOKABLE void dismiss();

  bool answered() const { return answered_; }
  // The confirmed weight in kg, or none when dismissed.
  std::optional<Decimal> result() const { return result_; }

 signals:
  void changed();
  // The model set the weight field's text (not the cashier's typing).
  void weightTextSet(const QString& text);
  void finished();

 private:
  void setWeightKg(double kg);
  void onReading(const ScaleReading& reading);
  QString moneyText(double inUnit) const;
  void showChips();
  void finish(std::optional<Decimal> result);

  CacheHelper& prefs_;
  WeightSheetInput input_;
  QPointer<ScaleService> scale_;
  QString unit_;
  double step_ = 0.005;
  int decimals_ = 3;
  double weightKg_ = 0;
  QString weightText_;
  std::optional<qint64> grams_;
  bool amountMode_ = false;
  QString amountText_;
  bool stable_ = false;
  bool settling_ = false;
  QList<double> recent_;
  QString recentKey_;
  ListModel<WeightChipRow> quickRows_;
  ListModel<WeightChipRow> recentRows_;
  bool answered_ = false;
  std::optional<Decimal> result_;
};

}  // namespace vel
