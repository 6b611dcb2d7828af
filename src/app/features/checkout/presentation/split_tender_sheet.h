#pragma once
// The split tender sheet: one SplitTenderSheetModel per shown sheet over a
// CheckoutCubit the checkout factory makes for it, and the root's one
// opener (SplitTenderOpener) that QML shows over the whole window
// (SplitTender.current).
//
// The sheet closes itself after a settle (settled); the cashier may dismiss
// it at any other time but mid-submit. A dismissal after a settle without a
// clear answer waits for the order read back: an order that reads paid is a
// settled sheet, completed as one.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/checkout/domain/split_tender.h"
#include "features/checkout/presentation/checkout_cubit.h"
#include "features/checkout/presentation/tender_list_model.h"

namespace vel {

class CheckoutFactory;
class PaymentCompletion;

// What the sheet asks of the till.
class SplitTenderPorts {
 public:
  // The approver's id and PIN; answers none to accept, else the text the
  // approval dialog shows.
  using ReversalVerifier = std::function<QCoro::Task<std::optional<QString>>(QString approverId, QString pin)>;

  virtual ~SplitTenderPorts() = default;
  virtual QString currencyCode() = 0;
  virtual bool isArabic() = 0;
  // The screen the sheet was opened from is still there.
  virtual bool contextMounted() = 0;
  // The store has active InstaPay details.
  virtual bool instapayActive() = 0;
  // The live cart's breakdown above the grand total (subtotal, service,
  // taxes, discount), values formatted in the currency.
  virtual std::vector<TotalsRow> cartBreakdown() = 0;
  // The manager approval for the permission; true once approved.
  virtual QCoro::Task<bool> approve(QString permission, QString title, QString message, ReversalVerifier verify) = 0;
};

class SplitTenderSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the till's split tender opener")
  Q_PROPERTY(vel::CheckoutCubit* checkout READ checkout CONSTANT)
  Q_PROPERTY(QAbstractListModel* tenders READ tenderRows CONSTANT)
  Q_PROPERTY(QAbstractListModel* methods READ methodRows CONSTANT)
  Q_PROPERTY(QAbstractListModel* banknotes READ banknoteRowsModel CONSTANT)
  Q_PROPERTY(QAbstractListModel* totals READ totalsRows CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
  Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
  Q_PROPERTY(bool showQuickCash READ showQuickCash NOTIFY changed)
  Q_PROPERTY(bool canDismiss READ canDismiss NOTIFY changed)
  Q_PROPERTY(bool closed READ isClosed NOTIFY changed)

 public:
  SplitTenderSheetModel(SplitTenderRequest request, SplitTenderPorts& ports, CheckoutFactory& factory,
                        QObject* parent = nullptr);
  ~SplitTenderSheetModel() override;

  // Banknotes stand 3 to a row from 360 wide, else 2.
  Q_INVOKABLE static int keypadColumns(qreal width) { return width >= 360 ? 3 : 2; }

  CheckoutCubit* checkout() const { return cubit_; }
  QAbstractListModel* tenderRows() const { return tenders_.get(); }
  QAbstractListModel* methodRows() const { return methods_.get(); }
  QAbstractListModel* banknoteRowsModel() const { return banknotes_.get(); }
  QAbstractListModel* totalsRows() const { return totals_.get(); }
  const TenderListModel& tenderList() const { return *tenders_; }
  const TotalsRowListModel& totalsList() const { return *totals_; }
  const TenderMethodListModel& methodList() const { return *methods_; }
  QString title() const;
  QString confirmLabel() const;
  bool canConfirm() const;
  bool submitting() const;
  bool showQuickCash() const;
  bool canDismiss() const;
  // The sheet is gone from the screen; its result may still wait for the
  // order read back (isFinished()).
  bool isClosed() const { return closed_; }
  bool isFinished() const { return finished_; }
  const SplitTenderResult& result() const { return result_; }

  // A method chip: a tender of that method for what remains.
  Q_INVOKABLE void addMethod(const QString& method);
  Q_INVOKABLE void addBanknote(const QString& amount);
  Q_INVOKABLE void exactAmount();
  Q_INVOKABLE void confirm();
  // A chip's remove button; a charged card asks a manager's approval.
  Q_INVOKABLE void removeTender(const QString& tenderId);
  // The cashier closes the sheet; false while a submit runs.
  Q_INVOKABLE bool dismiss();

  QCoro::Task<void> removeTenderFlow(QString tenderId);

 signals:
  void changed();
  // An error notice inside the sheet.
  void notice(const QString& text);
  // The sheet is done; result() holds its outcome.
  void finished();

 private:
  class CloseListener;
  void refresh();
  void onState();
  void finishWith(bool settled);
  void hide();
  void resolvedAfterClose(CheckoutClosedUnknown closed);
  QString offOrderMessage() const;

  SplitTenderRequest request_;
  SplitTenderPorts& ports_;
  QPointer<CheckoutCubit> cubit_;
  std::unique_ptr<TenderListModel> tenders_;
  std::unique_ptr<TenderMethodListModel> methods_;
  std::unique_ptr<BanknoteListModel> banknotes_;
  std::unique_ptr<TotalsRowListModel> totals_;
  SplitTenderResult result_;
  bool closed_ = false;
  // Settled, with a tender the order does not count still shown.
  bool awaitingRemoval_ = false;
  bool finished_ = false;
};

// The root's one split tender sheet opener; QML shows `current`.
class SplitTenderSheet : public QObject, public SplitTenderOpener {
  Q_OBJECT
  // SplitTenderSheet is the sheet's QML file.
  QML_NAMED_ELEMENT(SplitTenderOpenerHost)
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(vel::SplitTenderSheetModel* current READ current NOTIFY currentChanged)

 public:
  SplitTenderSheet(std::shared_ptr<SplitTenderPorts> ports, CheckoutFactory& factory,
                   std::shared_ptr<PaymentCompletion> completion, QObject* parent = nullptr);
  ~SplitTenderSheet() override;

  QCoro::Task<SplitTenderResult> show(SplitTenderRequest request) override;
  SplitTenderSheetModel* current() const { return current_; }

 signals:
  void currentChanged();

 private:
  std::shared_ptr<SplitTenderPorts> ports_;
  CheckoutFactory& factory_;
  std::shared_ptr<PaymentCompletion> completion_;
  QPointer<SplitTenderSheetModel> current_;
};

}  // namespace vel
