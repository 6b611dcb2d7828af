#pragma once
// The pay screen: the pane the main screen shows instead of the menu when
// the cashier presses pay. It decides which pay methods exist and in which
// order, keeps the chosen one in step with the main state and the cart
// draft, runs the cash, card and InstaPay pages' confirms and the order
// options, and hands every placement to the sale completion. Made once by
// the composition root (QML: PayScreen); the pages only bind to it.
//
// Every confirm writes the payment fields into the draft in one step just
// before the placement and puts the earlier fields back when the placement
// did not take the sale, so no draft is left marked paid by a refused try.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

#include "core/money/decimal.h"
#include "core/state/list_model.h"
#include "core/state/property_changes.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/domain/pay_customers.h"
#include "features/checkout/domain/pay_fields.h"
#include "features/checkout/domain/pay_sale_completion.h"
#include "features/sale/zatca_buyer.h"
#include "features/checkout/presentation/retail_receipt_flow.h"
#include "features/checkout/presentation/zatca_buyer_sheet_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PaymentCubit;

// What a placement from the pay screen ended in.
struct PayPlacement {
  enum class Kind { busy, placed, savedOffline, refused, other };
  Kind kind = Kind::other;
  QString message;
  std::optional<PaySaleReport> sale;
};

// The card terminal as the card page sees it; the root passes the one of
// the store's terminal mode (none while the mode is off).
struct PayTerminalAnswer {
  enum class Kind { approved, payCash, closed };
  Kind kind = Kind::closed;
  // Why the card was not charged, in the UI language (empty when approved).
  QString message;
};
class PayCardTerminal {
 public:
  virtual ~PayCardTerminal() = default;
  // A current terminal exists.
  virtual bool enabled() = 0;
  // An approved charge of this total is held for the cart.
  virtual bool heldFor(const Decimal& total) = 0;
  virtual QCoro::Task<PayTerminalAnswer> charge(Decimal total, QString currencyCode) = 0;
  // The held approval's "card_payment" block.
  virtual std::optional<nlohmann::ordered_json> heldTender() = 0;
};
class NoPayCardTerminal final : public PayCardTerminal {
 public:
  bool enabled() override { return false; }
  bool heldFor(const Decimal&) override { return false; }
  QCoro::Task<PayTerminalAnswer> charge(Decimal, QString) override;
  std::optional<nlohmann::ordered_json> heldTender() override { return std::nullopt; }
};

// What appending the cart's new lines to its server order came to.
struct PayRoundAppend {
  bool ok = true;
  // Why not, ready to show.
  QString message;
};

// What the pay screen reads and does in the till; the root implements it
// over the main state, the live cart, the store's settings and the notices.
class PayScreenPorts {
 public:
  virtual ~PayScreenPorts() = default;
  // The main state's payment fields and figures.
  virtual QString payMethod() = 0;
  virtual void setPayMethod(const QString& method) = 0;
  virtual QString paidText() = 0;
  // Writes the tendered field and recomputes the due and the change.
  virtual void setPaidText(const QString& text) = 0;
  virtual QString paymentNote() = 0;
  virtual void setPaymentNote(const QString& text) = 0;
  virtual void changeResult() = 0;
  virtual Decimal totalDue() = 0;
  virtual Decimal remainingDue() = 0;
  virtual Decimal change() = 0;
  virtual bool hasValidPaid() = 0;
  virtual bool placing() = 0;
  // The live cart and its draft.
  virtual PayDraftFields draftFields() = 0;
  virtual void writeDraftFields(const PayDraftFields& fields) = 0;
  virtual void flushKitchenNotes() = 0;
  virtual QString pagerText() = 0;
  virtual void setPagerText(const QString& text) = 0;
  virtual bool optionsChosen() = 0;
  virtual void setOptionsChosen(bool chosen) = 0;
  // The selected table's name, else the cart's table label.
  virtual QString tableName() = 0;
  virtual bool hasLines() = 0;
  // The server order the draft continues; blank for a new sale.
  virtual QString continuedOrderId() = 0;
  // Why the store takes no sale now (paused for sync only), or nothing.
  virtual std::optional<QString> saleBlocked() { return std::nullopt; }
  // The draft continues a server order and has lines not yet on it.
  virtual bool hasNewLines() { return false; }
  // Appends those lines to the order as a round; the cart then holds the
  // order the back end returned.
  virtual QCoro::Task<PayRoundAppend> appendNewRound();
  // Places the cart's draft as it stands now.
  virtual QCoro::Task<PayPlacement> place(bool splitPayment) = 0;
  // The store, the device and the language.
  virtual bool retailMode() = 0;
  virtual bool restaurantExtras() = 0;
  virtual bool kitchenSendShown() = 0;
  virtual bool branchRunsKds() = 0;
  virtual bool qrPayEnabled() = 0;
  virtual bool trainingMode() = 0;
  virtual bool cardDetailsRequired() = 0;
  virtual bool online() = 0;
  virtual bool englishUi() = 0;
  virtual bool arabicUi() = 0;
  virtual QString currencyCode() = 0;
  virtual QString text(const QString& key, const QStringList& args = {}) = 0;
  virtual void notice(PayNotice kind, const QString& text) = 0;
  virtual void noticeWithDetail(PayNotice kind, const QString& text, const QString& detail)
  {
    notice(kind, text + u'\n' + detail);
  }
  // PaymentOrigin's return, else the menu.
  virtual void returnToOrigin() = 0;
  virtual QCoro::Task<bool> confirmSplit() = 0;
  virtual void copyText(const QString& text) = 0;
  // The main pane shows the pay screen now.
  virtual bool payScreenShown() = 0;
  // The cart's company buyer of a tax invoice, offered in a Saudi phase-2
  // store only (none elsewhere).
  virtual bool buyerOffered() { return false; }
  virtual std::optional<ZatcaBuyer> cartBuyer() { return std::nullopt; }
  virtual void setCartBuyer(std::optional<ZatcaBuyer>) {}
};

struct PayMethodRow {
  int index = 0;
  QString label;
  QString shortcut;
  bool selected = false;
  bool offlineBlocked = false;
  bool operator==(const PayMethodRow&) const = default;
};

struct PayNoteRow {
  QString label;
  QString amount;  // with 2 decimals
  bool operator==(const PayNoteRow&) const = default;
};

struct PayScreenParts {
  std::shared_ptr<PayScreenPorts> till;
  PaymentCubit& pages;
  InstapayRepo& instapay;
  PaySaleCompletion& completion;
  SplitTenderOpener& split;
  std::shared_ptr<PayCardTerminal> terminal;
  // The customers of the points page and the retail screen, and what
  // follows a retail sale (the root's, so it outlives the screen).
  std::shared_ptr<PayCustomerPorts> customers;
  RetailReceiptFlow* retailReceipts = nullptr;
  // The till's slip entry, which keeps a typed slip for the placed order
  // (one of the screen's own, keeping nothing, when none is given).
  std::shared_ptr<ManualCardEntry> cardEntry;
};

class PayScreenModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(vel::RowListModel* methods READ methods CONSTANT)
  Q_PROPERTY(vel::RowListModel* notes READ notes CONSTANT)
  Q_PROPERTY(vel::InstapayRepo* instapay READ instapay CONSTANT)
  // The header's company tax invoice button and its sheet.
  Q_PROPERTY(vel::ZatcaBuyerSheetModel* buyer READ buyer CONSTANT)
  Q_PROPERTY(int page READ page NOTIFY pageChanged)
  Q_PROPERTY(QString targetText READ targetText NOTIFY targetTextChanged)
  Q_PROPERTY(QString dueText READ dueText NOTIFY dueTextChanged)
  Q_PROPERTY(bool placing READ placing NOTIFY placingChanged)
  Q_PROPERTY(bool retailMode READ retailMode NOTIFY retailModeChanged)
  Q_PROPERTY(QString paidText READ paidText NOTIFY paidTextChanged)
  Q_PROPERTY(bool paidInvalid READ paidInvalid NOTIFY paidInvalidChanged)
  Q_PROPERTY(bool insufficient READ insufficient NOTIFY insufficientChanged)
  Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingTextChanged)
  Q_PROPERTY(QString changeText READ changeText NOTIFY changeTextChanged)
  Q_PROPERTY(QString paidHint READ paidHint NOTIFY paidHintChanged)
  Q_PROPERTY(bool canConfirmCash READ canConfirmCash NOTIFY canConfirmCashChanged)
  Q_PROPERTY(QString last4 READ last4 NOTIFY last4Changed)
  Q_PROPERTY(QString rrn READ rrn NOTIFY rrnChanged)
  Q_PROPERTY(QString terminalId READ terminalId NOTIFY terminalIdChanged)
  Q_PROPERTY(QString authCode READ authCode NOTIFY authCodeChanged)
  Q_PROPERTY(QString cardError READ cardError NOTIFY cardErrorChanged)
  Q_PROPERTY(bool cardManual READ cardManual NOTIFY cardManualChanged)
  Q_PROPERTY(QString cardConfirmLabel READ cardConfirmLabel NOTIFY cardConfirmLabelChanged)
  Q_PROPERTY(bool canConfirmCard READ canConfirmCard NOTIFY canConfirmCardChanged)
  Q_PROPERTY(QString paymentNote READ paymentNote NOTIFY paymentNoteChanged)
  Q_PROPERTY(QString instapayAmountText READ instapayAmountText NOTIFY instapayAmountTextChanged)
  Q_PROPERTY(bool canConfirmInstapay READ canConfirmInstapay NOTIFY canConfirmInstapayChanged)
  Q_PROPERTY(bool optionsOpen READ optionsOpen NOTIFY optionsOpenChanged)
  Q_PROPERTY(QString pagerText READ pagerText NOTIFY pagerTextChanged)
  Q_PROPERTY(bool payNow READ payNow NOTIFY payNowChanged)
  Q_PROPERTY(int kitchenChoice READ kitchenChoice NOTIFY kitchenChoiceChanged)
  Q_PROPERTY(bool kitchenStatusShown READ kitchenStatusShown NOTIFY kitchenStatusShownChanged)
  Q_PROPERTY(bool deliveryOrder READ deliveryOrder NOTIFY deliveryOrderChanged)
  Q_PROPERTY(bool splitBusy READ splitBusy NOTIFY splitBusyChanged)
  Q_PROPERTY(bool zeroDue READ zeroDue NOTIFY zeroDueChanged)
  // The QR page's show-code button.
  Q_PROPERTY(QString qrShowCodeLabel READ qrShowCodeLabel NOTIFY qrShowCodeLabelChanged)
  Q_PROPERTY(bool canConfirmQr READ canConfirmQr NOTIFY canConfirmQrChanged)
  Q_PROPERTY(vel::RetailReceiptFlow* retailReceipts READ retailReceipts CONSTANT)

 public:
  explicit PayScreenModel(PayScreenParts parts, QObject* parent = nullptr);
  ~PayScreenModel() override;

  RowListModel* methods() { return &methods_; }
  RowListModel* notes() { return &notes_; }
  InstapayRepo* instapay() { return &instapay_; }
  ZatcaBuyerSheetModel* buyer() { return buyer_; }

  // The pay screen opens: the default method, the InstaPay refresh.
  Q_INVOKABLE void open();
  // The page indices in button order.
  QList<int> methodOrder();
  Q_INVOKABLE void selectMethod(int page);
  // A key-down on the shown screen; true when used. Escape goes back also
  // from a text field; digits and Enter only outside one.
  Q_INVOKABLE bool handleKey(int key, bool textFocused, bool topmost = true);
  Q_INVOKABLE void back();

  // Cash.
  Q_INVOKABLE void typePaid(const QString& text);
  Q_INVOKABLE void numpad(const QString& key);
  Q_INVOKABLE void chooseNote(const QString& amount);
  Q_INVOKABLE void payExactCash();
  Q_INVOKABLE void submitCash();
  // An amount as the cash pages type it: at the store currency's decimals
  // (11.106 in dinars, 1000 in yen), never cut to two.
  QString typedAmount(const Decimal& amount);
  // Card.
  Q_INVOKABLE void setCardField(const QString& field, const QString& text);
  Q_INVOKABLE void confirmCard();
  // InstaPay.
  Q_INVOKABLE QString instapayText(const QString& key) const;
  Q_INVOKABLE QString typeReference(const QString& text);
  Q_INVOKABLE void copy(const QString& value);
  Q_INVOKABLE void confirmInstapay();
  // QR: the sale placed unpaid; its wait follows in the sale completion.
  Q_INVOKABLE void confirmQr();
  // The payment note of the card and InstaPay pages.
  Q_INVOKABLE void setPaymentNoteText(const QString& text);
  // The order options dialog.
  Q_INVOKABLE void openOptions();
  Q_INVOKABLE void setPager(const QString& text);
  Q_INVOKABLE void choosePayNow(bool now);
  Q_INVOKABLE void chooseKitchen(int choice);
  Q_INVOKABLE void saveOptions();
  Q_INVOKABLE void closeOptions();
  // The split button.
  Q_INVOKABLE void openSplit();

  // The points page and the retail screen (their own models) reach the till
  // and place through these.
  PayScreenPorts& till() { return *till_; }
  PayCustomerPorts* customers() { return customers_.get(); }
  RetailReceiptFlow* retailReceipts() { return retailReceipts_; }
  Q_INVOKABLE void confirmPoints();
  QCoro::Task<void> confirmPointsNow();
  // A retail charge with its fields written: the card tab runs the card
  // page's terminal or slip step first; a placed sale goes to the retail
  // receipt choice, never to the host's sale completion.
  QCoro::Task<PayPlacement> chargeRetail(PayDraftFields next, bool cardFlow);

  // The awaited forms of the confirms (tests, the benchmark).
  QCoro::Task<void> submitCashNow();
  QCoro::Task<void> confirmCardNow();
  QCoro::Task<void> confirmInstapayNow();
  QCoro::Task<void> confirmQrNow();
  QCoro::Task<void> openSplitNow();

  // The target line of the due header.
  QString orderTarget();
  // The method bar's label of a page.
  QString methodLabel(int page);

  // Re-reads everything the screen shows (the root calls it on every
  // change of the main state, the cart, the currency and the network).
  Q_INVOKABLE void refresh();

  int page();
  QString targetText();
  QString dueText();
  bool placing();
  bool retailMode();
  QString paidText();
  bool paidInvalid();
  bool insufficient();
  QString remainingText();
  QString changeText();
  QString paidHint();
  bool canConfirmCash();
  QString last4();
  QString rrn();
  QString terminalId();
  QString authCode();
  QString cardError();
  bool cardManual();
  QString cardConfirmLabel();
  bool canConfirmCard();
  QString paymentNote();
  QString instapayAmountText();
  bool canConfirmInstapay();
  bool optionsOpen();
  QString pagerText();
  bool payNow();
  int kitchenChoice();
  bool kitchenStatusShown();
  bool deliveryOrder();
  bool splitBusy();
  bool zeroDue();
  QString qrShowCodeLabel();
  bool canConfirmQr();

 signals:
  void pageChanged();
  void targetTextChanged();
  void dueTextChanged();
  void placingChanged();
  void retailModeChanged();
  void paidTextChanged();
  void paidInvalidChanged();
  void insufficientChanged();
  void remainingTextChanged();
  void changeTextChanged();
  void paidHintChanged();
  void canConfirmCashChanged();
  void last4Changed();
  void rrnChanged();
  void terminalIdChanged();
  void authCodeChanged();
  void cardErrorChanged();
  void cardManualChanged();
  void cardConfirmLabelChanged();
  void canConfirmCardChanged();
  void paymentNoteChanged();
  void instapayAmountTextChanged();
  void canConfirmInstapayChanged();
  void optionsOpenChanged();
  void pagerTextChanged();
  void payNowChanged();
  void kitchenChoiceChanged();
  void kitchenStatusShownChanged();
  void deliveryOrderChanged();
  void splitBusyChanged();
  void zeroDueChanged();
  void qrShowCodeLabelChanged();
  void canConfirmQrChanged();

 private:
  struct Confirm;
  // The pre-placement steps on a copy of the draft fields.
  PayDraftFields preparedFields(const QString& method);
  static QCoro::Task<void> placeWith(QPointer<PayScreenModel> self, PayDraftFields before, PayDraftFields next,
                                     bool splitPayment);
  static QCoro::Task<void> runCash(QPointer<PayScreenModel> self);
  static QCoro::Task<void> runCard(QPointer<PayScreenModel> self);
  static QCoro::Task<void> runInstapay(QPointer<PayScreenModel> self);
  static QCoro::Task<void> runQr(QPointer<PayScreenModel> self);
  static QCoro::Task<void> runSplit(QPointer<PayScreenModel> self);
  static QCoro::Task<void> runPoints(QPointer<PayScreenModel> self);
  static QCoro::Task<PayPlacement> runRetail(QPointer<PayScreenModel> self, PayDraftFields next, bool cardFlow);
  // The card page's terminal charge or manual slip into `next`; false when
  // the sale is not to be placed (the draft is then as before).
  static QCoro::Task<bool> cardStep(QPointer<PayScreenModel> self, PayDraftFields before, PayDraftFields* next);
  void applyMethod(int page);
  int shownPage();
  QString money(const Decimal& amount);

  std::shared_ptr<PayScreenPorts> till_;
  PaymentCubit& pages_;
  InstapayRepo& instapay_;
  ZatcaBuyerSheetModel* buyer_ = nullptr;
  PaySaleCompletion& completion_;
  SplitTenderOpener& split_;
  std::shared_ptr<PayCardTerminal> terminal_;
  std::shared_ptr<PayCustomerPorts> customers_;
  RetailReceiptFlow* retailReceipts_ = nullptr;
  std::shared_ptr<ManualCardEntry> cardEntry_;
  ListModel<PayMethodRow> methods_;
  ListModel<PayNoteRow> notes_;
  QString cardError_;
  bool optionsOpen_ = false;
  bool splitBusy_ = false;
  // A confirm runs from its first step to the placement's end.
  bool confirming_ = false;
  bool opened_ = false;
  // Made at the first refresh: reading the properties reaches the main
  // state and the live cart, which are made when first read.
  std::unique_ptr<PropertyChanges> props_;
};

}  // namespace vel
