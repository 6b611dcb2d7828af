#pragma once
// The product options sheet's view model: what ProductOptionsSheet.qml
// shows of ProductOptionsState (sections, chips, group blocks, the total and
// the confirm button) and the operations its controls call. Every amount is
// written at the store currency's decimals. Made by the sheet's opener
// (ProductOptionsSheet::show), never by QML.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "core/state/property_changes.h"
#include "features/menu/domain/product_options_state.h"

namespace vel {

// One chip of the sheet: a size, colour, weight, sell unit or add-on option.
struct OptionsChipRow {
  QString key;
  QString label;
  QString second;  // the line under the label; empty for none
  bool selected = false;
  bool disabled = false;
  bool operator==(const OptionsChipRow&) const = default;
};

class OptionsChipsModel : public ListModel<OptionsChipRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the options sheet")
 public:
  explicit OptionsChipsModel(QObject* parent = nullptr);
};

// One add-on group's block: its header texts and its option chips.
struct AddOnGroupRow {
  QString id;
  QString name;
  QString badge;       // the rule: up to, exactly, or a range
  bool unmet = false;  // required and not yet satisfied (warning colours)
  bool required = false;
  QString remaining;   // picks still needed; empty once satisfied
  QString counter;     // "1/3" for a multi-choice group, else empty
  bool flash = false;  // outlined after a blocked confirm
  QString maxReached;  // after a tap ran into the maximum, else empty
  QObject* options = nullptr;
  bool operator==(const AddOnGroupRow&) const = default;
};

class AddOnGroupsModel : public ListModel<AddOnGroupRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the options sheet")
 public:
  explicit AddOnGroupsModel(QObject* parent = nullptr);
};

class ProductOptionsSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the options sheet's opener")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(bool showSizes READ showSizes NOTIFY showSizesChanged)
  Q_PROPERTY(QObject* sizes READ sizes CONSTANT)
  Q_PROPERTY(bool showColors READ showColors NOTIFY showColorsChanged)
  Q_PROPERTY(QObject* colors READ colors CONSTANT)
  Q_PROPERTY(bool showWeight READ showWeight CONSTANT)
  Q_PROPERTY(bool byAmount READ byAmount NOTIFY byAmountChanged)
  Q_PROPERTY(QString weightText READ weightText NOTIFY weightTextChanged)
  Q_PROPERTY(QString amountText READ amountText NOTIFY amountTextChanged)
  Q_PROPERTY(QString unit READ unit CONSTANT)
  // The unit in the screen's language, beside the weight typed.
  Q_PROPERTY(QString unitLabel READ unitLabel CONSTANT)
  Q_PROPERTY(QString currencySuffix READ currencySuffix NOTIFY currencySuffixChanged)
  // "settling", "stable" or "" (nothing to show).
  Q_PROPERTY(QString scaleStatus READ scaleStatus NOTIFY scaleStatusChanged)
  Q_PROPERTY(QString gramsLine READ gramsLine NOTIFY gramsLineChanged)
  Q_PROPERTY(QObject* quickWeights READ quickWeights CONSTANT)
  Q_PROPERTY(QObject* recentWeights READ recentWeights CONSTANT)
  Q_PROPERTY(bool showSellUnits READ showSellUnits CONSTANT)
  Q_PROPERTY(QObject* sellUnits READ sellUnits CONSTANT)
  Q_PROPERTY(QObject* groups READ groups CONSTANT)
  Q_PROPERTY(int quantity READ quantity NOTIFY quantityChanged)
  Q_PROPERTY(QString note READ note NOTIFY noteChanged)
  Q_PROPERTY(QString totalText READ totalText NOTIFY totalTextChanged)
  Q_PROPERTY(QString breakdownText READ breakdownText NOTIFY breakdownTextChanged)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged)
  // Confirming, or pointing at the unmet group; disabled otherwise.
  Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY confirmEnabledChanged)
  Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY confirmLabelChanged)
  // The draggable sheet's extents, as fractions of the screen height.
  Q_PROPERTY(double openExtent READ openExtent CONSTANT)
  Q_PROPERTY(double minExtent READ minExtent CONSTANT)
  Q_PROPERTY(double maxExtent READ maxExtent CONSTANT)

 public:
  static constexpr double kOpenExtent = 0.5;
  static constexpr double kMinExtent = 0.35;
  static constexpr double kMaxExtent = 0.92;

  ProductOptionsSheetModel(ProductOptionsSetup setup, QString currencyCode, QObject* parent = nullptr);

  const ProductOptionsState& state() const { return state_; }

  QString title() const { return state_.title(); }
  bool showSizes() const { return state_.hasVariants() && !state_.sizes().isEmpty(); }
  OptionsChipsModel* sizes() { return &sizes_; }
  bool showColors() const { return state_.hasVariants() && !state_.colors().isEmpty(); }
  OptionsChipsModel* colors() { return &colors_; }
  bool showWeight() const { return state_.sellsByWeight(); }
  bool byAmount() const { return state_.byAmount(); }
  QString weightText() const { return state_.weightText(); }
  QString amountText() const { return state_.amountText(); }
  QString unit() const { return state_.unit(); }
  QString unitLabel() const;
  QString currencySuffix() const;
  QString scaleStatus() const;
  QString gramsLine() const;
  OptionsChipsModel* quickWeights() { return &quickWeights_; }
  OptionsChipsModel* recentWeights() { return &recentWeights_; }
  bool showSellUnits() const { return !state_.activeSellUnits().empty(); }
  OptionsChipsModel* sellUnits() { return &sellUnits_; }
  AddOnGroupsModel* groups() { return &groups_; }
  int quantity() const { return int(state_.quantity()); }
  QString note() const { return state_.note(); }
  QString totalText() const;
  QString breakdownText() const;
  bool canConfirm() const { return state_.canConfirm(); }
  bool confirmEnabled() const { return state_.canConfirm() || state_.firstUnmetGroup() != nullptr; }
  QString confirmLabel() const;
  double openExtent() const { return kOpenExtent; }
  double minExtent() const { return kMinExtent; }
  double maxExtent() const { return kMaxExtent; }

  Q_INVOKABLE void chooseSize(const QString& size);
  Q_INVOKABLE void chooseColor(const QString& color);
  // An empty id is the base unit.
  Q_INVOKABLE void chooseSellUnit(const QString& id);
  Q_INVOKABLE void toggleAddon(const QString& groupId, const QString& optionId);
  Q_INVOKABLE void raiseQuantity();
  Q_INVOKABLE void lowerQuantity();
  Q_INVOKABLE void setByAmount(bool byAmount);
  Q_INVOKABLE void weightEdited(const QString& text);
  Q_INVOKABLE void weightSubmitted();
  Q_INVOKABLE void amountEdited(const QString& text);
  Q_INVOKABLE void stepWeight(int direction);
  // "-50g", "-100g", "+50g", "+100g" by their index 0..3.
  Q_INVOKABLE void nudgeWeight(int index);
  // A quick or recent weight chip (its key is the weight).
  Q_INVOKABLE void pickWeight(const QString& key);
  Q_INVOKABLE void setNote(const QString& note);
  // The confirm button: the result when the sheet may confirm, else the
  // unmet group is outlined and scrolled to.
  Q_INVOKABLE void pressConfirm();
  // Dragged away, tapped outside or closed: finishes with nothing.
  Q_INVOKABLE void dismiss();
  // The extent after a drag, kept between the minimum and the maximum.
  Q_INVOKABLE double clampExtent(double extent) const;
  // A drag released at this extent closes the sheet.
  Q_INVOKABLE bool dismissesAt(double extent) const { return extent < kMinExtent - 0.08; }

  void onScaleReading(double kg, bool stable);

  bool finishedOnce() const { return finished_; }
  // The confirmed result; none when dismissed or still open.
  const std::optional<ProductOptionsResult>& result() const { return result_; }

 signals:
  void showSizesChanged();
  void showColorsChanged();
  void byAmountChanged();
  void weightTextChanged();
  void amountTextChanged();
  void currencySuffixChanged();
  void scaleStatusChanged();
  void gramsLineChanged();
  void quantityChanged();
  void noteChanged();
  void totalTextChanged();
  void breakdownTextChanged();
  void canConfirmChanged();
  void confirmEnabledChanged();
  void confirmLabelChanged();
  // The view scrolls the block of that group into view.
  void scrollToGroup(int index);
  // Confirmed or dismissed; once.
  void finished();

 private:
  void refresh();
  // One state update: the change, then the lists and the properties that moved.
  template <typename Change>
  void change(Change&& apply) {
    if (finished_) return;
    apply();
    refresh();
    changes_->notify();
  }
  QString amount(const Decimal& value) const;

  ProductOptionsState state_;
  QString currencyCode_;
  OptionsChipsModel sizes_, colors_, quickWeights_, recentWeights_, sellUnits_;
  AddOnGroupsModel groups_;
  std::vector<std::unique_ptr<OptionsChipsModel>> groupOptions_;
  std::unique_ptr<PropertyChanges> changes_;
  bool finished_ = false;
  std::optional<ProductOptionsResult> result_;
};

}  // namespace vel
