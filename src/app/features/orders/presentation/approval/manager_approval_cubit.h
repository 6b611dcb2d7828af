#pragma once
// The state of one manager approval dialog: the approvers who hold the
// permission (cached per permission, user and store, so a reopened dialog
// shows them at once), the chosen approver, the PIN typed on the keypad or
// the keyboard (4 to 6 digits, Arabic-Indic digits too), the reason and
// note when the action asks for them, the restock choice, and the submit
// that hands a ManagerApprovalResult to the caller's verifier. A refused
// approval keeps the dialog open with the verifier's text and an empty PIN.
// A signed-in user who may approve but has no approval PIN yet (so the back
// end does not list them) sets one here and approves with it at once.
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/state/cubit.h"
#include "core/state/list_model.h"
#include "core/time/clock.h"
#include "features/orders/data/approvers_remote.h"
#include "features/orders/presentation/approval/manager_approval.h"

namespace vel {

class CacheHelper;
class HttpHelper;

struct ManagerApprovalState {
  bool loading = true;
  std::optional<QString> loadError;
  std::vector<approval::Approver> approvers;
  std::optional<QString> selectedId;
  QString pin;
  QString note;
  std::optional<VoidReasonCode> reason;
  bool restock = false;  // false: the goods are recorded as waste
  bool submitting = false;
  std::optional<QString> error;
  std::optional<bool> closedWith;  // set once the dialog is closed
  // The own-PIN setup: the new PIN and its confirmation, the field the keys
  // type into (0: new, 1: confirm), a save running and its refusal.
  bool setupMode = false;
  QString setupNew;
  QString setupConfirm;
  int setupField = 0;
  bool setupSaving = false;
  std::optional<QString> setupError;
  bool operator==(const ManagerApprovalState&) const = default;
};

// One entry of the approver picker.
struct ApproverRow {
  QString id;
  QString label;
  bool selected = false;
  bool operator==(const ApproverRow&) const = default;
};

class ManagerApprovalCubit : public Cubit<ManagerApprovalState> {
  Q_OBJECT
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString message READ message CONSTANT)
  Q_PROPERTY(bool requireReason READ requireReason CONSTANT)
  Q_PROPERTY(bool showRestock READ showRestock CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(QString loadError READ loadError NOTIFY stateChanged)
  Q_PROPERTY(bool hasApprovers READ hasApprovers NOTIFY stateChanged)
  Q_PROPERTY(QAbstractItemModel* approvers READ approverModel CONSTANT)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY stateChanged)
  Q_PROPERTY(int pinLength READ pinLength NOTIFY stateChanged)
  Q_PROPERTY(QString note READ note WRITE setNote NOTIFY stateChanged)
  Q_PROPERTY(QString reason READ reasonWire NOTIFY stateChanged)
  Q_PROPERTY(bool restock READ restock WRITE setRestock NOTIFY stateChanged)
  Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
  Q_PROPERTY(QString error READ error NOTIFY stateChanged)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY stateChanged)
  Q_PROPERTY(bool selfMissing READ selfMissing NOTIFY stateChanged)
  Q_PROPERTY(bool setupMode READ setupMode NOTIFY stateChanged)
  Q_PROPERTY(int setupNewLength READ setupNewLength NOTIFY stateChanged)
  Q_PROPERTY(int setupConfirmLength READ setupConfirmLength NOTIFY stateChanged)
  Q_PROPERTY(int setupField READ setupField NOTIFY stateChanged)
  Q_PROPERTY(bool setupSaving READ setupSaving NOTIFY stateChanged)
  Q_PROPERTY(QString setupError READ setupError NOTIFY stateChanged)
  Q_PROPERTY(bool canSaveSetup READ canSaveSetup NOTIFY stateChanged)

 public:
  // The approvers loaded per permission, signed-in user and store; the
  // till's approval host keeps them for every dialog it opens, so a second
  // approval shows them at once.
  using ApproverLists = QHash<QString, std::vector<approval::Approver>>;
  // Sets the signed-in user's own approval PIN (pin, user id): none on
  // success, else the text to show.
  using OwnPinSetter = std::function<QCoro::Task<std::optional<QString>>(QString, QString)>;
  static constexpr int kSettingsReloadMs = 500;

  // `signedInUserId`: read when the dialog opens; none when nobody is signed
  // in. The approvers are asked for through `http`, and kept in `lists`
  // under the store signed in to `prefs`; `http` and `prefs` outlive the
  // dialog.
  // `setOwnPin` saves the own PIN of the setup; none: through the checkout's
  // data source on `http`.
  ManagerApprovalCubit(HttpHelper& http, CacheHelper& prefs, std::shared_ptr<ApproverLists> lists,
                       ManagerApprovalRequest request, ManagerApprovalPrompt::Verifier verify,
                       std::optional<QString> signedInUserId, QObject* parent = nullptr, OwnPinSetter setOwnPin = {});
  ~ManagerApprovalCubit() override;

  // The user id when listed; else the only approver; else none.
  static std::optional<QString> preselect(const std::vector<approval::Approver>& approvers,
                                          const std::optional<QString>& userId);

  QString title() const { return request_.title; }
  QString message() const { return request_.message; }
  bool requireReason() const { return request_.requireReason; }
  bool showRestock() const { return request_.showRestock; }
  bool loading() const { return state().loading; }
  QString loadError() const { return state().loadError.value_or(QString()); }
  bool hasApprovers() const { return !state().loading && !state().loadError && !state().approvers.empty(); }
  QAbstractItemModel* approverModel() { return &rows_; }
  const ListModel<ApproverRow>& approverRows() const { return rows_; }
  QString selectedId() const { return state().selectedId.value_or(QString()); }
  int pinLength() const { return int(state().pin.size()); }
  QString note() const { return state().note; }
  QString reasonWire() const { return state().reason ? voidReasonWire(*state().reason) : QString(); }
  bool restock() const { return state().restock; }
  bool submitting() const { return state().submitting; }
  QString error() const { return state().error.value_or(QString()); }
  bool canSubmit() const;
  // The signed-in user may approve this permission but is not listed.
  bool selfMissing() const;
  bool setupMode() const { return state().setupMode; }
  int setupNewLength() const { return int(state().setupNew.size()); }
  int setupConfirmLength() const { return int(state().setupConfirm.size()); }
  int setupField() const { return state().setupField; }
  bool setupSaving() const { return state().setupSaving; }
  QString setupError() const { return state().setupError.value_or(QString()); }
  bool canSaveSetup() const;

  // Loads (or reloads) the approvers; the cached list shows at once.
  QCoro::Task<void> load();
  Q_INVOKABLE void reload();
  Q_INVOKABLE void selectApprover(const QString& id);
  // "0".."9" (Arabic-Indic digits too), "<" deletes, "C" clears.
  Q_INVOKABLE void keypad(const QString& key);
  // A typed character: one digit after normalising goes to the PIN.
  Q_INVOKABLE bool typed(const QString& text);
  // Whether a keypad tap of `key` gives the tap feedback: "<" and "C"
  // always, a digit while the field it goes to has room.
  Q_INVOKABLE bool keyGivesFeedback(const QString& key) const;
  // A hardware key (a Qt::Key, its text, whether it repeats, whether an
  // editable text field has the focus): true when it was handled.
  Q_INVOKABLE bool hardwareKey(int key, const QString& text, bool autoRepeat, bool editableFocused);
  // The own-PIN setup: opened from under the approver list (new PIN field,
  // setup error cleared) or alone on an empty list (as it was).
  Q_INVOKABLE void openSetup(bool fromList);
  Q_INVOKABLE void selectSetupField(int field);
  Q_INVOKABLE void leaveSetup();
  QCoro::Task<void> saveSetup();
  Q_INVOKABLE void saveSetupFromView();
  // The store's settings changed: the approvers are read again 500 ms
  // after the last such change, unless a submit or save runs.
  Q_INVOKABLE void storeSettingsChanged();
  Q_INVOKABLE void chooseReason(const QString& wire);
  void setNote(const QString& note);
  void setRestock(bool restock);
  // Hands the approval to the verifier when canSubmit; closes with true
  // when it accepts, else shows its text and empties the PIN.
  QCoro::Task<void> submit();
  Q_INVOKABLE void submitFromView();
  // "Back": closes with false.
  Q_INVOKABLE void cancel();

 signals:
  void finished(bool approved);

 private:
  void applyApprovers(std::vector<approval::Approver> list);
  std::optional<approval::Approver> signedInAsApprover() const;
  bool selfEligible() const;
  void update(ManagerApprovalState next);
  void finish(bool approved);
  QString cacheKey() const;

  HttpHelper& http_;
  CacheHelper& prefs_;
  std::shared_ptr<ApproverLists> lists_;
  ManagerApprovalRequest request_;
  ManagerApprovalPrompt::Verifier verify_;
  std::optional<QString> userId_;
  OwnPinSetter setOwnPin_;
  mutable std::optional<bool> selfEligible_;  // worked out at the first use
  ClockTimer settingsReload_;
  ListModel<ApproverRow> rows_;
};

}  // namespace vel
