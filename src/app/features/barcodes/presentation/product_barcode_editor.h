#pragma once
// The product barcode sheet as a screen that lists products opens it (the
// stock screen's barcode button): the root's editor, which the screen's
// model takes as a property. Without one the button is not shown.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ProductBarcodeEditor : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The signed-in user holds "product_edit".
  virtual bool canEdit() const = 0;
  // Opens the sheet over `context` and waits for it to close: the last
  // main barcode saved there, or none.
  virtual QCoro::Task<std::optional<QString>> edit(QPointer<QQuickItem> context, QString productId, QString name,
                                                   QString barcode) = 0;
};

}  // namespace vel
