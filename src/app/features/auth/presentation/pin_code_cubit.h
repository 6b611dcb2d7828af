#pragma once
// The state holder of the PIN screen ("/pinCodeScreen", and "?lock=1" as the
// idle lock): typed digits, unlock, first PIN and replacement, the server's
// cool-down, the offline fallback and the end of a refused session.
#include <QtCore/QPointer>
#include <algorithm>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/async.h"
#include "core/state/cubit.h"
#include "features/auth/data/errors/pos_pin_error.h"

namespace vel {

class CacheHelper;
class HttpHelper;
class Navigation;
class PinHandover;
class SessionEnd;

class ClockTimer;

struct PinCodeState {
  enum class Kind { initial, loading, addNumber, deleted, error, save, confirmNewPin };
  Kind kind = Kind::initial;
  quint64 serial = 0;  // every emission is a new state, even of the same kind

  bool lockMode = false;
  std::optional<bool> mustChange;
  std::optional<QString> pinToReplace;
  QString input;
  bool busy = false;
  bool confirming = false;
  std::optional<QString> firstNewPin;
  std::optional<QString> messageKey;
  QString message;  // the translated text of messageKey
  int errorCount = 0;
  int cooldownSeconds = 0;
  bool accountLocked = false;
  bool sessionEnded = false;
  // Lock mode only: the user has no PIN, so the till needs a full sign-in.
  bool signInRequired = false;
  std::optional<bool> pinSet;

  bool operator==(const PinCodeState&) const = default;
};

QString pinCodeStateName(PinCodeState::Kind kind);

// What the cubit needs of its view: whether it is still shown, its
// navigator, the helper its PIN calls go through and the till's store.
struct PinViewContext {
  std::function<bool()> mounted;
  std::function<bool()> canGoBack;
  std::function<void()> goBack;
  std::function<void(const QString&)> go;
  // Where a session the back end ended leaves for the sign-in screen; none
  // in a view made without a router.
  std::function<Navigation*()> navigation;
  // What a session the back end ended, or the cashier's sign-in again, signs
  // out through (the till's); none: the screen shows the end and signs
  // nothing out.
  std::function<std::shared_ptr<SessionEnd>()> sessionEnd;
  // What the sign-in that opened the screen handed over (a PIN that must
  // change); none: nothing was.
  std::function<PinHandover*()> handover;
  // The till's helper the PIN calls go out through; none: nothing is sent
  // and every call fails as with no connection.
  std::function<HttpHelper*()> http;
  // The till's preference store: the token, the signed-in user, the branch
  // and the offline PIN record; none: nothing is read or written, and a PIN
  // call ends as one without a token.
  std::function<CacheHelper*()> prefs;

  // The PIN calls through `http` with what `prefs` holds; every move through
  // `navigation` (none: nothing is shown, nothing moves); sign-outs through
  // `sessionEnd`; the hand-over read from `handover`.
  static PinViewContext over(HttpHelper* http, CacheHelper* prefs, Navigation* navigation,
                             std::shared_ptr<SessionEnd> sessionEnd = nullptr, PinHandover* handover = nullptr);
};

class PinCodeCubit : public Cubit<PinCodeState> {
  Q_OBJECT
  Q_PROPERTY(QString input READ input NOTIFY stateChanged)
  Q_PROPERTY(int filled READ filled NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(QString message READ message NOTIFY stateChanged)
  Q_PROPERTY(int errorCount READ errorCount NOTIFY stateChanged)
  Q_PROPERTY(int cooldownSeconds READ cooldownSeconds NOTIFY stateChanged)
  Q_PROPERTY(QString cooldownText READ cooldownText NOTIFY stateChanged)
  Q_PROPERTY(bool confirming READ confirming NOTIFY stateChanged)
  Q_PROPERTY(bool accountLocked READ accountLocked NOTIFY stateChanged)
  Q_PROPERTY(bool sessionEnded READ sessionEnded NOTIFY stateChanged)
  Q_PROPERTY(bool signInRequired READ signInRequired NOTIFY stateChanged)
  Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)

 public:
  explicit PinCodeCubit(bool lockMode = false, PinViewContext view = PinViewContext::over(nullptr, nullptr, nullptr),
                        QObject* parent = nullptr);
  ~PinCodeCubit() override;

  static constexpr int kPinLength = 4;

  Q_INVOKABLE void addNumber(const QString& digit);
  Q_INVOKABLE void deleteDigit();  // "delete" in the view
  QCoro::Task<void> savePaseCode();
  // The one PIN status load; later calls wait for the same load.
  QCoro::Task<void> loadPinStatus();
  Q_INVOKABLE void startPinStatusLoad();
  QCoro::Task<void> completeForgotPinReset(QString newPin);
  // Lock mode without a PIN on the back end: sign out for a full sign-in.
  QCoro::Task<void> signInAgain();
  Q_INVOKABLE void requestSignInAgain();
  void close();

  // "/branchSelectionScreen" when no branch is chosen in `prefs` and more
  // than one is offered, else "/layoutScreen".
  static QString postAuthRoute(const CacheHelper& prefs);
  static QString formatCooldown(int seconds);

  QString input() const { return state().input; }
  int filled() const { return int(std::min<qsizetype>(state().input.size(), kPinLength)); }
  bool busy() const { return state().busy; }
  QString message() const { return state().message; }
  int errorCount() const { return state().errorCount; }
  int cooldownSeconds() const { return state().cooldownSeconds; }
  QString cooldownText() const { return formatCooldown(state().cooldownSeconds); }
  bool confirming() const { return state().confirming; }
  bool accountLocked() const { return state().accountLocked; }
  bool sessionEnded() const { return state().sessionEnded; }
  bool signInRequired() const { return state().signInRequired; }
  QString stateName() const { return pinCodeStateName(state().kind); }

 signals:
  // A global info notice with a message key is due.
  void infoNotice(const QString& key);
  // The screen is being left: the cashier's parked cart may come back.
  void leaving();

 private:
  void emitKind(PinCodeState::Kind kind);
  void toast(const QString& key, const TrArgs& args = {});
  void toastInfo(const QString& key);
  void showPosPinError(const PosPinError& e);
  void startCooldown(int seconds);
  void onCooldownTick();
  QCoro::Task<bool> tryOfflineFallback(QString deviceId, QString pin, QString userId);
  QCoro::Task<bool> needsReplacement();
  void startReplacement(const QString& verifiedPin);
  QCoro::Task<void> handleConfirmNewPin(QString pin);
  QCoro::Task<void> endSession(PosPinError e);
  QCoro::Task<bool> runStatusLoad();
  void leave();
  bool mounted() const { return view_.mounted ? view_.mounted() : false; }
  // The view's store; none without one.
  CacheHelper* prefs() const { return view_.prefs ? view_.prefs() : nullptr; }
  // The device id in the view's store; empty without one.
  QCoro::Task<QString> storedDeviceId();
  static void saveOfflineInBackground(CacheHelper* prefs, QString userId, QString deviceId, QString pin);
  QString currentUserId() const;
  QString storedToken() const;
  // The view's helper for a PIN call; without one a PosPinError as with no
  // connection is thrown.
  HttpHelper& pinHttp() const;
  // Starts a server call (busy, loading) and gives the cached token; without
  // one the step has already ended with its message and the text is empty.
  QString beginCall();

  PinViewContext view_;
  PinCodeState s_;  // the working copy; emitted whole by emitKind
  std::unique_ptr<ClockTimer> cooldownTimer_;
  std::shared_ptr<detail::SharedOutcome<bool>> statusLoad_;
};

}  // namespace vel
