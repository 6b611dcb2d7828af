#pragma once
// Tells the back end which branch this till serves.
#include <QtCore/QString>

#include "core/errors/failures.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class BranchSelectionRepo {
 public:
  virtual ~BranchSelectionRepo() = default;
  // POST "/auth/user/select-branch"; "branchId" is stored only after the
  // back end accepted the choice.
  virtual QCoro::Task<Result<QString>> selectBranch(QString branchId) = 0;
};

// Keeps nothing between calls but the helper it asks through, which
// outlives it.
class BranchSelectionRepoImpl final : public BranchSelectionRepo {
 public:
  explicit BranchSelectionRepoImpl(HttpHelper& http) : http_(http) {}
  QCoro::Task<Result<QString>> selectBranch(QString branchId) override;

 private:
  HttpHelper& http_;
};

}  // namespace vel
