#pragma once
// The empty menu (QML: EmptyMenuState's model), shown instead of the grid
// when the store has no products and neither a category nor a search
// explains it. A cashier who may create products adds one here (the quick
// add sheet) or loads a starter menu; one who may not is sent to the
// store's web dashboard, whose address is shown for another device when the
// till cannot open it. It turns the first-run setup checklist on.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class QuickAddPorts;

class EmptyMenuModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The pane's SalePanePorts.
  Q_PROPERTY(QObject* till READ tillObject WRITE setTillObject NOTIFY tillChanged)
  // Where the sheets and notices open.
  Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)
  Q_PROPERTY(bool canQuickAdd READ canQuickAdd NOTIFY tillChanged)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  Q_PROPERTY(bool showDashboardLink READ showDashboardLink NOTIFY changed)
  Q_PROPERTY(QString dashboardUrl READ dashboardUrl NOTIFY tillChanged)
  Q_PROPERTY(bool arabic READ arabic CONSTANT)

 public:
  explicit EmptyMenuModel(QObject* parent = nullptr);
  ~EmptyMenuModel() override;

  QObject* tillObject() const { return tillObject_.data(); }
  void setTillObject(QObject* till);
  QQuickItem* context() const { return context_; }
  void setContext(QQuickItem* item);
  bool canQuickAdd() const;
  bool refreshing() const { return refreshing_; }
  bool showDashboardLink() const { return showDashboardLink_; }
  QString dashboardUrl() const;
  bool arabic() const { return arabic_; }
  QuickAddPorts* quickAddTill() const;

  Q_INVOKABLE QString t(const QString& key) const;
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void openDashboard();
  Q_INVOKABLE void quickAdd();
  Q_INVOKABLE void starterMenu();

 signals:
  void tillChanged();
  void contextChanged();
  void changed();

 private:
  static QCoro::Task<void> runRefresh(QPointer<EmptyMenuModel> self);

  QPointer<QObject> tillObject_;
  QPointer<QQuickItem> context_;
  bool arabic_ = true;
  bool refreshing_ = false;
  bool showDashboardLink_ = false;
  bool activated_ = false;
};

}  // namespace vel
