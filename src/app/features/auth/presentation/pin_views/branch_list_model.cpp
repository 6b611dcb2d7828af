/*
 * Turns the state of a branch selection cubit into list rows for QML and into one-time reactions.
 * Each state change passes through onState, which rebuilds the rows, announces loading and empty
 * only when they flip, then reports a success or failure when the status itself has moved. The
 * cubit gets its branches from the cached store once ports are set, so the list depends on that
 * call.
 */
#include "features/auth/presentation/pin_views/branch_list_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

BranchListModel::BranchListModel(QObject* parent)
    : QObject(parent),
      rows_(std::make_unique<ListModel<BranchRow>>(
          [](const BranchRow& r) { return r.id; },
          std::vector<ListModel<BranchRow>::Role>{
              {"branchId", [](const BranchRow& r) { return QVariant(r.id); }},
              {"label", [](const BranchRow& r) { return QVariant(r.label); }},
              {"address", [](const BranchRow& r) { return QVariant(r.address); }},
              {"pending", [](const BranchRow& r) { return QVariant(r.pending); }},
          })),
      cubit_(std::make_unique<BranchSelectionCubit>(std::make_shared<PortsBranchSelectionRepo>(ports_)))
{
  lastStatus_ = cubit_->state().status;
  connect(cubit_.get(), &CubitBase::stateChanged, this, &BranchListModel::onState);
  connect(cubit_.get(), &BranchSelectionCubit::branchAccepted, this, [this] {
    if (ports_) ports_->connectRealtime();
  });
  // The labels are in the language of the moment.
  connect(&I18n::instance(), &I18n::localeChanged, this, &BranchListModel::refresh);
  // Takes the starting values as the baseline, so the first refresh signals only a real
  // difference.
  lastLoading_ = loading();
  lastEmpty_ = empty();
  rows_->replace(branches());
}

BranchListModel::~BranchListModel() { cubit_->close(); }

void BranchListModel::setPorts(SignInPorts* ports)
{
  ports_ = ports;
  if (ports) cubit_->loadCached(ports->prefs());
}

std::vector<BranchRow> BranchListModel::branches() const
{
  const auto& s = cubit_->state();
  const QString lang = I18n::instance().isArabic() ? QStringLiteral("ar") : QStringLiteral("en");
  std::vector<BranchRow> out;
  int position = 0;
  // Positions count from 1 in the state's order, so the third branch passes 3 to its label.
  for (const BranchOption& b : s.branches) {
    ++position;
    out.push_back({b.id, b.label(lang, position), b.address,
                   s.status == BranchSelectionStatus::loading && s.selectedId == b.id});
  }
  return out;
}

void BranchListModel::refresh()
{
  rows_->replace(branches());
  // The new value is stored before the signal, so a handler that leads back here sees no second
  // change.
  if (const bool l = loading(); l != lastLoading_) {
    lastLoading_ = l;
    emit loadingChanged();
  }
  if (const bool e = empty(); e != lastEmpty_) {
    lastEmpty_ = e;
    emit emptyChanged();
  }
}

void BranchListModel::select(const QString& id)
{
  // A choice made while another is running is dropped, not queued.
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
  // Compared before lastStatus_ is overwritten. Failure, loading, failure shows two notices, while
  // a second state that is still failure only updates the rows.
  const bool statusChanged = s.status != lastStatus_;
  lastStatus_ = s.status;
  refresh();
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
