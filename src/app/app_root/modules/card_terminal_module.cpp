/*
 * Connects the card terminal's panels to the running till. Each panel works through a small ports
 * object, which it asks for things such as a manager's approval, a dialog, a notice or the text of
 * an amount. The module's constructor builds the pairs, registers the panels for QML and ties them
 * to changes of settings, page and language. The dialog presenter may be missing, and a question
 * that cannot be asked then counts as not confirmed.
 */
#include "app_root/modules/card_terminal_module.h"

#include <QCoroTask>

#include "app_root/modules/settings_module.h"
#include "core/currency/app_currency.h"
#include "core/currency/currency_cubit.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/widgets/notices/app_notice.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace vel {

namespace {

class TillCardTerminalPanelPorts final : public CardTerminalPanelPorts {
 public:
  explicit TillCardTerminalPanelPorts(SettingsManagerGate& gate) : gate_(gate) {}
  // The gate is not locked again here, unlike in managerApproval() below, so whether an earlier
  // approval still counts is left to the gate.
  QCoro::Task<bool> managerGate(QString titleAr, QString titleEn, QString detailAr, QString detailEn) override
  {
    ManagerGateAsk ask;
    ask.titleAr = std::move(titleAr);
    ask.titleEn = std::move(titleEn);
    ask.detailAr = std::move(detailAr);
    ask.detailEn = std::move(detailEn);
    co_return co_await gate_.require(std::move(ask));
  }
  void notice(QString text) override { AppNotice::showGlobal(text, NoticeKind::error); }

 private:
  SettingsManagerGate& gate_;
};

class TillTerminalAttentionPorts final : public TerminalAttentionPorts {
 public:
  TillTerminalAttentionPorts(AppProviders& providers, std::shared_ptr<VoDialogPresenter> dialogs)
      : providers_(providers), dialogs_(std::move(dialogs))
  {
  }
  bool arabic() override { return isArabicUi(); }
  QString currencyCode() override { return providers_.currencyCubit()->code(); }
  QCoro::Task<bool> confirmVoid(QString title, QString message, QString confirmLabel) override
  {
    ConfirmRequest r;
    r.title = std::move(title);
    r.message = std::move(message);
    r.confirmLabel = std::move(confirmLabel);
    r.icon = QStringLiteral("warning");
    r.tone = VoTone::danger;
    // The copy lives in the coroutine's frame and keeps the presenter alive while the dialog is
    // open, even if these ports go meanwhile.
    const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
    // Without a presenter nobody can be asked, so the void stays unconfirmed.
    if (!dialogs) co_return false;
    co_return co_await dialogs->confirm(std::move(r));
  }
  void notice(QString kind, QString text, QString detail, std::optional<QString> actionLabel,
              std::function<void()> action) override
  {
    AppNoticeHostState* host = AppNoticeHostState::globalHost();
    // Without a global host the notice is dropped, and its action with it; the caller is not told.
    if (!host) return;
    NoticeOptions options;
    // A kind name that is not recognised is shown as plain information rather than refused.
    options.kind = noticeKindFromName(kind).value_or(NoticeKind::info);
    options.detail = std::move(detail);
    options.actionLabel = std::move(actionLabel);
    options.onAction = std::move(action);
    AppNotice::show(host->hostItem(), text, std::move(options));
  }

 private:
  AppProviders& providers_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
};

class TillCardChargeSheetPorts final : public CardChargeSheetPorts {
 public:
  bool arabic() override { return isArabicUi(); }
  // The currency comes with the call, while the reconciliation sheet below formats in the till's
  // current one. The amount becomes a double for this text only.
  QString amountText(const Decimal& amount, const QString& currency) override
  {
    return formatAmountByCode(amount.toDouble(), currency);
  }
};

class TillCardReconciliationSheetPorts final : public CardReconciliationSheetPorts {
 public:
  TillCardReconciliationSheetPorts(AppProviders& providers, std::shared_ptr<VoDialogPresenter> dialogs,
                                   SettingsManagerGate& gate)
      : providers_(providers), dialogs_(std::move(dialogs)), gate_(gate)
  {
  }
  bool arabic() override { return isArabicUi(); }
  QString amountText(const Decimal& amount) override
  {
    return formatAmountByCode(amount.toDouble(), providers_.currencyCubit()->code());
  }
  QCoro::Task<std::optional<QString>> askReason(QString title, QString message, QString confirmLabel) override
  {
    ReasonRequest r;
    r.title = std::move(title);
    r.message = std::move(message);
    r.confirmLabel = std::move(confirmLabel);
    r.icon = QStringLiteral("warning");
    r.tone = VoTone::warning;
    // The cashier writes why; no preset reason fits a card mismatch.
    r.noteRequired = true;
    r.presetReasons = false;
    const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
    if (!dialogs) co_return std::nullopt;
    const std::optional<VoReasonResult> answer = co_await dialogs->askReason(std::move(r));
    // A missing answer and a missing presenter both give nullopt. A given answer passes on only
    // its note, since presets are switched off above.
    if (!answer) co_return std::nullopt;
    co_return answer->note;
  }
  QCoro::Task<std::optional<QString>> managerApproval(QString title, QString detail) override
  {
    // Asked afresh every time, and the approval opens nothing else.
    gate_.relock();
    ManagerGateAsk ask;
    // The caller gives one text, so it fills both language slots and reads the same whichever the
    // gate shows.
    ask.titleAr = title;
    ask.titleEn = title;
    ask.detailAr = detail;
    ask.detailEn = detail;
    const bool approved = co_await gate_.require(std::move(ask));
    // Read before the relock below, while the approval it belongs to still stands; keep this
    // order.
    const std::optional<QString> approver = gate_.lastApproverId();
    // Placed before the check so that the gate is locked again after a refusal too.
    gate_.relock();
    if (!approved) co_return std::nullopt;
    // An approval without a known approver gives an empty string, not nullopt. So a refusal gives
    // nullopt, an approval with no id gives "", and one by id "7" gives "7"; callers must test for
    // a value, not for an empty text.
    co_return approver.value_or(QString());
  }

 private:
  AppProviders& providers_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
  SettingsManagerGate& gate_;
};

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. Each
// ports object, and reconStore_, must therefore be declared before the panel that dereferences it.
CardTerminalModule::CardTerminalModule(TillCore& core, SettingsModule& settings)
    : TillModule(core), tillCore_(core),
      panelPorts_(std::make_unique<TillCardTerminalPanelPorts>(settings.managerGate())),
      panel_(std::make_unique<CardTerminalPanel>(core.terminalSettings(), *panelPorts_)),
      attentionPorts_(std::make_unique<TillTerminalAttentionPorts>(core.providers(), core.dialogs())),
      attention_(std::make_unique<TerminalAttentionPanel>(core.cardPayments(), *attentionPorts_)),
      chargeSheetPorts_(std::make_unique<TillCardChargeSheetPorts>()),
      chargeSheet_(std::make_unique<CardChargeSheet>(core.cardPayments(), *chargeSheetPorts_)),
      reconStore_(std::make_unique<CardReconciliationStore>(core.prefs(), core.cardPayments().ledger(), core.terminals())),
      reconSheetPorts_(std::make_unique<TillCardReconciliationSheetPorts>(core.providers(), core.dialogs(),
                                                                          settings.managerGate())),
      reconSheet_(std::make_unique<CardReconciliationSheet>(*reconStore_, *reconSheetPorts_))
{
  TerminalSettings* terminalSettings = &core.terminalSettings();
  // A change of the store's mode switches the card page between the
  // terminal and the typed slip.
  followsSettings_ = QObject::connect(terminalSettings, &TerminalSettings::changed, &core.cardPayments(),
                                      &CardPaymentController::changed);
  // A sign-in, a sign-out and a change of store all end on another page:
  // the next card payment goes through the new store's terminal.
  followsStore_ = QObject::connect(&core.router(), &AppRouter::locationChanged, terminalSettings,
                                   [terminalSettings, prefs = &core.prefs()] {
                                     // This runs at every change of location, not only at those
                                     // three. While the preference store is closed the settings
                                     // are not asked; the returned config is not needed here.
                                     if (prefs->isOpen()) (void)terminalSettings->config();
                                   });
  // QML is handed a bare pointer; the module's unique_ptr keeps the ownership, here and for the
  // other panels.
  core.qml().put<CardTerminalPanel>(panel_.get());
  attentionFollowsLanguage_ = QObject::connect(&I18n::instance(), &I18n::localeChanged, attention_.get(),
                                               &TerminalAttentionPanel::refresh);
  core.qml().put<TerminalAttentionPanel>(attention_.get());
  // Passes the language change on as the sheet's own signal, so that its texts are read again
  // through arabic(). The handle is not kept, because Qt ends the connection when the sheet is
  // destroyed.
  QObject::connect(&I18n::instance(), &I18n::localeChanged, chargeSheet_.get(), &CardChargeSheet::changed);
  core.qml().put<CardChargeSheet>(chargeSheet_.get());
  QObject::connect(&I18n::instance(), &I18n::localeChanged, reconSheet_.get(), &CardReconciliationSheet::refresh);
  core.qml().put<CardReconciliationSheet>(reconSheet_.get());
}

// The store and settings connections join objects reached through the core, not owned by this
// module, so destroying the panels would not end them. They are cut by hand here, before the
// members are destroyed.
CardTerminalModule::~CardTerminalModule()
{
  QObject::disconnect(followsStore_);
  QObject::disconnect(followsSettings_);
  QObject::disconnect(attentionFollowsLanguage_);
}

}  // namespace vel
