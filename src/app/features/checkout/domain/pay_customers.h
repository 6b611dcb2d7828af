#pragma once
// The customers the pay screens look up, create and attach, as checkout
// sees them. The lookup holder and the live cart belong to other
// subsystems: the composition root implements these over them.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "core/scanner/code_detection_source.h"

namespace vel {

class HttpHelper;

struct PayCustomerRow {
  QString key;
  QString id;
  QString name;
  QString detail;  // the phone, else the e-mail
  QString avatar;
  bool avatarIsDefault = false;
  QString initials, color, textColor;
  Decimal points;
  bool operator==(const PayCustomerRow&) const = default;
};

// One screen part's customer lookup; made for that part and gone with it.
// Searches typed into a field wait a short pause and only the newest
// answer shows.
class PayCustomerLookup : public QObject {
  Q_OBJECT
 public:
  enum class Kind { initial, found, failed, creating, created, createFailed, duplicate };
  using QObject::QObject;

  virtual Kind kind() const = 0;
  // The creation failure's message.
  virtual QString message() const = 0;
  virtual std::vector<PayCustomerRow> rows() const = 0;
  virtual std::optional<PayCustomerRow> selected() const = 0;

  // After the typing pause.
  virtual void searchByName(const QString& text) = 0;
  virtual void searchByPhone(const QString& text) = 0;
  // At once (the phone of a duplicate).
  virtual void lookUpPhoneNow(const QString& text) = 0;
  virtual void clear() = 0;
  virtual void select(int row) = 0;
  virtual void create(const QString& countryCode, const std::optional<QString>& email, const QString& name,
                      const QString& phone) = 0;
  // The selected customer becomes the live cart's customer.
  virtual void attachSelected() = 0;

 signals:
  // The kind, the rows or the selection changed.
  void changed();
};

class PayCustomerPorts {
 public:
  virtual ~PayCustomerPorts() = default;
  virtual PayCustomerLookup* newLookup(QObject* parent) = 0;
  virtual CodeDetectionSource* newDetectionSource(QObject* parent) = 0;
  // The signed-in user's country code, else "+966".
  virtual QString countryCode() = 0;
  // The store's "points_per_currency" as written.
  virtual std::optional<QString> pointsPerCurrency() = 0;
  // The live cart's "customer_id", trimmed.
  virtual QString cartCustomerId() = 0;
  // The points of the customer attached to the live cart; none without one.
  virtual std::optional<Decimal> cartCustomerPoints() = 0;
  // A customer from a QR code: by its record, or by id alone (the offers
  // are evaluated again for it).
  virtual void attachCustomerRecord(const nlohmann::ordered_json& record) = 0;
  virtual void attachCustomerId(const QString& id) = 0;
  // The till's helper, which a scanned customer QR code is verified through.
  virtual HttpHelper& http() = 0;
};

}  // namespace vel
