#pragma once
// The paid success view: one holder per shown view, and the root's one host
// that opens it (PaidSuccessShower) and that QML shows over the whole window
// (PaidSuccess.current).
//
// Without change to hand back the view returns by itself after 3 s on
// vel::Clock; any action holds it open. Done (the new-order button, Enter,
// numeric-pad Enter, Escape, the auto-return) runs once, closes the table
// when the cashier wants it, and closes the view; a tap outside closes it
// without closing the table.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/money/decimal.h"
#include "features/checkout/domain/paid_success.h"

namespace vel {

class CacheHelper;
class ClockTimer;

class PaidSuccessView : public QObject {
  Q_OBJECT
  // PaidSuccessView is the view's QML file.
  QML_NAMED_ELEMENT(PaidSuccessState)
  QML_UNCREATABLE("opened by the till's paid success host")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString summary READ summary NOTIFY changed)
  Q_PROPERTY(bool hasChange READ hasChange CONSTANT)
  Q_PROPERTY(QString changeText READ changeText CONSTANT)
  Q_PROPERTY(bool printing READ printing NOTIFY changed)
  Q_PROPERTY(bool isDineInTable READ isDineInTable CONSTANT)
  Q_PROPERTY(bool closeTableOnDone READ closeTableOnDone NOTIFY changed)
  Q_PROPERTY(bool hasKitchenTicket READ hasKitchenTicket CONSTANT)
  Q_PROPERTY(bool hasWhatsapp READ hasWhatsapp CONSTANT)
  Q_PROPERTY(bool hasPreview READ hasPreview CONSTANT)
  Q_PROPERTY(bool autoReturnRunning READ autoReturnRunning NOTIFY changed)
  Q_PROPERTY(bool done READ isDone NOTIFY changed)
  // The view is gone (done or dismissed).
  Q_PROPERTY(bool gone READ isClosed NOTIFY changed)

 public:
  static constexpr qint64 kAutoReturnMs = 3000;
  static constexpr const char* kCloseTablePref = "auto_close_table_on_payment";

  // The table's close choice is kept in `prefs`, which outlives the view.
  PaidSuccessView(CacheHelper& prefs, PaidSuccessRequest request, QObject* parent = nullptr);
  ~PaidSuccessView() override;

  // Change above 0.004 is change to hand back.
  static bool changeToHandBack(const std::optional<Decimal>& change);
  // "#<number>", the method and the amount joined by " · "; "—" or a blank
  // number leaves the number out.
  static QString summaryLine(const QString& orderNumber, const QString& methodLabel, const QString& amountText);
  // The amount at the currency's decimals with its label.
  static QString money(const Decimal& amount, const QString& currencyCode);

  QString title() const;
  QString summary() const;
  bool hasChange() const { return changeToHandBack(request_.change); }
  QString changeText() const;
  bool printing() const { return request_.printed || (request_.liveIds && request_.liveIds->printing()); }
  bool isDineInTable() const { return request_.isDineInTable; }
  bool closeTableOnDone() const { return closeTableOnDone_; }
  bool hasKitchenTicket() const { return bool(request_.printKitchen); }
  bool hasWhatsapp() const { return bool(request_.whatsapp); }
  bool hasPreview() const { return bool(request_.preview); }
  bool autoReturnRunning() const;
  bool isDone() const { return done_; }
  bool isClosed() const { return closed_; }

  // Done: once, the table closed when asked for, then the view closes.
  Q_INVOKABLE void newOrder();
  // A tap outside the card: the view closes, nothing else runs.
  Q_INVOKABLE void dismiss();
  // Every action holds the view open first.
  Q_INVOKABLE void holdOpen();
  Q_INVOKABLE void reprint();
  Q_INVOKABLE void preview();
  Q_INVOKABLE void whatsapp();
  Q_INVOKABLE void printKitchen();
  Q_INVOKABLE void openReprintMenu() { holdOpen(); }
  // The row inverts the choice, the box sets it; stored at once.
  Q_INVOKABLE void toggleCloseTable() { setCloseTable(!closeTableOnDone_); }
  Q_INVOKABLE void setCloseTable(bool on);

 signals:
  void changed();
  // The view is gone (done or dismissed).
  void closed();

 private:
  void finish();
  QString orderNumber() const;

  CacheHelper& prefs_;
  PaidSuccessRequest request_;
  std::unique_ptr<ClockTimer> autoReturn_;
  bool closeTableOnDone_ = false;
  bool done_ = false;
  bool closed_ = false;
};

// The root's one paid success view: show() opens a view over the whole
// window and completes when it is gone. A second payment's view replaces a
// view still shown (which counts as dismissed).
class PaidSuccessHost : public QObject, public PaidSuccessShower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(vel::PaidSuccessView* current READ current NOTIFY currentChanged)

 public:
  // Its views keep their choices in `prefs`, which outlives the host.
  explicit PaidSuccessHost(CacheHelper& prefs, QObject* parent = nullptr);
  ~PaidSuccessHost() override;

  QCoro::Task<void> show(PaidSuccessRequest request) override;
  PaidSuccessView* current() const { return current_; }

 signals:
  void currentChanged();
  // A view opened for a sale paid in `currencyCode`, of `total`.
  void opened(const QString& currencyCode, const vel::Decimal& total);

 private:
  CacheHelper& prefs_;
  QPointer<PaidSuccessView> current_;
};

}  // namespace vel
