#pragma once
// The sheet that offers to make a product for a scanned code the catalog
// does not know (QML: ScanQuickAddSheet's model). First it says what
// happened; then it asks an Arabic name, a price, a category and, for a
// store that weighs, whether it sells by weight, and makes the product with
// one request. The same form sent again keeps its "Idempotency-Key" until
// the back end has decided, so a retry after a lost answer never makes a
// second product.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "core/time/clock.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ScanQuickAddPorts;

struct ScanQuickAddCategory {
  QString id;
  QString name;
  bool selected = false;
  bool operator==(const ScanQuickAddCategory&) const = default;
};

class ScanQuickAddModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened for a scanned code")
  Q_PROPERTY(QString barcode READ barcode CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(bool formShown READ formShown NOTIFY changed)
  Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
  Q_PROPERTY(QString blockNote READ blockNote NOTIFY changed)
  Q_PROPERTY(QString blockIcon READ blockIcon NOTIFY changed)
  Q_PROPERTY(bool online READ online NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* categories READ categories CONSTANT)
  Q_PROPERTY(bool hasCategories READ hasCategories CONSTANT)
  Q_PROPERTY(bool showWeight READ showWeight CONSTANT)
  Q_PROPERTY(bool byWeight READ byWeight WRITE setByWeight NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
  Q_PROPERTY(QString priceError READ priceError NOTIFY changed)
  Q_PROPERTY(QString categoryError READ categoryError NOTIFY changed)
  Q_PROPERTY(QString generalError READ generalError NOTIFY changed)
  Q_PROPERTY(QString alreadyNotice READ alreadyNotice NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

 public:
  // `till` outlives the model. Categories with an empty id or the id "0"
  // are left out.
  ScanQuickAddModel(ScanQuickAddPorts& till, QString barcode, std::vector<ScanQuickAddCategory> categories,
                    QObject* parent = nullptr);
  ~ScanQuickAddModel() override;

  // How long "qaAlready" shows before the sheet closes with that product.
  static constexpr qint64 kAlreadyShownMs = 900;

  QString barcode() const { return barcode_; }
  QString title() const;
  bool formShown() const { return formShown_; }
  bool blocked() const;
  QString blockNote() const;
  QString blockIcon() const;
  bool online() const;
  QString name() const { return name_; }
  void setName(const QString& v);
  QString price() const { return price_; }
  void setPrice(const QString& v);
  RowListModel* categories() { return &categoryRows_; }
  bool hasCategories() const { return !categoryList_.empty(); }
  bool showWeight() const { return showWeight_; }
  bool byWeight() const { return byWeight_; }
  void setByWeight(bool v);
  bool saving() const { return saving_; }
  QString nameError() const { return nameError_; }
  QString priceError() const { return priceError_; }
  QString categoryError() const { return categoryError_; }
  QString generalError() const { return generalError_; }
  QString alreadyNotice() const { return alreadyNotice_; }
  bool canSave() const { return !saving_ && online() && alreadyNotice_.isEmpty(); }
  std::optional<QString> selectedCategory() const { return selected_; }
  // The product the sheet closed with.
  const std::optional<nlohmann::ordered_json>& created() const { return created_; }

  Q_INVOKABLE QString t(const QString& key) const;
  // The intro's "qaAddNew": on to the form unless blocked.
  Q_INVOKABLE void startForm();
  // A chip tapped: its category picked, or the pick cleared when it was it.
  Q_INVOKABLE void toggleCategory(const QString& id);
  Q_INVOKABLE void save();
  // The sheet went away: nothing it still waits for closes it.
  Q_INVOKABLE void detach();

 signals:
  void changed();
  // true: closed with created().
  void closeRequested(bool withProduct);

 private:
  static QCoro::Task<void> runSave(QPointer<ScanQuickAddModel> self);
  void showCategories();

  ScanQuickAddPorts& till_;
  QString barcode_;
  std::vector<ScanQuickAddCategory> categoryList_;
  ListModel<ScanQuickAddCategory> categoryRows_;
  std::optional<QString> selected_;
  bool formShown_ = false;
  bool canCreate_ = false;
  bool showWeight_ = false;
  bool byWeight_ = false;
  bool saving_ = false;
  bool detached_ = false;
  QString name_;
  QString price_;
  QString nameError_;
  QString priceError_;
  QString categoryError_;
  QString generalError_;
  QString alreadyNotice_;
  QString key_;
  std::string keyBody_;
  std::optional<nlohmann::ordered_json> created_;
  ClockTimer alreadyTimer_;
};

}  // namespace vel
