#pragma once
// Code-push patches: when to ask the patch service, the running patch number
// and whether a downloaded patch waits for a restart.
//
// No patch service is reachable from this platform: the default client says
// "not available", so start() starts no timer and the update check takes its
// patch-not-possible branch. Tests drive the service through a fake client.
// The composition root makes the till's one; the start-up starts it and the
// update check asks it through ShorebirdAppUpdater.
#include <QtCore/QObject>

#include <memory>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;

// What the program needs of a code-push client. Operations other than
// isAvailable are used only when it is true; they throw on error.
class CodePushClient {
 public:
  enum class UpdateStatus { upToDate, outdated, restartRequired, unavailable };
  virtual ~CodePushClient() = default;
  virtual bool isAvailable() const = 0;
  virtual QCoro::Task<std::optional<int>> currentPatch() = 0;
  virtual QCoro::Task<std::optional<int>> nextPatch() = 0;
  virtual QCoro::Task<UpdateStatus> checkForUpdate() = 0;
  virtual QCoro::Task<void> update() = 0;
};

// The client of a build without code push.
class UnavailableCodePushClient : public CodePushClient {
 public:
  bool isAvailable() const override { return false; }
  QCoro::Task<std::optional<int>> currentPatch() override;
  QCoro::Task<std::optional<int>> nextPatch() override;
  QCoro::Task<UpdateStatus> checkForUpdate() override;
  QCoro::Task<void> update() override;
};

class ShorebirdUpdateService : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool restartReady READ restartReady NOTIFY restartReadyChanged)
  Q_PROPERTY(QVariant patchNumber READ patchNumberVariant NOTIFY patchNumberChanged)

 public:
  static constexpr qint64 kPeriodMs = 1800000;
  static constexpr qint64 kMinSpacingMs = 60000;

  // Over `client` (nullptr: the unavailable one).
  explicit ShorebirdUpdateService(std::shared_ptr<CodePushClient> client = nullptr, QObject* parent = nullptr);

  QCoro::Task<void> start();
  QCoro::Task<void> checkAndDownload(bool force = false);
  QCoro::Task<bool> isPatchAvailable();
  bool isAvailable() const;

  std::optional<int> patchNumber() const { return patchNumber_; }
  QVariant patchNumberVariant() const { return patchNumber_ ? QVariant(*patchNumber_) : QVariant(); }
  bool restartReady() const { return restartReady_; }
  bool isChecking() const { return checking_; }
  bool isStarted() const { return started_; }
  bool hasTimer() const;

 signals:
  void restartReadyChanged();
  void patchNumberChanged();

 private:
  QCoro::Task<void> readPatchNumber();
  QCoro::Task<void> refreshRestartReady();

  std::shared_ptr<CodePushClient> client_;
  ClockTimer* timer_ = nullptr;
  bool checking_ = false;
  bool started_ = false;
  std::optional<qint64> lastCheckMs_;
  bool restartReady_ = false;
  std::optional<int> patchNumber_;
};

}  // namespace vel
