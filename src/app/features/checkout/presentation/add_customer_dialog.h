#pragma once
// The add-customer dialog over the lookup of the screen that opened it:
// the form is checked only when Save is pressed; a created customer is
// attached to the cart and the dialog closes; a duplicate (the back end
// knows the phone) closes it and looks that phone up, so the customer is
// listed underneath; any other failure keeps the dialog open with what was
// typed.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include "features/checkout/domain/customer_points.h"
#include "features/checkout/domain/pay_customers.h"
#include "features/checkout/domain/pay_sale_completion.h"

namespace vel {

// Where the dialog's notices go (the dialog's own area while it is open).
class AddCustomerNotices {
 public:
  virtual ~AddCustomerNotices() = default;
  virtual void notice(PayNotice kind, const QString& text) = 0;
};

class AddCustomerDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool open READ isOpen NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QString countryCode READ countryCode NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
  Q_PROPERTY(QString phoneError READ phoneError NOTIFY changed)
  Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
  // The dialog's own notice line (an error while it stays open).
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)

 public:
  AddCustomerDialog(PayCustomerLookup& lookup, PayCustomerPorts& ports, AddCustomerNotices& notices,
                    QObject* parent = nullptr);

  bool isOpen() const { return open_; }
  bool saving() const { return lookup_ && lookup_->kind() == PayCustomerLookup::Kind::creating; }
  QString countryCode() const { return countryCode_; }
  QString nameError() const;
  QString phoneError() const;
  QString emailError() const;
  QString noticeText() const { return noticeText_; }

  // showAddCustomerDialog.
  Q_INVOKABLE void show();
  Q_INVOKABLE void cancel();
  // The phone field keeps what it takes.
  Q_INVOKABLE QString filterPhone(const QString& typed) const { return AddCustomerRules::filterPhone(typed); }
  Q_INVOKABLE void save(const QString& name, const QString& phone, const QString& email);

 signals:
  void changed();

 private:
  void onLookup();

  QPointer<PayCustomerLookup> lookup_;
  PayCustomerPorts& ports_;
  AddCustomerNotices& notices_;
  bool open_ = false;
  bool waiting_ = false;
  QString countryCode_;
  QString typedPhone_;
  QString noticeText_;
  AddCustomerErrors errors_;
};

}  // namespace vel
