#pragma once
// What the availability screen is made of: the three availability states,
// one product with its options as the screen shows them (read from the
// product pages and the stop list), and a queued change with the account it
// was made under.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/labels/label_job.h"

namespace vel {

class CacheHelper;

// In the order of the state menu.
enum class ItemState { available, soldOutToday, stopped };

QString itemStateWire(ItemState state);  // "available", "sold_out_today", "stopped"
std::optional<ItemState> itemStateFromWire(const QString& word);
QString itemStateLabelKey(ItemState state);  // "Available", "Sold out today", "Stopped"
QString itemStateIcon(ItemState state);

// A value as trimmed text; none for null, empty text or the text "null".
std::optional<QString> cleanStockValue(const nlohmann::ordered_json& value);
// A JSON value as text: strings as they are, numbers in their decimal form,
// null and missing as empty.
QString stockJsonText(const nlohmann::ordered_json& value);

struct StockOptionRow {
  QString id;
  QString nameAr;
  QString nameEn;
  ItemState state = ItemState::available;
  std::optional<QString> resumeAt;
  bool operator==(const StockOptionRow&) const = default;
};

struct StockRow {
  std::optional<Decimal> price;
  std::optional<QString> barcode;
  std::optional<QString> productCode;
  QString id;
  QString nameAr;
  QString nameEn;
  std::optional<QString> categoryId;
  ItemState state = ItemState::available;
  std::optional<QString> resumeAt;
  std::vector<StockOptionRow> options;
  QString kitchenRoute = QStringLiteral("kitchen");
  // What its labels count and offer: the stock for "Count = stock" and the
  // variants and packs a label may stand for.
  std::optional<int> labelStock;
  std::vector<LabelChoice> labelChoices;
  bool operator==(const StockRow&) const = default;

  // The name in the UI language, falling back to the other one.
  QString displayName(bool arabic) const;
};

// The stop list by target id; a later entry for an id replaces an earlier one.
struct StopListIndex {
  std::map<QString, nlohmann::ordered_json> products;
  std::map<QString, nlohmann::ordered_json> options;
  // Anything but a JSON object reads as an empty stop list.
  static StopListIndex fromBody(const nlohmann::ordered_json& body);
};

// The state of a product or option: its stop-list entry decides when there
// is one, else its own "stock_status".
ItemState stockStateOf(const nlohmann::ordered_json* entry, const nlohmann::ordered_json& object);
StockRow stockRowFromJson(const nlohmann::ordered_json& product, const StopListIndex& stopList);
std::vector<StockRow> stockRowsFrom(const std::vector<nlohmann::ordered_json>& products,
                                    const nlohmann::ordered_json& stopListBody);

// "12" for a whole price, "12.50" otherwise.
QString stockPriceText(const Decimal& price);
// The resume time in local time as "EEE HH:mm", the weekday in the UI
// language (its digits kept Latin); the text itself when it is not a date
// and time.
QString stockResumeText(const QString& resumeAt);
QString stockResumeText(const QString& resumeAt, const QString& language);

// The account a change was made under.
struct OpScope {
  QString storeId;
  QString branchId;
  QString userId;
  bool operator==(const OpScope&) const = default;
  // The signed-in store ("storeId"), branch ("branchId") and user.
  static OpScope signedIn(const CacheHelper& prefs);
};

struct PendingOp {
  QString kind;   // "product" or "option"
  QString id;
  QString state;  // wire word
  OpScope scope;
  bool operator==(const PendingOp&) const = default;

  bool sameTarget(const PendingOp& o) const { return kind == o.kind && id == o.id; }
  nlohmann::ordered_json toJson() const;
  // Nothing when "kind", "id" or "state" is missing or null; numbers are
  // taken as their text.
  static std::optional<PendingOp> fromJson(const nlohmann::ordered_json& j);
};

}  // namespace vel
