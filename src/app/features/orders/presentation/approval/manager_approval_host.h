#pragma once
// The till's manager approval prompt: ask() puts a dialog holder up for the
// view (ManagerApprovalHostView shows ManagerApprovalDialog over it) and
// waits until the dialog closes. One dialog at a time. The composition root
// makes the till's one host; the view that shows it is given it.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "features/orders/presentation/approval/manager_approval.h"
#include "features/orders/presentation/approval/manager_approval_cubit.h"

namespace vel {

class CacheHelper;
class HttpHelper;

class ManagerApprovalHost : public QObject, public ManagerApprovalPrompt {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(QObject* current READ current NOTIFY currentChanged)

 public:
  // The dialogs it puts up ask for the approvers through `http`, for the
  // user signed in to `prefs`; both outlive the host.
  ManagerApprovalHost(HttpHelper& http, CacheHelper& prefs, QObject* parent = nullptr)
      : QObject(parent), http_(http), prefs_(prefs) {}

  // False at once while another approval is open.
  QCoro::Task<bool> ask(ManagerApprovalRequest request, Verifier verify) override;
  ManagerApprovalCubit* dialog() const { return current_; }
  QObject* current() const { return current_; }
  // The store's settings changed (a realtime event): an open dialog reads
  // its approvers again.
  void storeSettingsChanged();

 signals:
  void currentChanged();

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  // Every dialog's approvers, kept from one approval to the next.
  std::shared_ptr<ManagerApprovalCubit::ApproverLists> approvers_ = std::make_shared<ManagerApprovalCubit::ApproverLists>();
  QPointer<ManagerApprovalCubit> current_;
};

}  // namespace vel
