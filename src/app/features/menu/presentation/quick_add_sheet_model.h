#pragma once
// The quick add sheet's state (QML: QuickAddProductSheet's model): a name
// and a price, the category to file the product under (the default «Our
// products» category is created once per sheet when the store has none),
// Save and Save & add another. Each write carries an "Idempotency-Key":
// the category's is kept until it is created, the product's while its body
// is unchanged and no answer said otherwise, so a retry after a time-out or
// a lost answer never makes a second product.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/state/list_model.h"
#include "features/menu/domain/quick_add_rules.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class QuickAddPorts;

struct QuickAddCategoryRow {
  QString categoryId;
  QString label;
  bool operator==(const QuickAddCategoryRow&) const = default;
};

class QuickAddSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by QuickAddSheets")
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY changed)
  Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY changed)
  Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* categories READ categories CONSTANT)
  Q_PROPERTY(bool hasCategories READ hasCategories CONSTANT)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(int savedCount READ savedCount NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
  Q_PROPERTY(QString priceError READ priceError NOTIFY changed)
  Q_PROPERTY(bool arabic READ arabic CONSTANT)

 public:
  // `till` outlives the model; `context` is where notices show.
  QuickAddSheetModel(QuickAddPorts& till, QQuickItem* context, QObject* parent = nullptr);
  ~QuickAddSheetModel() override;

  QString name() const { return name_; }
  void setName(const QString& v);
  QString price() const { return price_; }
  void setPrice(const QString& v);
  QString categoryId() const { return categoryId_.value_or(QString()); }
  void setCategoryId(const QString& v);
  int categoryIndex() const;
  RowListModel* categories() { return &categoryRows_; }
  bool hasCategories() const { return !choices_.empty(); }
  bool saving() const { return saving_; }
  QString error() const { return error_; }
  int savedCount() const { return savedCount_; }
  QString nameError() const;
  QString priceError() const;
  bool arabic() const { return arabic_; }

  // The sheet's text for `key` in its language.
  Q_INVOKABLE QString t(const QString& key, const QVariant& args = QVariant()) const;
  Q_INVOKABLE void save(bool addAnother);

 signals:
  void changed();
  // The fields were emptied for the next product.
  void fieldsCleared();
  // The sheet closes with this result.
  void closeRequested(bool result);

 private:
  static QCoro::Task<void> runSave(QPointer<QuickAddSheetModel> self, bool addAnother);
  static QCoro::Task<std::optional<QString>> ensureCategory(QPointer<QuickAddSheetModel> self);
  void fail(const QString& text);

  QuickAddPorts& till_;
  QPointer<QQuickItem> context_;
  bool arabic_ = true;
  std::vector<QuickAddCategory> choices_;
  ListModel<QuickAddCategoryRow> categoryRows_;
  QString name_;
  QString price_;
  bool nameTouched_ = false;
  bool priceTouched_ = false;
  std::optional<QString> categoryId_;
  bool saving_ = false;
  QString error_;
  int savedCount_ = 0;
  // The default category's create, kept until it is made.
  std::optional<nlohmann::ordered_json> categoryBody_;
  QString categoryKey_;
  // The product's key and the body it was made for.
  QString productKey_;
  std::string productKeyBody_;
};

}  // namespace vel
