/*
 * One object plays both the barcode ports and the sell-unit index, so a test can follow a pack
 * save and the patch after it in one place. A single failure text refuses code saves, generation
 * and alias changes; the two reads have texts of their own, and pack saves take theirs from a
 * queue. Calls are recorded before any failure is thrown, so the logs and counters include refused
 * attempts. The alias and pack lists change after that check, so a later read gives what the last
 * successful write left.
 */
#pragma once
// The barcode sheet's till for its tests: answers at once from what the test
// set, records what was sent, and can hold a pack save until released.
#include <QCoroSignal>
#include <QCoroTask>

#include <deque>
#include <memory>
#include <optional>

#include "core/async/async_notifier.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/product_barcode_repo.h"

namespace vtest {

class BarcodeSheetTill final : public vel::ProductBarcodePorts, public vel::SellUnitCodeIndex {
 public:
  using Json = nlohmann::ordered_json;

  bool online() const override { return isOnline; }
  bool canEditProducts() const override { return mayEdit; }
  QCoro::Task<void> saveBarcode(QString productId, QString code) override
  {
    saves << productId + QStringLiteral("=") + code;
    if (!failure.isEmpty()) throw vel::ProductBarcodeError(failure);
    co_return;
  }
  QCoro::Task<QString> generateBarcode(QString) override
  {
    ++generated;
    if (!failure.isEmpty()) throw vel::ProductBarcodeError(failure);
    co_return QStringLiteral("VLM000000042");
  }
  QCoro::Task<std::vector<vel::ProductBarcodeAlias>> aliases(QString) override
  {
    ++aliasReads;
    if (!aliasReadFailure.isEmpty()) throw vel::ProductBarcodeError(aliasReadFailure);
    co_return std::vector<vel::ProductBarcodeAlias>(aliasList);  // a copy: QCoro moves a named value
  }
  QCoro::Task<vel::AliasAddResult> addAlias(QString, QString code, QString kind) override
  {
    added << code + QStringLiteral(":") + kind;
    if (!failure.isEmpty()) throw vel::ProductBarcodeError(failure);
    // Ids start at 101 and come from the number of attempts. A refused add leaves a gap, but no id
    // is used twice, even after a removal.
    aliasList.push_back({QString::number(100 + added.size()), code, kind});
    vel::AliasAddResult r;
    // Without addAnswersList the result carries no list, so the caller has to read the aliases
    // again to see the new one.
    if (addAnswersList) r.list = aliasList;
    r.warnings = addWarnings;
    co_return r;
  }
  QCoro::Task<void> removeAlias(QString, QString aliasId) override
  {
    removed << aliasId;
    if (!failure.isEmpty()) throw vel::ProductBarcodeError(failure);
    std::erase_if(aliasList, [&](const vel::ProductBarcodeAlias& a) { return a.id == aliasId; });
    co_return;
  }
  QCoro::Task<std::vector<Json>> packs(QString) override
  {
    ++packReads;
    if (!packReadFailure.isEmpty()) throw vel::ProductBarcodeError(packReadFailure);
    co_return std::vector<Json>(packList);
  }
  // Each save takes the next scripted refusal, if any: "taken:<message>"
  // is a PackBarcodeTaken, anything else a plain failure.
  QCoro::Task<std::vector<Json>> savePackBarcode(QString, QString packId, QString code) override
  {
    packSaves << packId + QStringLiteral("=") + code;
    // The save is already in packSaves while it waits, so a test can see that it was sent before
    // releasing it. The notifier has to stay alive until it has fired, as the wait uses a plain
    // pointer to it. The refusal is taken after the release, so it can still be queued while the
    // save is held.
    if (hold) {
      AsyncNotifier* gate = hold.get();
      co_await qCoro(gate, &vel::AsyncNotifier::fired);
    }
    if (!packRefusals.empty()) {
      const QString r = packRefusals.front();
      packRefusals.pop_front();
      if (r.startsWith(u"taken:")) throw vel::PackBarcodeTaken(r.mid(6));
      throw vel::ProductBarcodeError(r);
    }
    // A pack id may be JSON text or a number. Text is read with get, because dump would add quotes
    // to it; the number 4 dumps as "4" and matches the packId "4". An unknown id changes nothing
    // and still answers with the list.
    for (Json& p : packList)
      if ((p["id"].is_string() ? p["id"].get<std::string>() : p["id"].dump()) == packId.toStdString())
        p["barcode"] = code.toStdString();
    co_return std::vector<Json>(packList);
  }
  void patchSellUnits(const QString& productId, const Json& units) override
  {
    patched.push_back({productId, units});
  }
  void goOnline(bool on)
  {
    // Set before the signal, so that a slot asking online() during the emit gets the new state.
    isOnline = on;
    emit onlineChanged();
  }

  using AsyncNotifier = vel::AsyncNotifier;
  bool isOnline = true;
  bool mayEdit = true;
  QString failure;
  QStringList saves;
  int generated = 0;

  std::vector<vel::ProductBarcodeAlias> aliasList;
  QString aliasReadFailure;
  bool addAnswersList = true;
  QStringList addWarnings;
  int aliasReads = 0;
  QStringList added;
  QStringList removed;

  std::vector<Json> packList;
  QString packReadFailure;
  std::deque<QString> packRefusals;
  std::unique_ptr<AsyncNotifier> hold;
  int packReads = 0;
  QStringList packSaves;
  std::vector<std::pair<QString, Json>> patched;
};

}  // namespace vtest
