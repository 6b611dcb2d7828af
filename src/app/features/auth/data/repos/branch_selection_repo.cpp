/*
 * Posts the chosen branch and, once the back end accepts it, updates the local store and returns
 * the branch id. A refusal leaves the store alone and passes on the failure; an exception becomes
 * a local failure with a readable text.
 */
#include "features/auth/data/repos/branch_selection_repo.h"

#include <QCoroTask>
#include <QCoroFuture>
#include <QtCore/QPointer>
#include <exception>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/errors/failures.h"

namespace vel {

namespace {
// The friendly text of an unexpected error, by what it says.
QString friendlyFailureMessage(const QString& error)
{
  // The first match wins, so the order matters: "Socket timeout" gives the connection text, not
  // the timeout one. An empty text falls to the last line.
  const QString e = error.toLower();
  if (e.contains("internet") || e.contains("socket")) return QStringLiteral("No internet connection. Check your network and try again.");
  if (e.contains("timeout")) return QStringLiteral("Request timed out. Please try again.");
  if (e.contains("unauthorized") || e.contains("401")) return QStringLiteral("Session expired. Please sign in again.");
  if (e.contains("not found") || e.contains("404")) return QStringLiteral("Orders could not be found.");
  return QStringLiteral("Something went wrong. Please try again.");
}
}  // namespace

QCoro::Task<Result<QString>> BranchSelectionRepoImpl::selectBranch(QString branchId)
{
  // Taken before the call: the repository may be gone when the answer comes.
  const QPointer<CacheHelper> prefs = &prefs_;
  try {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["branch_id"] = branchId.toStdString();
    const HttpResult r =
        co_await http_.postDataWithToken(http_.token(), QStringLiteral("/auth/user/select-branch"), body);
    if (!r.ok()) co_return Result<QString>(r.failure());
    // From here on only locals and the parameter are used, since the members may be gone after the
    // wait.
    if (prefs) {
      // A blank id removes the key instead of storing spaces; any other id is stored untrimmed.
      if (branchId.trimmed().isEmpty()) co_await prefs->removeData(QStringLiteral("branchId"));
      else co_await prefs->putString(QStringLiteral("branchId"), branchId);
    }
    co_return Result<QString>(branchId);
  } catch (const std::exception& e) {
    co_return Result<QString>(LocalFailures(friendlyFailureMessage(QString::fromUtf8(e.what()))));
  } catch (...) {
    co_return Result<QString>(LocalFailures(friendlyFailureMessage(QString())));
  }
}

}  // namespace vel
