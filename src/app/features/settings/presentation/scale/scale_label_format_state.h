#pragma once
// The state of the scale settings page's label layout card: which barcode
// layout the store's label scales print, kept by the back end for all of
// the store's tills. The card shows the layouts the back end offers and
// lets the store owner switch among them, after a warning: every label is
// read with the layout chosen, so a wrong one prices every weighed line
// wrong. Nothing is kept on the till.
#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "core/state/list_model.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ScaleSettingsPorts;

// One layout of "label_barcode_presets".
struct ScaleLabelPreset {
  QString key;
  QString labelAr;
  QString labelEn;
  QString example;

  static ScaleLabelPreset read(const nlohmann::ordered_json& j);
  // Offered only with a key and at least one label.
  bool offered() const { return !key.isEmpty() && (!labelAr.isEmpty() || !labelEn.isEmpty()); }
  // The label of the interface's language, else the other one.
  QString label(bool arabic) const;
  bool operator==(const ScaleLabelPreset&) const = default;
};

// The "data" document of both answers of "/store/scale/settings".
struct ScaleLabelSettings {
  std::vector<ScaleLabelPreset> presets;  // the offered ones, in the server's order
  bool sellsByWeight = false;
  bool canEdit = false;
  QString current = QStringLiteral("default");

  static ScaleLabelSettings read(const nlohmann::ordered_json& data);
};

struct ScaleLabelChip {
  QString key;
  QString label;
  bool selected = false;
  // The "set elsewhere" chip: shown selected, picks nothing.
  bool custom = false;
  bool operator==(const ScaleLabelChip&) const = default;
};

class ScaleLabelFormatState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::ScaleSettingsPorts* ports READ ports WRITE setPorts NOTIFY portsChanged)
  // Whether the card takes any room: always in a store that sells by
  // weight, else only once the back end said the store does.
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
  Q_PROPERTY(QString currentKey READ currentKey NOTIFY changed)
  // The sample barcode of the current layout; empty when it has none.
  Q_PROPERTY(QString example READ example NOTIFY changed)
  Q_PROPERTY(bool arabic READ arabic NOTIFY textsChanged)
  // The card's texts by key, in the interface's language.
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
  Q_PROPERTY(QAbstractItemModel* chips READ chips CONSTANT)

 public:
  explicit ScaleLabelFormatState(QObject* parent = nullptr);
  ~ScaleLabelFormatState() override;

  ScaleSettingsPorts* ports() const { return ports_; }
  void setPorts(ScaleSettingsPorts* ports);

  bool shown() const;
  bool loading() const { return loading_; }
  bool loadFailed() const { return loadFailed_; }
  bool saving() const { return saving_; }
  bool canEdit() const { return settings_.canEdit; }
  QString currentKey() const { return settings_.current; }
  QString example() const;
  bool arabic() const;
  QVariantMap texts() const;
  QAbstractItemModel* chips() const { return chips_.get(); }
  const ScaleLabelSettings& settings() const { return settings_; }

  Q_INVOKABLE void load();
  Q_INVOKABLE void choose(const QString& key, QQuickItem* context);

  // For tests: the same steps, awaited.
  QCoro::Task<void> loadNow();
  QCoro::Task<void> chooseNow(QString key, QQuickItem* context);

 signals:
  void portsChanged();
  void changed();
  void textsChanged();

 private:
  void apply(ScaleLabelSettings settings);
  void refreshChips();
  QString token() const;

  QPointer<ScaleSettingsPorts> ports_;
  ScaleLabelSettings settings_;
  bool loading_ = true;
  bool loadFailed_ = false;
  bool saving_ = false;
  std::unique_ptr<ListModel<ScaleLabelChip>> chips_;
  // Cleared when the card goes: a step that comes back after it changes nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
