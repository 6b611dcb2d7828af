#include "features/auth/presentation/pin_views/branch_list_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

BranchListModel::BranchListModel(QObject* parent)
    : QObject(parent), cubit_(std::make_unique<BranchSelectionCubit>(repoFactory() ? repoFactory()() : nullptr))
{
  lastStatus_ = cubit_->state().status;
  connect(cubit_.get(), &CubitBase::stateChanged, this, &BranchListModel::onState);
  connect(&I18n::instance(), &I18n::localeChanged, this, &BranchListModel::changed);
}

BranchListModel::~BranchListModel() { cubit_->close(); }

QVariantList BranchListModel::branches() const
{
  const auto& s = cubit_->state();
  const QString lang = I18n::instance().isArabic() ? QStringLiteral("ar") : QStringLiteral("en");
  QVariantList out;
  int position = 0;
  for (const BranchOption& b : s.branches) {
    ++position;
    out.append(QVariantMap{{QStringLiteral("id"), b.id},
                           {QStringLiteral("label"), b.label(lang, position)},
                           {QStringLiteral("address"), b.address},
                           {QStringLiteral("pending"), s.status == BranchSelectionStatus::loading && s.selectedId == b.id}});
  }
  return out;
}

void BranchListModel::select(const QString& id)
{
  if (loading()) return;
  cubit_->selectBranch(id);
}

QString BranchListModel::failureText(const BranchSelectionState& s)
{
  if (s.errorMessage && !s.errorMessage->isEmpty()) return *s.errorMessage;
  return I18n::instance().text(QStringLiteral("Something went wrong. Please try again."));
}

void BranchListModel::onState()
{
  const auto& s = cubit_->state();
  const bool statusChanged = s.status != lastStatus_;
  lastStatus_ = s.status;
  emit changed();
  if (!statusChanged) return;
  if (s.status == BranchSelectionStatus::success) {
    emit selected();
  } else if (s.status == BranchSelectionStatus::failure) {
    const QString text = failureText(s);
    AppNotice::error(noticeContext_, text);
    emit failed(text);
  }
}

}  // namespace vel
