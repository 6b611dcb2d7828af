#pragma once
// The company tax invoice: the pay screen's buyer button and the sheet in
// which the cashier types the buyer's company data. The rules are
// ZatcaBuyer's; this holds what the sheet shows while it is open (the
// fields it starts from, the messages once a save was tried) and puts the
// buyer on the cart, or takes it off for a simplified invoice.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "features/sale/zatca_buyer.h"

namespace vel {

// The cart's buyer as the till holds it.
class ZatcaBuyerCart {
 public:
  virtual ~ZatcaBuyerCart() = default;
  // A Saudi store issuing phase-2 e-invoices: only there is the buyer offered.
  virtual bool buyerOffered() = 0;
  virtual std::optional<ZatcaBuyer> buyer() = 0;
  virtual void setBuyer(std::optional<ZatcaBuyer> buyer) = 0;
  virtual bool arabicUi() = 0;
};

class ZatcaBuyerSheetModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool offered READ offered NOTIFY buyerChanged)
  Q_PROPERTY(bool hasBuyer READ hasBuyer NOTIFY buyerChanged)
  Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY buyerChanged)
  Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
  Q_PROPERTY(bool arabic READ arabic NOTIFY openChanged)
  // Bumped whenever the messages change; QML reads errorOf(key).
  Q_PROPERTY(int errorsRevision READ errorsRevision NOTIFY errorsChanged)

 public:
  explicit ZatcaBuyerSheetModel(std::shared_ptr<ZatcaBuyerCart> cart, QObject* parent = nullptr);

  bool offered() const { return offered_; }
  bool hasBuyer() const { return cart_->buyer().has_value(); }
  QString buttonLabel() const { return ZatcaBuyer::buttonLabel(cart_->buyer(), cart_->arabicUi()); }
  bool isOpen() const { return open_; }
  bool arabic() const { return arabic_; }
  int errorsRevision() const { return revision_; }

  // The pay screen opened: whether the buyer is offered here.
  void refresh();
  // Opens the sheet, its fields from the cart's buyer, no messages.
  Q_INVOKABLE void show();
  // The text a field starts with, by its error key ("name", "vat", …).
  Q_INVOKABLE QString initial(const QString& key) const;
  Q_INVOKABLE QString errorOf(const QString& key) const { return errors_.value(key); }
  // A field changed: once a save was tried, the messages follow the fields.
  Q_INVOKABLE void edited(const QString& name, const QString& vat, const QString& crn, const QString& building,
                          const QString& street, const QString& district, const QString& city,
                          const QString& postal);
  // True when the buyer was put on the cart and the sheet closed.
  Q_INVOKABLE bool save(const QString& name, const QString& vat, const QString& crn, const QString& building,
                        const QString& street, const QString& district, const QString& city, const QString& postal);
  // A simplified invoice: the buyer leaves the cart.
  Q_INVOKABLE void clear();
  Q_INVOKABLE void close();

  // The fields as typed: texts trimmed, digit fields made Latin.
  static ZatcaBuyer read(const QString& name, const QString& vat, const QString& crn, const QString& building,
                         const QString& street, const QString& district, const QString& city, const QString& postal);

 signals:
  void buyerChanged();
  void openChanged();
  void errorsChanged();

 private:
  void showErrors(const ZatcaBuyer& buyer);

  std::shared_ptr<ZatcaBuyerCart> cart_;
  bool offered_ = false;
  bool open_ = false;
  bool arabic_ = false;
  bool saveTried_ = false;
  std::optional<ZatcaBuyer> start_;
  QHash<QString, QString> errors_;
  int revision_ = 0;
};

}  // namespace vel
