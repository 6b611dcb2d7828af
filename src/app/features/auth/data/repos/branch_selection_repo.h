#pragma once
// Tells the back end which branch this till serves.
#include <QtCore/QString>

#include "core/errors/failures.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

class BranchSelectionRepo {
 public:
  virtual ~BranchSelectionRepo() = default;
  // POST "/auth/user/select-branch"; "branchId" is stored only after the
  // back end accepted the choice.
  virtual QCoro::Task<Result<QString>> selectBranch(QString branchId) = 0;
};

// Keeps nothing between calls but the helper it asks through and the store
// the accepted branch goes to, which outlive it. A call that ends after the
// repository is gone still stores its branch, while the store lives.
class BranchSelectionRepoImpl final : public BranchSelectionRepo {
 public:
  BranchSelectionRepoImpl(HttpHelper& http, CacheHelper& prefs) : http_(http), prefs_(prefs) {}
  QCoro::Task<Result<QString>> selectBranch(QString branchId) override;

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
};

}  // namespace vel
