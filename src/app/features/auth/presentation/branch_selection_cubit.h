#pragma once
// The branch choice of a user whose account covers several branches; shared by
// the full screen and the sheet, one holder per host.
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/state/cubit.h"
#include "features/auth/data/repos/branch_selection_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct BranchOption {
  QString id, nameAr, nameEn, address;
  static BranchOption fromMap(const nlohmann::ordered_json& map);
  // The name in the language ("ar" Arabic), else English, else Arabic, else
  // "Branch"/"فرع" and the 1-based position.
  QString label(const QString& language, int position) const;
  bool operator==(const BranchOption&) const = default;
};

enum class BranchSelectionStatus { initial, loading, success, failure };

struct BranchSelectionState {
  BranchSelectionStatus status = BranchSelectionStatus::initial;
  std::vector<BranchOption> branches;
  std::optional<QString> selectedId;
  std::optional<QString> errorMessage;

  // Keeps status, branches and selectedId unless given; the error message is
  // always the one given (none when not given).
  BranchSelectionState copyWith(std::optional<BranchSelectionStatus> status = {},
                                std::optional<std::vector<BranchOption>> branches = {},
                                std::optional<QString> selectedId = {},
                                std::optional<QString> errorMessage = {}) const;
  bool operator==(const BranchSelectionState&) const = default;
};

class BranchSelectionCubit : public Cubit<BranchSelectionState> {
  Q_OBJECT

 public:
  // Chooses through a repository of its own over `http` and `prefs`, which
  // outlive it, and starts with the branches cached in `prefs`.
  BranchSelectionCubit(HttpHelper& http, CacheHelper& prefs, QObject* parent = nullptr);
  // Chooses through `repo`, with no branches until loadCached.
  explicit BranchSelectionCubit(std::shared_ptr<BranchSelectionRepo> repo, QObject* parent = nullptr);

  // The branches cached in `prefs` ("branches"), when it holds a list; a
  // view made by QML reads them once it is given the store.
  void loadCached(const CacheHelper& prefs);

  QCoro::Task<bool> selectBranch(QString branchId);

 signals:
  // The back end accepted the branch: the realtime channel should follow it.
  void branchAccepted();

 private:
  std::shared_ptr<BranchSelectionRepo> repo_;
};

}  // namespace vel
