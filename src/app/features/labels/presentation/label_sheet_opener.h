#pragma once
// The label print sheet as a screen QML makes opens it (the stock screen's
// label bar): the root's opener, which the screen's model takes as a
// property. Without one nothing prints.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

struct LabelItem;

class LabelSheetOpener : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // showLabelPrintSheet over the till: true when it printed.
  virtual QCoro::Task<bool> open(QPointer<QQuickItem> context, std::vector<std::shared_ptr<LabelItem>> rows) = 0;
};

}  // namespace vel
