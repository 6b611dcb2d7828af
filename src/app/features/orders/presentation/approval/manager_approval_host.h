#pragma once
// The till's manager approval prompt: ask() puts a dialog holder up for the
// view (ManagerApprovalHostView shows ManagerApprovalDialog over it) and
// waits until the dialog closes. One dialog at a time.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "features/orders/presentation/approval/manager_approval.h"
#include "features/orders/presentation/approval/manager_approval_cubit.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class ManagerApprovalHost : public QObject, public ManagerApprovalPrompt {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QObject* current READ current NOTIFY currentChanged)

 public:
  static ManagerApprovalHost& instance();
  static ManagerApprovalHost* create(QQmlEngine*, QJSEngine*);

  // False at once while another approval is open.
  QCoro::Task<bool> ask(ManagerApprovalRequest request, Verifier verify) override;
  ManagerApprovalCubit* dialog() const { return current_; }
  QObject* current() const { return current_; }

 signals:
  void currentChanged();

 private:
  ManagerApprovalHost() = default;
  QPointer<ManagerApprovalCubit> current_;
};

}  // namespace vel
