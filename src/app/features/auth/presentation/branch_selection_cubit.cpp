/*
 * Holds the list of branches and the progress of choosing one. The list comes from the preference
 * store, while the choice goes through the repository, and each step is published as a new state
 * built by copyWith from the current one. A choice moves from loading to success or failure, and
 * acceptance is also announced by a signal of its own.
 */
#include "features/auth/presentation/branch_selection_cubit.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {
// Missing or null gives an empty string; a numeric id such as 12 becomes "12".
QString branchSelectionCubitTextOf(const Json& m, const char* key)
{
  const auto it = m.find(key);
  if (it == m.end() || it->is_null()) return {};
  return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}
}  // namespace

BranchOption BranchOption::fromMap(const Json& m)
{
  return {branchSelectionCubitTextOf(m, "id"), branchSelectionCubitTextOf(m, "name_ar"), branchSelectionCubitTextOf(m, "name_en"), branchSelectionCubitTextOf(m, "address")};
}

// With "ar" and only the English name "Main" set, the label is "Main"; with both names blank,
// English and position 2, it is "Branch 2". Names of blanks only count as missing.
QString BranchOption::label(const QString& language, int position) const
{
  const bool ar = language == QLatin1String("ar");
  const QString first = (ar ? nameAr : nameEn).trimmed();
  if (!first.isEmpty()) return first;
  if (!nameEn.trimmed().isEmpty()) return nameEn.trimmed();
  if (!nameAr.trimmed().isEmpty()) return nameAr.trimmed();
  return (ar ? QStringLiteral("فرع") : QStringLiteral("Branch")) + QLatin1Char(' ') + QString::number(position);
}

BranchSelectionState BranchSelectionState::copyWith(std::optional<BranchSelectionStatus> st,
                                                    std::optional<std::vector<BranchOption>> br,
                                                    std::optional<QString> sel, std::optional<QString> err) const
{
  BranchSelectionState s;
  s.status = st.value_or(status);
  s.branches = br ? std::move(*br) : branches;
  // No value means keep, so a selection cannot be cleared through copyWith, only replaced.
  s.selectedId = sel ? sel : selectedId;
  s.errorMessage = std::move(err);
  return s;
}

BranchSelectionCubit::BranchSelectionCubit(HttpHelper& http, CacheHelper& prefs, QObject* parent)
    : BranchSelectionCubit(std::make_shared<BranchSelectionRepoImpl>(http, prefs), parent)
{
  // Runs once the delegated constructor has finished, so the state it copies already exists.
  loadCached(prefs);
}

BranchSelectionCubit::BranchSelectionCubit(std::shared_ptr<BranchSelectionRepo> repo, QObject* parent)
    : Cubit(BranchSelectionState{}, parent), repo_(std::move(repo))
{
}

void BranchSelectionCubit::loadCached(const CacheHelper& prefs)
{
  const auto text = prefs.getDataString(QStringLiteral("branches"));
  if (!text || text->isEmpty()) return;
  const Json j = Json::parse(text->toStdString(), nullptr, false);
  // Anything but a list leaves the current state as it was, without a new emission.
  if (j.is_discarded() || !j.is_array()) return;
  std::vector<BranchOption> list;
  // Elements that are not objects are skipped instead of spoiling the whole list.
  for (const auto& e : j)
    if (e.is_object()) list.push_back(BranchOption::fromMap(e));
  emitState(state().copyWith({}, std::move(list)));
}

QCoro::Task<bool> BranchSelectionCubit::selectBranch(QString branchId)
{
  QPointer<BranchSelectionCubit> self(this);
  // The choice is marked before the reply arrives and stays marked on failure; an error from an
  // earlier attempt is dropped here.
  emitState(state().copyWith(BranchSelectionStatus::loading, {}, branchId));
  const Result<QString> r = co_await repo_->selectBranch(branchId);
  // The holder may be destroyed while waiting; the result is still returned, but no member is
  // touched.
  if (!self) co_return r.ok();
  if (r.ok()) {
    // Emitted ahead of the success state, so directly connected listeners have run before anyone
    // sees success.
    emit branchAccepted();
    emitState(state().copyWith(BranchSelectionStatus::success));
    co_return true;
  }
  emitState(state().copyWith(BranchSelectionStatus::failure, {}, {}, r.failure().message));
  co_return false;
}

}  // namespace vel
