/*
 * Lets a test run the scan pipeline with no pane, network or dialogs behind it. The test fills the
 * tables and answers, the pipeline reads them through the two interfaces, and what it did is left
 * in lists and counters to check. Apart from the quantity, the sync and the held lookup, the
 * answers stay as set, so a test that scans several times clears the records between rounds.
 */
#pragma once
// Stand-ins for the scan pipeline's host pane and till ports: the cart, the
// notices, the sounds, the dialogs' answers and a back-end lookup that can
// be held until released.
#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/async_notifier.h"
#include "core/scale/scale_label.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/scan_pipeline.h"

namespace stest {

using Json = nlohmann::ordered_json;

// The pane's side: the test sets what the pipeline may ask about and reads back the searches,
// lines and notices it caused.
struct FakeScanHost final : vel::ScanHost {
  bool shown = true;
  bool focused = false;
  QStringList searches;
  int quantity = 1;
  std::vector<vel::SelectOrderProductModel> lines;
  QStringList warnings, infos;

  bool onScreen() const override { return shown; }
  bool searchFocused() const override { return focused; }
  void searchFor(const QString& code) override { searches << code; }
  int takeQuantity() override
  {
    // Taking the quantity uses it up: with 3 set, the first call gives 3 and the next gives 1, so
    // a test sets it again before each scan that needs it.
    const int q = quantity;
    quantity = 1;
    return q;
  }
  std::vector<vel::SelectOrderProductModel> cartLines() const override { return lines; }
  void addLine(const vel::SelectOrderProductModel& line) override { lines.push_back(line); }
  void notice(vel::ScanNoticeKind kind, const QString& text) override
  {
    (kind == vel::ScanNoticeKind::warning ? warnings : infos) << text;
  }
  QString displayNameOf(const vel::Products& product) const override { return product.name.value_or(QString()); }
  QQuickItem* context() const override { return nullptr; }
};

// The till's side. A code absent from a table is answered with nullopt, which the pipeline sees as
// not found.
struct FakeScanPorts final : vel::ScanPorts {
  vel::ScannerSettings scanner_settings;
  vel::CatalogProfile profile;
  bool pharmacyStore = false;
  QHash<QString, Json> index;      // code -> body
  // Keys must have no leading zeros, because scaleProduct strips them before it looks; an entry
  // under "00042" would never match.
  QHash<QString, Json> scaleRefs;  // bare item reference -> body
  QHash<QString, Json> backend;    // code -> body
  // Called before the backend table is read, so a throw wins over a body stored for the same code.
  std::function<void(const QString&)> backendThrows;  // throws for a code when set
  bool holdLookups = false;
  vel::AsyncNotifier release;
  QStringList asked;
  int hits = 0, misses = 0, syncs = 0;
  std::optional<int> quantityAnswer;
  // Empty until the quantity dialog is asked for, which shows that a scan went through without it.
  std::optional<int> quantityAsked;
  QStringList quickAdds;
  std::optional<Json> lookupAnswer;
  std::vector<vel::PharmacyAddFacts> pharmacyAdds;
  vel::HidBarcodeScanner wedge;
  // Starts true, so false can only come from a dialog asked for while the scanner was off.
  bool captureDuringDialog = true;

  vel::ScannerSettings settings() const override { return scanner_settings; }
  vel::CatalogProfile catalogProfile() const override { return profile; }
  bool pharmacy() const override { return pharmacyStore; }
  std::optional<Json> indexLookup(const QString& code) override
  {
    const auto it = index.constFind(code);
    return it == index.constEnd() ? std::nullopt : std::optional<Json>(*it);
  }
  std::optional<Json> scaleProduct(const QString& ref) override
  {
    // "00042" becomes "42", and the last digit is kept, so "000" becomes "0" and not an empty
    // text.
    QString bare = ref;
    while (bare.size() > 1 && bare.startsWith('0')) bare.remove(0, 1);
    const auto it = scaleRefs.constFind(bare);
    return it == scaleRefs.constEnd() ? std::nullopt : std::optional<Json>(*it);
  }
  QHash<QString, Json> byId;        // product id -> body
  // Lets a product be unknown by id at first and found once the pipeline has synced.
  QHash<QString, Json> byIdAfterSync;  // what a sync brings
  vel::ProductQrResult qr;
  QStringList qrAsked;
  std::optional<Json> productBodyById(const QString& id) override
  {
    const auto it = byId.constFind(id);
    return it == byId.constEnd() ? std::nullopt : std::optional<Json>(*it);
  }
  QCoro::Task<void> syncIndex() override
  {
    ++syncs;
    for (auto it = byIdAfterSync.begin(); it != byIdAfterSync.end(); ++it) byId.insert(it.key(), it.value());
    co_return;
  }
  QCoro::Task<void> prepareIndex() override { co_return; }
  QCoro::Task<std::optional<Json>> lookupBarcode(QString code) override
  {
    // Noted before the wait, so a test can see which lookup is being held. The flag is read once
    // per lookup: clearing it lets later ones through, but one already waiting needs
    // release.fired().
    asked << code;
    if (holdLookups) co_await qCoro(&release, &vel::AsyncNotifier::fired);
    if (backendThrows) backendThrows(code);
    const auto it = backend.constFind(code);
    co_return it == backend.constEnd() ? std::nullopt : std::optional<Json>(*it);
  }
  std::optional<QString> productQrToken(const QString& text) const override
  {
    return vel::ProductQrResolver::tokenOf(text, QStringLiteral("store.example.com"));
  }
  QCoro::Task<vel::ProductQrResult> resolveQr(QString text) override
  {
    qrAsked << text;
    // Hands out a copy, so the same result answers every scan until the test sets another.
    co_return vel::ProductQrResult(qr);
  }
  void playScanHit() override { ++hits; }
  void playScanMiss() override { ++misses; }
  QCoro::Task<std::optional<int>> confirmQuantity(QPointer<QQuickItem>, QString, int proposed) override
  {
    quantityAsked = proposed;
    // Read at the moment the dialog would be open, since the pipeline may switch the scanner back
    // on as soon as the answer is in.
    captureDuringDialog = wedge.enabled();
    co_return quantityAnswer;
  }
  QCoro::Task<std::optional<Json>> quickAdd(QPointer<QQuickItem>, QString code) override
  {
    quickAdds << code;
    // No product is ever made here; tests only see for which code the quick add was offered.
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<Json>> manualLookup(QPointer<QQuickItem>) override { co_return lookupAnswer; }
  void afterPharmacyAdd(vel::PharmacyAddFacts facts) override { pharmacyAdds.push_back(std::move(facts)); }
  vel::HidBarcodeScanner* scanner() override { return &wedge; }
};

inline Json product(const char* id, const char* name, const char* price, const Json& extra = Json::object())
{
  Json j{{"id", id}, {"name", name}, {"price", price}};
  // Fields in extra are written last and replace the basic ones, so an extra "price" wins over the
  // argument.
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return j;
}

// A 13-digit label with its check digit: prefix, item reference and value digits.
inline QString labelCode(const QString& first12)
{
  // Expects exactly twelve digits and adds the thirteenth by the till's own rule, so a refusal in
  // a test is about the label's value and not its check digit.
  return first12 + QString::number(vel::ScaleLabel::checkDigit(first12));
}

}  // namespace stest
