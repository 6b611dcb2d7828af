#pragma once
// A deterministic synthetic catalog for large-store tests and benchmarks:
// product rows in the catalog feed's compact form ("id", "n_ar", "n_en",
// "p", "c", "bc", "pc", "f", "img", ...). Row i depends only on i and the
// seed, so a page can be made without making the rows before it.
//
// What it holds, so that search and lookup meet the cases a real store has:
// Arabic names written with and without hamza, with diacritics, tatweel,
// teh marbuta and Arabic-Indic digits; Latin names with capitals and doubled
// blanks; rows with only one of the two names; EAN-13 main barcodes (every
// row, valid check digit), product codes, manufacturer barcodes; variants
// with their own barcodes; sell units (boxes) with barcodes; weighed rows
// with scale references; delivery and prescription flags; some unavailable
// rows; relative photo paths for an image base.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <vector>

namespace vtest {

struct SyntheticCatalog {
  // Relative photo paths of the rows are meant for this base.
  static constexpr const char* kImageBase = "https://img.example.test/catalog/";
  static constexpr int kCategories = 40;

  // The row at index (0-based); ids are "sp" followed by index + 1.
  static nlohmann::ordered_json row(int index, quint32 seed = 1);
  // count rows from first on.
  static std::vector<nlohmann::ordered_json> rows(int first, int count, quint32 seed = 1);
  // The first count rows of seed 1, made once for the whole process: cases
  // that each read the same few thousand rows copy them instead of building
  // them again.
  static const std::vector<nlohmann::ordered_json>& firstRows(int count);
  // Same rows as one JSON array (a page's "products").
  static nlohmann::ordered_json page(int first, int count, quint32 seed = 1);

  // The main barcode of row index (13 digits, valid check digit).
  static QString barcodeOf(int index);
  // Row index is weighed (and has a scale reference); its reference digits.
  static bool isWeighed(int index);
  static QString scaleRefOf(int index);
};

}  // namespace vtest
