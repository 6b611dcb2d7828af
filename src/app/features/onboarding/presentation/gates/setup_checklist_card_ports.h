#pragma once
// What the setup checklist card reads of the rest of the till and what its
// buttons open there. The root gives its own (QML: SetupChecklistTill); a
// test gives a stand-in.
#include <QtCore/QObject>

#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class SetupChecklistCardPorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The main screen's menu holds products, or a category with a positive
  // product count.
  virtual bool productsLoaded() const = 0;
  // A printer was explicitly configured; no on any failure.
  virtual QCoro::Task<bool> hasConfiguredPrinter() = 0;
  // The system lets the till show online-order alerts.
  virtual QCoro::Task<bool> notificationsGranted() = 0;
  // Asks the system for that permission.
  virtual QCoro::Task<void> requestNotifications() = 0;
  // Opens "/hardware-hub"; completes when it is closed.
  virtual QCoro::Task<void> openHardwareHub() = 0;
  // The quick add sheet, over `context`, when quick add is allowed; else the
  // store dashboard's new-product page in the browser.
  virtual void addProducts(QQuickItem* context) = 0;

  // The last answers a card read here. A card built afresh (a new width
  // class lays the main screen out again) starts from them rather than from
  // "not done", so a finished step never blinks back while it asks again.
  struct Answers {
    bool printer = false;
    bool alerts = false;
  };
  std::optional<Answers> lastAnswers;

 signals:
  // What productsLoaded answers may have changed.
  void productsChanged();
};

}  // namespace vel
