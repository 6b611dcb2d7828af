#pragma once
// Tells the back end which branch this till serves.
#include <QtCore/QString>

#include "core/errors/failures.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BranchSelectionRepo {
 public:
  virtual ~BranchSelectionRepo() = default;
  // POST "/auth/user/select-branch"; "branchId" is stored only after the
  // back end accepted the choice.
  virtual QCoro::Task<Result<QString>> selectBranch(QString branchId);
};

}  // namespace vel
