#pragma once
// One product of the large catalog in its compact row form: the form of the
// feed pages, the log lines and the snapshot ("feed form"), and what the
// in-memory catalog holds. A row becomes a back-end shaped product body (for
// scans and lookups) or a product record (a menu tile) only when asked.
//
// Plain data with no Qt object in it: rows are read and built on the
// background worker and handed back whole.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <array>
#include <optional>

namespace vel {

struct Products;

struct CompactProduct {
  // Bits of the flags field.
  static constexpr qint64 kDeletedFlag = 1;  // feed only: the row removes its id
  static constexpr qint64 kWeighedFlag = 2;
  static constexpr qint64 kDeliveryFlag = 4;
  static constexpr qint64 kPrescriptionFlag = 8;
  // Price texts of a store whose currency is not known are written with two.
  static constexpr int kDefaultPriceDecimals = 2;

  QString id;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  double price = 0;
  std::optional<QString> categoryId;
  std::optional<QString> barcode;
  std::optional<QString> productCode;
  qint64 flags = 0;
  std::optional<QString> photo;  // absolute
  qint64 u = 0;                  // the back end's; carried through unchanged
  std::optional<qint64> status;
  std::optional<QString> taxGroup;
  std::optional<QString> sellingUnit;
  std::optional<nlohmann::ordered_json> weightSpec;  // list: sell-by, price unit, scale reference
  // Lists of lists, each entry positional (see the readers in the .cpp).
  std::optional<nlohmann::ordered_json> sellUnits;
  std::optional<nlohmann::ordered_json> variants;
  std::optional<QStringList> extraBarcodes;
  // Folded Arabic name, English name and product code; computed on reading,
  // never written.
  QString folded;
  // Strength, Arabic and English dosage form, pack size.
  std::optional<std::array<std::optional<QString>, 4>> pharmacyDetails;
  std::optional<QString> thumbnail;  // absolute; only with a photo

  // None when the row's id is missing, blank or "null". Relative photo and
  // thumbnail paths are joined to imageBase; with an empty base they are
  // dropped. A deleted row is still read (see isDeleted).
  static std::optional<CompactProduct> fromFeed(const nlohmann::ordered_json& row, const QString& imageBase);
  // The feed row removes its product: "f" is a number with the lowest bit set.
  static bool feedRowDeletes(const nlohmann::ordered_json& row);
  // The usable id of a feed row (trimmed, not blank, not "null"), or none.
  static std::optional<QString> feedRowId(const nlohmann::ordered_json& row);

  // The feed form, keys in their fixed order; images already absolute, so it
  // reads back with an empty image base.
  nlohmann::ordered_json toFeed() const;
  // A product body shaped as the back end sends one, its price written with
  // priceDecimals places at most (the store currency's).
  nlohmann::ordered_json toBody(int priceDecimals = kDefaultPriceDecimals) const;
  // A tile built directly (no body in between); no option groups.
  Products toProducts(int priceDecimals = kDefaultPriceDecimals) const;

  bool isDeleted() const { return flags & kDeletedFlag; }
  bool isWeighed() const { return flags & kWeighedFlag; }
  bool isDelivery() const { return flags & kDeliveryFlag; }
  bool requiresPrescription() const { return flags & kPrescriptionFlag; }

  bool operator==(const CompactProduct&) const = default;
};

// The price rounded half away from zero to `decimals` places, written
// without decimals when whole, else in its shortest form (12, 12.5, 12.35).
QString largeCatalogPriceText(double price, int decimals = CompactProduct::kDefaultPriceDecimals);

}  // namespace vel
