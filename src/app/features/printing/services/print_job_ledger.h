#pragma once
// What became of the last print under each print key, so that one receipt is
// not printed twice by accident: an automatic print skips a key it already
// knows, and the pending-print queue never replays a key whose print may be
// on paper. Every print through it runs one sequence: connect with back-off,
// mark the key "sending" (on disk before the first byte leaves), print, mark
// the outcome.
//
// A print that has a copy of its job on disk to fall back on (a replay of the
// pending-print queue) marks the key only as its first byte goes, once the
// page is the printer's bytes (`runMarked`): a till stopped before that
// still has the job queued, and prints it after its restart. A print with no
// such copy marks the key right after the connect (`run`), so a till stopped
// at any point of it leaves the key listed as maybe printed.
//
// A print that failed before any byte left clears the key; only a print cut
// off after bytes left (a partial write, or an error of unknown kind) leaves
// it uncertain. The back-off waits run on vel::Clock.
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

enum class PrintJobState { sending, printed, uncertain };
QString printJobStateName(PrintJobState state);

class PrintJobLedger {
 public:
  using Step = std::function<QCoro::Task<void>()>;
  // Writes "sending" for the key and completes once it is on disk; later
  // calls do nothing. A print step awaits it right before its first byte.
  using MarkSending = std::function<QCoro::Task<void>()>;
  using MarkedStep = std::function<QCoro::Task<void>(MarkSending)>;
  static constexpr int kMaxKeys = 300;
  static constexpr std::array<qint64, 3> kConnectWaitsMs{1000, 3000, 8000};
  static inline const QString kPrefKey = QStringLiteral("print_job_ledger_v1");

  // The ledger is kept in `prefs`, which outlives it.
  explicit PrintJobLedger(CacheHelper& prefs) : prefs_(prefs) {}

  // True when the print step ran to its end; false when skipped because
  // `skipKnown` is set and the key has a state, or because the ledger went
  // (the till closing) before the print began. Errors of either step pass
  // on after the key was updated. A blank key is not tracked.
  QCoro::Task<bool> run(bool skipKnown, Step connect, std::optional<QString> key, Step print);
  // The same, the key marked when the print step says its first byte goes. A
  // step that failed before it did leaves the key unknown, whatever the error.
  QCoro::Task<bool> runMarked(bool skipKnown, Step connect, std::optional<QString> key, MarkedStep print);

  // The key as given, not trimmed.
  std::optional<PrintJobState> stateOf(const QString& key);
  // Keys sending or uncertain.
  int unresolvedCount();
  // Forgets what is in memory, so the next read loads the stored ledger
  // (a till started again over the same preferences).
  void reload() { loaded_ = false; }

 private:
  void ensureLoaded();
  QFuture<bool> set(const QString& key, std::optional<PrintJobState> state);
  static QCoro::Task<void> connectWithBackoff(Step connect);

  CacheHelper& prefs_;
  // A run outlives the ledger when the till closes during its connect wait
  // or its print; it checks this after every wait and touches nothing once
  // the ledger is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool loaded_ = false;
  std::vector<std::pair<QString, PrintJobState>> entries_;  // oldest write first
};

}  // namespace vel
