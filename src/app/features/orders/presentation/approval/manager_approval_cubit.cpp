/*
 * Drives one manager approval dialog from loading the approvers to a single finished signal. Each
 * change copies the state, edits the copy and passes it to update(), which rebuilds the picker
 * rows and then emits the state. load() feeds applyApprovers(), which settles the selection and
 * the setup mode; submit() asks the verifier and closes through finish() or reopens the form with
 * an error; saveSetup() stores a new own PIN and goes on into submit(). Code that resumes after a
 * wait first checks that the cubit still exists and closedWith is unset, since the dialog can
 * close meanwhile.
 */
#include "features/orders/presentation/approval/manager_approval_cubit.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/checkout/data/checkout_remote_ds.h"

namespace vel {
namespace {

// A failed read is reported and then counts as no store, so the approvers can still be loaded.
std::optional<QString> approvalStoreId(const CacheHelper& prefs) {
  try {
    const auto user = CachingData::getCachedUserData(prefs);
    if (user && user->user && user->user->storeId && !user->user->storeId->isEmpty()) return user->user->storeId;
  } catch (...) {
    reportCaught(u"reading the signed-in store for the approvers");
  }
  return std::nullopt;
}

}  // namespace

// Without a shared list cache the cubit makes its own, so lists_ is never null. No request starts
// here: the state stays at loading until load() is called.
ManagerApprovalCubit::ManagerApprovalCubit(HttpHelper& http, CacheHelper& prefs, std::shared_ptr<ApproverLists> lists,
                                           ManagerApprovalRequest request, ManagerApprovalPrompt::Verifier verify,
                                           std::optional<QString> signedInUserId, QObject* parent,
                                           OwnPinSetter setOwnPin)
    : Cubit(ManagerApprovalState{}, parent),
      http_(http),
      prefs_(prefs),
      lists_(lists ? std::move(lists) : std::make_shared<ApproverLists>()),
      request_(std::move(request)),
      verify_(std::move(verify)),
      userId_(std::move(signedInUserId)),
      setOwnPin_(std::move(setOwnPin)),
      rows_([](const ApproverRow& r) { return r.id; },
            {{"approverId", [](const ApproverRow& r) { return QVariant(r.id); }},
             {"label", [](const ApproverRow& r) { return QVariant(r.label); }},
             {"selected", [](const ApproverRow& r) { return QVariant(r.selected); }}}) {
  if (!setOwnPin_) {
    // Captures the HttpHelper and not the cubit, so a save under way does not depend on the dialog
    // still being there.
    HttpHelper* http = &http_;
    setOwnPin_ = [http](QString pin, QString userId) -> QCoro::Task<std::optional<QString>> {
      CheckoutRemoteDs remote(*http);
      co_return co_await remote.setOwnSupervisorPin(std::move(pin), std::move(userId));
    };
  }
  settingsReload_.setSingleShot(true);
  settingsReload_.setInterval(kSettingsReloadMs);
  connect(&settingsReload_, &ClockTimer::timeout, this, [this] {
    const auto& s = state();
    // A reload could move the selection under a running submit or save, so none is started then.
    if (s.closedWith || s.submitting || s.setupSaving) return;
    reload();
  });
}

ManagerApprovalCubit::~ManagerApprovalCubit() = default;

// With only u1 listed, a signed-in u2 gets u1 preselected; with u1 and u3 listed, u2 gets nothing
// and has to choose.
std::optional<QString> ManagerApprovalCubit::preselect(const std::vector<approval::Approver>& approvers,
                                                       const std::optional<QString>& userId) {
  if (userId)
    for (const auto& a : approvers)
      if (a.id == *userId) return a.id;
  if (approvers.size() == 1) return approvers.front().id;
  return std::nullopt;
}

// Permission p, user u7 and store s3 give "p|u7|s3"; a missing user or store leaves its part
// empty, as in "p||". Lists of different stores or users are thus kept apart.
QString ManagerApprovalCubit::cacheKey() const {
  return request_.permission + QLatin1Char('|') + userId_.value_or(QString()) + QLatin1Char('|') +
         approvalStoreId(prefs_).value_or(QString());
}

// The answer is kept for the life of the dialog, because selfMissing() asks again on each read. A
// failed read is kept as false too and is not tried again.
bool ManagerApprovalCubit::selfEligible() const {
  if (!selfEligible_) {
    bool may = false;
    try {
      const auto login = CachingData::getCachedUserData(prefs_);
      may = login && login->user && login->user->id && !login->user->id->isEmpty() &&
            login->user->holds(request_.permission);
    } catch (...) {
      reportCaught(u"reading whether the signed-in user may approve");
    }
    selfEligible_ = may;
  }
  return *selfEligible_;
}

// Compares against the current list, which starts empty, so the answer means something only once
// approvers have been applied.
bool ManagerApprovalCubit::selfMissing() const {
  if (!userId_ || userId_->isEmpty() || !selfEligible()) return false;
  const auto& list = state().approvers;
  return std::none_of(list.begin(), list.end(), [&](const approval::Approver& a) { return a.id == *userId_; });
}

std::optional<approval::Approver> ManagerApprovalCubit::signedInAsApprover() const {
  try {
    const auto login = CachingData::getCachedUserData(prefs_);
    if (!login || !login->user || !login->user->id || login->user->id->isEmpty()) return std::nullopt;
    const User& u = *login->user;
    approval::Approver a;
    a.id = *u.id;
    // The first name that is not blank wins: an empty Arabic name with the English name Mona gives
    // Mona, and the email is used only when both names are blank.
    for (const auto& candidate : {u.nameAr, u.nameEn, u.email})
      if (candidate && !candidate->trimmed().isEmpty()) {
        a.name = candidate;
        break;
      }
    a.nameAr = u.nameAr;
    a.nameEn = u.nameEn;
    a.isOwner = u.isOwner();
    return a;
  } catch (...) {
    reportCaught(u"reading the signed-in user as an approver");
  }
  return std::nullopt;
}

// The confirmation only has to be non-empty here; saveSetup() compares the two PINs and explains a
// mismatch.
bool ManagerApprovalCubit::canSaveSetup() const {
  const auto& s = state();
  return !s.closedWith && !s.setupSaving && !s.submitting && isValidApprovalPin(s.setupNew) && !s.setupConfirm.isEmpty();
}

bool ManagerApprovalCubit::canSubmit() const {
  const auto& s = state();
  return !s.closedWith && !s.submitting && s.selectedId && isValidApprovalPin(s.pin) &&
         (!request_.requireReason || s.reason);
}

// The one place that emits state, so the rows cannot drift from it. The position counts from 1 and
// is handed to displayName() along with the language.
void ManagerApprovalCubit::update(ManagerApprovalState next) {
  const QString owner = I18n::instance().text(QStringLiteral("approval.owner"));
  const QString you = I18n::instance().text(QStringLiteral("approval.you"));
  std::vector<ApproverRow> rows;
  int position = 0;
  for (const auto& a : next.approvers) {
    ++position;
    QStringList parts{a.displayName(I18n::instance().language(), position)};
    if (a.isOwner) parts << QLatin1Char('(') + owner + QLatin1Char(')');
    if (userId_ && a.id == *userId_) parts << you;
    rows.push_back({a.id, parts.join(QLatin1Char(' ')), next.selectedId == a.id});
  }
  // Rows are replaced before the state goes out, so a listener to the state change already finds
  // the matching picker.
  rows_.replace(std::move(rows));
  emitState(std::move(next));
}

// Keeps the chosen approver when the new list still has them and falls back to preselect()
// otherwise, so selectedId never points outside the list.
void ManagerApprovalCubit::applyApprovers(std::vector<approval::Approver> list) {
  auto s = state();
  const bool keep = s.selectedId && std::any_of(list.begin(), list.end(),
                                                [&](const approval::Approver& a) { return a.id == *s.selectedId; });
  if (!keep) s.selectedId = preselect(list, userId_);
  s.approvers = std::move(list);
  s.loading = false;
  s.loadError.reset();
  update(std::move(s));
  // Has to follow update(), because selfMissing() reads the emitted state. Setup opens by itself
  // only on an empty list and closes once the user is listed. With other approvers listed and the
  // user still missing, the mode is left alone, so a background reload does not interrupt someone
  // typing a new PIN.
  const bool missing = selfMissing();
  if (missing && state().approvers.empty() && !state().setupMode) {
    auto on = state();
    on.setupMode = true;
    update(std::move(on));
  } else if (!missing && state().setupMode) {
    auto off = state();
    off.setupMode = false;
    update(std::move(off));
  }
}

// Shows a cached list first if there is one, then asks the server in either case and stores the
// fresh answer. The key is taken before the wait, so the answer is filed under the user and store
// that were current when the request began.
QCoro::Task<void> ManagerApprovalCubit::load() {
  QPointer<ManagerApprovalCubit> self(this);
  const QString key = cacheKey();
  const std::shared_ptr<ApproverLists> lists = lists_;
  const auto cached = lists->constFind(key);
  const bool hasCached = cached != lists->constEnd();
  // Silent means there is already something to show: no loading state is set, and a failure leaves
  // the list on screen as it is.
  const bool silent = hasCached || (!state().loading && !state().loadError && !state().approvers.empty());
  if (hasCached && state().loading) {
    applyApprovers(*cached);
  } else if (!silent) {
    auto s = state();
    s.loading = true;
    s.loadError.reset();
    update(std::move(s));
  }
  const QString permission = request_.permission;
  const Result<std::vector<approval::Approver>> r = co_await checkoutApproversFor(http_, permission);
  if (!self || state().closedWith) co_return;
  if (r) {
    lists->insert(key, r.value());
    // The fresh list is cached but not applied, since replacing the selection now would disturb
    // the running submit or save.
    if (silent && (state().submitting || state().setupSaving)) co_return;
    applyApprovers(r.value());
    co_return;
  }
  if (silent) co_return;
  auto s = state();
  // Only a message that came from the server is shown; other failures get the general text.
  const auto* server = r.failureAs<ServerFailure>();
  s.loadError = server && server->hasServerMessage ? r.failure().message
                                                   : I18n::instance().text(QStringLiteral("approval.loadFailed"));
  s.loading = false;
  update(std::move(s));
}

void ManagerApprovalCubit::reload() {
  // The coroutine takes the pointer as a parameter and captures nothing, because the lambda object
  // is gone once reload() returns while the coroutine may still be waiting. The task is not
  // awaited by anyone, so exceptions are caught and reported inside.
  auto task = [](QPointer<ManagerApprovalCubit> self) -> QCoro::Task<void> {
    if (!self) co_return;
    try {
      co_await self->load();
    } catch (...) {
      reportCaught(u"loading the approvers");
    }
  };
  task(QPointer<ManagerApprovalCubit>(this));
}

void ManagerApprovalCubit::selectApprover(const QString& id) {
  if (state().submitting) return;
  auto s = state();
  // An id that is not in the list is ignored, which keeps the selection valid.
  if (!std::any_of(s.approvers.begin(), s.approvers.end(), [&](const approval::Approver& a) { return a.id == id; })) return;
  s.selectedId = id;
  s.error.reset();
  update(std::move(s));
}

// The reference points into the local copy, so nothing changes until update(). In setup mode the
// keys go to the new PIN or its confirmation, otherwise to the approval PIN.
void ManagerApprovalCubit::keypad(const QString& key) {
  if (state().submitting || state().setupSaving || state().closedWith) return;
  auto s = state();
  QString& target = !s.setupMode ? s.pin : (s.setupField == 0 ? s.setupNew : s.setupConfirm);
  if (key == QStringLiteral("<")) {
    target.chop(1);
  } else if (key == QStringLiteral("C")) {
    target.clear();
  } else {
    const QString digit = normalizePinDigits(key);
    // A key that is not one digit, or a seventh digit, leaves the state alone, including any error
    // on show.
    if (digit.size() != 1 || target.size() >= 6) return;
    target += digit;
  }
  s.error.reset();
  s.setupError.reset();
  // The sixth digit of a new PIN moves typing on to the confirmation. A PIN of 4 or 5 digits does
  // not, so there the field has to be selected.
  if (s.setupMode && s.setupField == 0 && s.setupNew.size() >= 6) s.setupField = 1;
  update(std::move(s));
}

// Repeats the guards, the target choice and the limit of 6 from keypad(); change them together.
bool ManagerApprovalCubit::keyGivesFeedback(const QString& key) const {
  const auto& s = state();
  if (s.submitting || s.setupSaving || s.closedWith) return false;
  if (key == QStringLiteral("<") || key == QStringLiteral("C")) return true;
  const QString& target = !s.setupMode ? s.pin : (s.setupField == 0 ? s.setupNew : s.setupConfirm);
  return target.size() < 6;
}

bool ManagerApprovalCubit::typed(const QString& text) {
  if (text.size() != 1) return false;
  const QString digit = normalizePinDigits(text);
  if (digit.size() != 1) return false;
  keypad(digit);
  return true;
}

bool ManagerApprovalCubit::hardwareKey(int key, const QString& text, bool autoRepeat, bool editableFocused) {
  const auto& s = state();
  // Returning false leaves the key to others, so a focused text field such as the note still
  // receives its typing.
  if (editableFocused || s.submitting || s.setupSaving || s.loading || s.loadError || s.closedWith) return false;
  if (key == Qt::Key_Backspace) {
    keypad(QStringLiteral("<"));
    return true;
  }
  // Holding a digit types it once; only Backspace keeps deleting.
  if (autoRepeat) return false;
  if (key == Qt::Key_Delete) {
    keypad(QStringLiteral("C"));
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (s.setupMode) {
      if (canSaveSetup()) saveSetupFromView();
    } else if (canSubmit()) {
      submitFromView();
    }
    // Enter counts as handled even when nothing could be submitted, so the caller does not pass it
    // on.
    return true;
  }
  return typed(text);
}

void ManagerApprovalCubit::openSetup(bool fromList) {
  if (state().submitting || state().closedWith) return;
  auto s = state();
  s.setupMode = true;
  // When setup is reopened on an empty list, the active field and the error stay as they were.
  if (fromList) {
    s.setupField = 0;
    s.setupError.reset();
  }
  update(std::move(s));
}

void ManagerApprovalCubit::selectSetupField(int field) {
  // keypad() treats any value other than 0 as the confirmation, so stray values are refused here.
  if (field != 0 && field != 1) return;
  if (state().setupSaving || state().submitting) return;
  auto s = state();
  s.setupField = field;
  update(std::move(s));
}

void ManagerApprovalCubit::leaveSetup() {
  if (state().setupSaving) return;
  auto s = state();
  s.setupMode = false;
  s.setupError.reset();
  s.setupNew.clear();
  s.setupConfirm.clear();
  update(std::move(s));
}

QCoro::Task<void> ManagerApprovalCubit::saveSetup() {
  if (!canSaveSetup() || !userId_ || userId_->isEmpty()) co_return;
  QPointer<ManagerApprovalCubit> self(this);
  const QString fresh = normalizePinDigits(state().setupNew);
  // On a mismatch the new PIN stays and only the confirmation is emptied and selected, so 1234
  // against 1243 needs just the second entry again.
  if (fresh != normalizePinDigits(state().setupConfirm)) {
    auto s = state();
    s.setupError = I18n::instance().text(QStringLiteral("approval.setup.mismatch"));
    s.setupConfirm.clear();
    s.setupField = 1;
    update(std::move(s));
    co_return;
  }
  auto saving = state();
  saving.setupSaving = true;
  saving.setupError.reset();
  update(std::move(saving));
  const QString userId = *userId_;
  std::optional<QString> refused;
  try {
    // The local copy keeps the function and its captures alive across the wait, even if the cubit
    // is destroyed meanwhile.
    auto setter = setOwnPin_;
    auto setting = setter(fresh, userId);
    refused = co_await std::move(setting);
  } catch (...) {
    reportCaught(u"saving the own approval PIN");
    refused = I18n::instance().text(QStringLiteral("Something went wrong"));
  }
  if (!self || self->state().closedWith) co_return;
  if (refused) {
    auto s = self->state();
    s.setupSaving = false;
    s.setupError = *refused;
    self->update(std::move(s));
    co_return;
  }
  auto s = self->state();
  // The list was loaded before this PIN was saved, so the user is normally not in it. They are put
  // in front, by name if the login can be read and by bare id otherwise, so that the selection
  // below has a row.
  const bool listed = std::any_of(s.approvers.begin(), s.approvers.end(),
                                  [&](const approval::Approver& a) { return a.id == userId; });
  if (!listed) {
    approval::Approver me;
    if (const auto signedIn = self->signedInAsApprover(); signedIn && signedIn->id == userId) me = *signedIn;
    else me.id = userId;
    s.approvers.insert(s.approvers.begin(), me);
  }
  s.setupSaving = false;
  s.setupMode = false;
  s.selectedId = userId;
  s.pin = fresh;
  s.setupNew.clear();
  s.setupConfirm.clear();
  self->update(std::move(s));
  // The saved PIN is already filled in, so the approval goes straight on. If a required reason is
  // still missing, canSubmit() is false and the dialog stays open with the PIN in place.
  if (self->canSubmit()) co_await self->submit();
}

void ManagerApprovalCubit::saveSetupFromView() {
  auto task = [](QPointer<ManagerApprovalCubit> self) -> QCoro::Task<void> {
    if (!self) co_return;
    co_await self->saveSetup();
  };
  task(QPointer<ManagerApprovalCubit>(this));
}

void ManagerApprovalCubit::storeSettingsChanged() {
  if (state().closedWith) return;
  // Starting again restarts the wait: changes at 0 and 300 ms give one reload at 800 ms.
  settingsReload_.start();
}

void ManagerApprovalCubit::chooseReason(const QString& wire) {
  if (state().submitting) return;
  const auto code = voidReasonFromWire(wire);
  // Unknown wire texts keep the earlier choice; "pos_cancel" is one of them, as no code stands for
  // it.
  if (!code) return;
  auto s = state();
  s.reason = code;
  update(std::move(s));
}

void ManagerApprovalCubit::setNote(const QString& note) {
  auto s = state();
  // Cut to 200 characters but not trimmed, since trimming on each change would remove a space
  // typed between two words. submit() trims.
  s.note = note.left(200);
  update(std::move(s));
}

void ManagerApprovalCubit::setRestock(bool restock) {
  if (state().submitting) return;
  auto s = state();
  s.restock = restock;
  update(std::move(s));
}

// Marks the state as submitting first, which makes canSubmit() false and so stops a second submit
// while the verifier runs.
QCoro::Task<void> ManagerApprovalCubit::submit() {
  if (!canSubmit()) co_return;
  QPointer<ManagerApprovalCubit> self(this);
  auto s = state();
  s.submitting = true;
  s.error.reset();
  // Passed as a copy, because s is still read below to fill the result.
  update(s);
  ManagerApprovalResult result;
  result.approverId = *s.selectedId;
  result.pin = normalizePinDigits(s.pin);
  result.reasonCode = s.reason;
  const QString note = s.note.trimmed();
  if (!note.isEmpty()) result.note = note;
  // None means the dialog did not ask, which differs from false, the choice to record waste.
  if (request_.showRestock) result.restock = s.restock;
  std::optional<QString> answer;
  try {
    // Copied for the same reason as the setter in saveSetup(): the verifier must outlive the wait.
    auto verify = verify_;
    auto verifying = verify(std::move(result));
    answer = co_await std::move(verifying);
  } catch (...) {
    reportCaught(u"verifying a manager approval");
    answer = I18n::instance().text(QStringLiteral("Something went wrong"));
  }
  if (!self || state().closedWith) co_return;
  if (!answer) {
    finish(true);
    co_return;
  }
  // Read afresh, because the note can change and a list reload can finish while the verifier runs.
  // The PIN is emptied, so another try needs it typed again.
  auto refused = state();
  refused.submitting = false;
  refused.error = *answer;
  refused.pin.clear();
  update(std::move(refused));
}

void ManagerApprovalCubit::submitFromView() {
  auto task = [](QPointer<ManagerApprovalCubit> self) -> QCoro::Task<void> {
    if (!self) co_return;
    co_await self->submit();
  };
  task(QPointer<ManagerApprovalCubit>(this));
}

void ManagerApprovalCubit::cancel() { finish(false); }

// The first call decides the outcome; later ones return at once, so finished is emitted no more
// than once.
void ManagerApprovalCubit::finish(bool approved) {
  if (state().closedWith) return;
  settingsReload_.stop();
  auto s = state();
  s.closedWith = approved;
  // All three PIN fields are emptied before the closing state goes out.
  s.pin.clear();
  s.setupNew.clear();
  s.setupConfirm.clear();
  s.submitting = false;
  update(std::move(s));
  // Emitted last, when the state already shows the dialog as closed. A listener may dispose of the
  // cubit, so add nothing after it that uses members.
  emit finished(approved);
}

}  // namespace vel
