#pragma once
// The batch picker's view model: one row per sellable batch in list order
// (lot and quantity, expiry, the expiring-soon mark) and the dialog's
// texts. BatchPickerDialog.qml shows it and closes with the row's index.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "core/state/list_model.h"

namespace vel {

struct BatchPickerRow {
  QString key;  // the row's place in the list
  QString title;
  QString subtitle;
  bool expiringSoon = false;
  bool operator==(const BatchPickerRow&) const = default;
};

class BatchPickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the pharmacy checks")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)
  Q_PROPERTY(QString noneText READ noneText CONSTANT)
  Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
  Q_PROPERTY(QString expiringText READ expiringText CONSTANT)

 public:
  BatchPickerModel(QString productName, std::vector<nlohmann::ordered_json> batches, bool arabic,
                   const QDateTime& now, QObject* parent = nullptr);

  QString title() const { return title_; }
  RowListModel* rows() { return &rows_; }
  QString noneText() const;
  QString cancelText() const;
  QString expiringText() const;
  // The batch of a row; none for an index outside the list.
  std::optional<nlohmann::ordered_json> batchAt(int index) const;

  static BatchPickerRow rowOf(const nlohmann::ordered_json& batch, int index, bool arabic, const QDateTime& now);

 private:
  QString title_;
  std::vector<nlohmann::ordered_json> batches_;
  bool arabic_;
  ListModel<BatchPickerRow> rows_;
};

}  // namespace vel
