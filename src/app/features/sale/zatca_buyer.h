#pragma once
// The buyer of a tax invoice (B2B e-invoice): sent with the order only when
// every field passes its check.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace vel {
struct LoginModel;
}

namespace vel {

struct ZatcaBuyer {
  QString name;
  QString vatNumber;       // 15 digits, first and last 3
  QString street;
  QString buildingNumber;  // 4 digits
  QString district;
  QString city;
  QString postalCode;      // 5 digits
  QString crn;             // commercial registration: empty or 10 digits

  // Error key and message of every rule that fails, in the order vat, name,
  // street, building, district, city, postal, crn.
  std::vector<std::pair<QString, QString>> errors(bool arabic) const;
  bool isComplete() const;
  // The buyer keys in order; "buyer_crn" only when not empty.
  nlohmann::ordered_json toJson() const;
  // What an offline receipt prints: the company, its VAT number, the address.
  QStringList receiptLines(bool arabic) const;

  // Arabic-Indic and Extended Arabic-Indic digits made Latin, white space
  // dropped; everything else stays.
  static QString digits(const QString& text);
  // A Saudi store that issues phase-2 e-invoices; false when the signed-in
  // user cannot be read.
  static bool storeIsPhase2(const LoginModel* session);
  // The pay screen's button: what it opens, or whose invoice it is.
  static QString buttonLabel(const std::optional<ZatcaBuyer>& buyer, bool arabic);
  bool operator==(const ZatcaBuyer&) const = default;
};

}  // namespace vel
