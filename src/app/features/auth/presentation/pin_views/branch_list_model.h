#pragma once
// The branch list shared by the full screen and the sheet: one
// BranchSelectionCubit per host, the cards' texts, and the reaction to a
// change of status (success runs the host's action once, a failure shows
// its notice once).
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

#include "features/auth/presentation/branch_selection_cubit.h"

namespace vel {

class BranchListModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // [{id, label, address, pending}]
  Q_PROPERTY(QVariantList branches READ branches NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  // Where the failure notice is shown from.
  Q_PROPERTY(QQuickItem* noticeContext MEMBER noticeContext_)

 public:
  explicit BranchListModel(QObject* parent = nullptr);
  ~BranchListModel() override;

  Q_INVOKABLE void select(const QString& id);

  QVariantList branches() const;
  bool loading() const { return cubit_->state().status == BranchSelectionStatus::loading; }
  bool empty() const { return cubit_->state().branches.empty(); }
  BranchSelectionCubit* cubit() const { return cubit_.get(); }

  // The failure notice's text: the state's message, or the fixed one.
  static QString failureText(const BranchSelectionState& s);

  // Tests may give the holders another repository.
  static void setRepoFactory(std::function<std::shared_ptr<BranchSelectionRepo>()> fn) { repoFactorySlot() = std::move(fn); }
  static const std::function<std::shared_ptr<BranchSelectionRepo>()>& repoFactory() { return repoFactorySlot(); }
  static std::function<std::shared_ptr<BranchSelectionRepo>()>& repoFactorySlot() {
    static std::function<std::shared_ptr<BranchSelectionRepo>()> fn;
    return fn;
  }

 signals:
  void changed();
  void selected();
  void failed(const QString& message);

 private:
  void onState();
  std::unique_ptr<BranchSelectionCubit> cubit_;
  BranchSelectionStatus lastStatus_ = BranchSelectionStatus::initial;
  QQuickItem* noticeContext_ = nullptr;
};

}  // namespace vel
