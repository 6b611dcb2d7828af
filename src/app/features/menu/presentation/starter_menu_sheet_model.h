#pragma once
// The starter menu sheet's state (QML: StarterMenuSheet's model): the
// presets the back end offers for the store's type, loading from the moment
// the sheet opens, and the one preset being applied. An apply carries an
// "Idempotency-Key" kept for that preset until an answer settles it, so a
// retry after a lost answer never loads the menu twice.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <vector>

#include "core/state/list_model.h"
#include "features/menu/domain/quick_add_rules.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class QuickAddPorts;

struct StarterPresetRow {
  QString key;
  QString title;
  QString description;
  QString countLine;
  bool operator==(const StarterPresetRow&) const = default;
};

class StarterMenuSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by QuickAddSheets")
  Q_PROPERTY(vel::RowListModel* presets READ presets CONSTANT)
  Q_PROPERTY(int presetCount READ presetCount NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString applyingKey READ applyingKey NOTIFY changed)
  Q_PROPERTY(bool applying READ applying NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool arabic READ arabic CONSTANT)

 public:
  StarterMenuSheetModel(QuickAddPorts& till, QQuickItem* context, QObject* parent = nullptr);
  ~StarterMenuSheetModel() override;

  RowListModel* presets() { return &rows_; }
  int presetCount() const { return int(presets_.size()); }
  bool loading() const { return loading_; }
  QString applyingKey() const { return applyingKey_; }
  bool applying() const { return !applyingKey_.isEmpty(); }
  QString error() const { return error_; }
  bool arabic() const { return arabic_; }
  const std::vector<StarterPreset>& presetList() const { return presets_; }

  Q_INVOKABLE QString t(const QString& key) const;
  Q_INVOKABLE void load();
  Q_INVOKABLE void apply(const QString& key);

 signals:
  void changed();
  void closeRequested(bool result);

 private:
  static QCoro::Task<void> runLoad(QPointer<StarterMenuSheetModel> self);
  static QCoro::Task<void> runApply(QPointer<StarterMenuSheetModel> self, QString key);
  StarterPresetRow rowOf(const StarterPreset& p) const;

  QuickAddPorts& till_;
  QPointer<QQuickItem> context_;
  bool arabic_ = true;
  std::vector<StarterPreset> presets_;
  ListModel<StarterPresetRow> rows_;
  bool loading_ = true;
  QString applyingKey_;
  QString error_;
  QHash<QString, QString> applyKeys_;
};

}  // namespace vel
