#pragma once
// The terminal attention panel atop the card pay page (QML:
// TerminalAttention, drawn by TerminalAttentionPanel): every card charge of
// the signed-in store that needs the cashier before the next card sale can
// be trusted, each with the one action that settles it. In order: the
// compact demo strip, charges with no answer ("Check"), approvals that paid
// no order ("Void", after a confirmation), voids or refunds the terminal has
// not completed ("Retry"), and the approval held for the cart (no button).
// Rebuilt whenever the card payments change, so a settled row disappears.
// Nothing shows while no terminal is configured.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include "core/state/list_model.h"
#include "features/card_terminal/card_payment_controller.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// What the panel asks of the till.
class TerminalAttentionPorts {
 public:
  virtual ~TerminalAttentionPorts() = default;
  virtual bool arabic() = 0;
  // The app's current currency code.
  virtual QString currencyCode() = 0;
  // A danger-toned yes/no question; true only when confirmed.
  virtual QCoro::Task<bool> confirmVoid(QString title, QString message, QString confirmLabel) = 0;
  // kind: "success", "warning" or "error"; an action label with its action
  // when `action` is set.
  virtual void notice(QString kind, QString text, QString detail, std::optional<QString> actionLabel = std::nullopt,
                      std::function<void()> action = {}) = 0;
};

struct AttentionRow {
  enum class Kind { unresolved, orphan, reversal, held };
  Kind kind = Kind::held;
  QString ref;
  QString tone;  // "warning", "danger" or "success"
  QString icon;
  QString text;
  QString actionLabel;  // empty: no button
  bool operator==(const AttentionRow&) const = default;
};

class TerminalAttentionPanel : public QObject {
  Q_OBJECT
  // A terminal is configured: the strip and the rows show.
  Q_PROPERTY(bool active READ active NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)

 public:
  // Both outlive the panel.
  TerminalAttentionPanel(CardPaymentController& cards, TerminalAttentionPorts& ports, QObject* parent = nullptr);
  ~TerminalAttentionPanel() override;

  bool active() const { return active_; }
  RowListModel* rows() { return &rows_; }
  const std::vector<AttentionRow>& shownRows() const { return rows_.rows(); }

  // The page showing the panel appeared or went (a view counts itself in
  // and out); notices after a wait show only while one is shown.
  Q_INVOKABLE void viewShown();
  Q_INVOKABLE void viewGone();
  bool shown() const { return views_ > 0; }

  // The action of the row at `index`.
  Q_INVOKABLE void act(int index);
  QCoro::Task<void> actNow(int index);
  // The rows again (the controller's change and the UI language call it).
  Q_INVOKABLE void refresh();

  // The attempt's amount in its currency, else the app's.
  QString amountOf(const CardAttempt& attempt);

 signals:
  void changed();

 private:
  CardAttemptPtr find(AttentionRow::Kind kind, const QString& ref);
  // Runs the action; a failure becomes a notice with "Try again".
  QCoro::Task<void> run(std::function<QCoro::Task<void>()> action);
  QCoro::Task<void> voidOrphan(CardAttemptPtr attempt);

  CardPaymentController& cards_;
  TerminalAttentionPorts& ports_;
  bool active_ = false;
  int views_ = 0;
  ListModel<AttentionRow> rows_;
  QMetaObject::Connection follows_;
};

}  // namespace vel
