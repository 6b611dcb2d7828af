#pragma once
// The branch list shared by the full screen and the sheet: one
// BranchSelectionCubit per host, the cards' texts, and the reaction to a
// change of status (success runs the host's action once, a failure shows
// its notice once).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

#include "core/state/list_model.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/sign_in_ports_repos.h"
#include "features/auth/presentation/branch_selection_cubit.h"

namespace vel {

// One branch card.
struct BranchRow {
  QString id;
  QString label;
  QString address;
  bool pending = false;  // its selection runs
  bool operator==(const BranchRow&) const = default;
};

class BranchListModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Roles: branchId, label, address, pending.
  Q_PROPERTY(QAbstractListModel* branches READ branchRows CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
  // Where the failure notice is shown from.
  Q_PROPERTY(QQuickItem* noticeContext MEMBER noticeContext_)
  // The till around the list (the realtime channel follows the branch); the
  // branches are the ones cached in its store.
  Q_PROPERTY(vel::SignInPorts* ports READ ports WRITE setPorts)

 public:
  SignInPorts* ports() const { return ports_; }
  void setPorts(SignInPorts* ports);
  explicit BranchListModel(QObject* parent = nullptr);
  ~BranchListModel() override;

  Q_INVOKABLE void select(const QString& id);

  // The cards for the state, in the state's order.
  std::vector<BranchRow> branches() const;
  ListModel<BranchRow>* rows() const { return rows_.get(); }
  QAbstractListModel* branchRows() const { return rows_.get(); }
  bool loading() const { return cubit_->state().status == BranchSelectionStatus::loading; }
  bool empty() const { return cubit_->state().branches.empty(); }
  BranchSelectionCubit* cubit() const { return cubit_.get(); }

  // The failure notice's text: the state's message, or the fixed one.
  static QString failureText(const BranchSelectionState& s);

 signals:
  void loadingChanged();
  void emptyChanged();
  void selected();
  void failed(const QString& message);

 private:
  void onState();
  void refresh();
  // Read by the cubit's repository at each choice: before it.
  QPointer<SignInPorts> ports_;
  std::unique_ptr<ListModel<BranchRow>> rows_;
  std::unique_ptr<BranchSelectionCubit> cubit_;
  bool lastLoading_ = false;
  bool lastEmpty_ = true;
  BranchSelectionStatus lastStatus_ = BranchSelectionStatus::initial;
  QQuickItem* noticeContext_ = nullptr;
};

}  // namespace vel
