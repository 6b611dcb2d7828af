/*
 * Drives the settings row that chooses how orders reach the kitchen, and the automatic printing
 * switch beside it. The getters compute their answers from the till, so following its signals and
 * passing them on as changed keeps the view current. A change of mode is applied locally first,
 * then sent, with a manager's approval where needed, and put back if it does not go through.
 */
#include "features/settings/presentation/kitchen_send_settings_row.h"

#include "core/i18n/app_i18n.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/kitchen_send/kitchen_send_notifier.h"
#include "core/observability/report_caught.h"
#include "core/session/store_capabilities.h"

namespace vel {

namespace {

QString kitchenRowText(const char* key) { return translateArabicOrEnglish(isArabicUi(), QString::fromLatin1(key)); }

// The manager is asked before the store's mode changes on every device.
ManagerGateAsk kitchenModeAsk(bool fresh)
{
  ManagerGateAsk ask;
  ask.titleAr = QString::fromUtf16(u"تغيير طريقة الإرسال للمطبخ");
  ask.titleEn = QStringLiteral("Change how orders go to the kitchen");
  ask.detailAr = QString::fromUtf16(
      u"الإعداد ده بيغيّر إمتى الطلبات توصل المطبخ في كل الأجهزة، فمحتاج رمز المالك أو المدير.");
  ask.detailEn = QStringLiteral(
      "This changes when orders reach the kitchen on every device, so it needs an owner or manager PIN.");
  ask.permission = KitchenSendSettingsRow::kPermission;
  ask.fresh = fresh;
  return ask;
}

}  // namespace

KitchenSendSettingsRow::KitchenSendSettingsRow(QObject* parent) : QObject(parent)
{
  // The texts are translated each time they are read, so a change of language needs only this
  // signal.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &KitchenSendSettingsRow::changed);
}

void KitchenSendSettingsRow::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  // The previous till may live on, and without this its signals would still reach the row.
  for (const QMetaObject::Connection& c : follows_) disconnect(c);
  follows_.clear();
  till_ = till;
  if (till_) {
    follows_ << connect(&till_->capabilities(), &StoreCapabilities::capsChanged, this, &KitchenSendSettingsRow::changed);
    follows_ << connect(till_, &SettingsPagePorts::kitchenPresenceChanged, this, &KitchenSendSettingsRow::changed);
    follows_ << connect(&till_->kitchenSend().notifier(), &KitchenSendNotifier::manualChanged, this,
                        &KitchenSendSettingsRow::changed);
    // Runs up to its first wait before returning, so autoPrint_ is normally loaded by the time
    // changed is emitted below.
    refresh();
  }
  emit changed();
}

QCoro::Task<void> KitchenSendSettingsRow::refresh()
{
  QPointer<KitchenSendSettingsRow> self(this);
  QPointer<SettingsPagePorts> till = till_;
  try {
    autoPrint_ = till->loadAutoWithoutKds();
    emit changed();
    co_await till->kitchenSend().refresh(true);
  } catch (...) {
    reportCaught(u"reading the kitchen row's settings");
  }
  if (self) emit self->changed();
}

bool KitchenSendSettingsRow::showMode() const { return till_ && till_->capabilities().kdsEnabled(); }

bool KitchenSendSettingsRow::showAutoPrint() const
{
  // Both settings can show at once: with the kitchen display enabled but no kitchen screen,
  // showMode is true and so is this.
  return till_ && (!till_->capabilities().kdsEnabled() || till_->noKitchenScreen());
}

bool KitchenSendSettingsRow::manual() const { return till_ && till_->kitchenSend().isManual(); }

QString KitchenSendSettingsRow::modeLine() const
{
  return kitchenRowText(manual() ? "settings.kitchenSend.manualLine" : "settings.kitchenSend.autoLine");
}

void KitchenSendSettingsRow::choose(bool wanted) { change(wanted); }

QCoro::Task<void> KitchenSendSettingsRow::change(bool wanted)
{
  // Choosing the mode already in force asks no manager and sends nothing.
  if (!till_ || busy_ || wanted == manual()) co_return;
  QPointer<KitchenSendSettingsRow> self(this);
  QPointer<SettingsPagePorts> till = till_;
  QPointer<KitchenSend> kitchen = &till_->kitchenSend();
  // Has to be read before setLocal moves the mode, as this is what a failed change goes back to.
  const bool before = kitchen->storedManual();
  const bool arabic = isArabicUi();
  busy_ = true;
  error_.clear();
  // The selector moves before the back end answers.
  kitchen->setLocal(wanted);
  emit changed();
  const KitchenApproverCheck check = &SettingsManagerGate::approverMissingPermission;
  std::optional<QString> error;
  bool restore = false;
  try {
    auto ask = [&](bool fresh) {
      ManagerGateAsk a = kitchenModeAsk(fresh);
      // Everything is captured by value, since the page may close while the manager's dialog is
      // open. The coroutine reads its captures from this closure, which must therefore last until
      // the task ends.
      a.then = [kitchen, wanted, arabic, check](ManagerApprovalResult approval) -> QCoro::Task<std::optional<QString>> {
        if (!kitchen) co_return std::optional<QString>(kitchenRowText("settings.kitchenSend.failed"));
        const std::optional<QString> approver = approval.approverId;
        const std::optional<QString> pin = approval.pin;
        const KitchenModeResult saved = co_await kitchen->setManual(wanted, arabic, approver, pin, check);
        // A PIN was already given here, so a further demand for approval becomes a refusal text
        // instead of another question.
        if (saved.needsApproval)
          co_return std::optional<QString>(translateArabicOrEnglish(arabic, QStringLiteral("settings.kitchenSend.approvalRefused")));
        co_return saved.error;
      };
      return till->requireManager(std::move(a));
    };
    // An unlocked manager lets the change go without approver or PIN; ask(true) follows only if
    // the back end still wants approval.
    if (till->managerUnlockedFor(kPermission)) {
      const std::optional<QString> none;
      const KitchenModeResult sent = co_await kitchen->setManual(wanted, arabic, none, none, check);
      if (sent.needsApproval) {
        // The back end wants the manager again, whatever the gate held.
        restore = !self || !till || !(co_await ask(true));
      } else if (sent.error) {
        error = sent.error;
        restore = true;
      }
    } else {
      // The change goes only with the manager's PIN, inside the dialog.
      restore = !(co_await ask(false));
    }
  } catch (...) {
    reportCaught(u"switching the kitchen send mode");
    error = kitchenRowText("settings.kitchenSend.failed");
    restore = true;
  }
  // Comes before the check of self: the local mode belongs to the till, and must be put back even
  // when the page has closed.
  if (restore && kitchen) kitchen->setLocal(before);
  if (!self) co_return;
  busy_ = false;
  // A manager's dialog that ends without approval leaves error empty, so the selector moves back
  // with no message.
  error_ = error.value_or(QString());
  emit changed();
}

void KitchenSendSettingsRow::setAutoPrint(bool on)
{
  if (!till_) return;
  autoPrint_ = on;
  // Saved at once and without the manager gate, unlike the mode.
  till_->saveAutoWithoutKds(on);
  emit changed();
}

}  // namespace vel
