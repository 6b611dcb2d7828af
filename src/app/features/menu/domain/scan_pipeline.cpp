/*
 * Takes a code from the scanner to a cart line, trying the cheap local answers first (product
 * index, scale label) and the server last. Every route that finds a product ends in
 * addProductBody(), which also serves the manual lookup and the quick add. The coroutines hold the
 * pipeline through a QPointer and test it again after waiting, because the object may be destroyed
 * meanwhile. slow_ marks a server round trip; scans that arrive during it wait in queue_, and
 * endSlowScan() clears the mark and restarts the drain.
 */
#include "features/menu/domain/scan_pipeline.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include <cmath>

#include "core/errors/server_message_locale.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/observability/report_caught.h"
#include "core/scale/scale_label.h"
#include "core/scale/scale_label_strings.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "core/scanner/scan_strings.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/options_cart_line.h"
#include "features/menu/domain/scanned_line.h"
#include "features/pharmacy/data/pharmacy_repo.h"

namespace vel {
namespace {

using ScanJson = nlohmann::ordered_json;
constexpr double kScanPoundsPerKg = 2.2046226218;

// Accepts a number or numeric text; anything else becomes 0, which localScaleLabel() treats as a
// product without a price.
double scanBodyNumber(const ScanJson& v)
{
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return coerceDouble(v).value_or(0);
  return 0;
}

// The lookup's outcome, decided inside the try so that nothing is awaited
// in a handler.
enum class ScanLookupEnd { none, found, notSold, invalidScale, offline, failed };

}  // namespace

ScanPipeline::ScanPipeline(ScanHost& host, ScanPorts& ports, NavFeedback* feedback, QObject* parent)
    : QObject(parent), host_(host), ports_(ports), feedback_(feedback)
{
}

// The task is started and not awaited. The coroutine takes its code by value because it can
// outlive this call.
void ScanPipeline::scan(const QString& code) { onScanned(QPointer<ScanPipeline>(this), code, false); }

void ScanPipeline::rejectTooLong() { showMessage(ScanStrings::t(QStringLiteral("tooLong"))); }

void ScanPipeline::barcodeLookup() { runBarcodeLookup(QPointer<ScanPipeline>(this)); }

void ScanPipeline::addBody(const ScanJson& body) { addProductBody(QPointer<ScanPipeline>(this), body, ScanFacts{}); }

void ScanPipeline::setSlow(bool on)
{
  // The signal goes out only on a real change, so repeated calls do not notify listeners again.
  if (on == slow_) return;
  slow_ = on;
  emit slowScanChanged();
}

void ScanPipeline::scanHit()
{
  // The tick does not depend on the beep setting; only the sound does.
  if (feedback_) feedback_->tick();
  if (ports_.settings().beepOnScan) ports_.playScanHit();
}

void ScanPipeline::scanMiss()
{
  if (ports_.settings().beepOnScan) ports_.playScanMiss();
}

void ScanPipeline::showMessage(const QString& text)
{
  scanMiss();
  host_.notice(ScanNoticeKind::warning, text);
}

void ScanPipeline::startDrain() { drainScans(QPointer<ScanPipeline>(this)); }

void ScanPipeline::endSlowScan()
{
  // The mark must be cleared before the drain starts, because drainScans() does not run its loop
  // while slow_ is set.
  setSlow(false);
  startDrain();
}

QCoro::Task<void> ScanPipeline::onScanned(QPointer<ScanPipeline> self, QString code, bool queued)
{
  code = code.trimmed();
  if (!self || code.isEmpty()) co_return;
  if (!self->host_.onScreen()) co_return;
  // Only fresh scans are tested for repeats. A queued code was recorded when it first arrived and
  // could otherwise be dropped as a repeat of itself. A dropped repeat does not renew the time, so
  // the window counts from the last accepted scan.
  if (!queued) {
    const qint64 now = Clock::nowMs();
    if (self->lastCode_ == code && self->lastScanMs_ && now - *self->lastScanMs_ < kDuplicateMs) co_return;
    self->lastCode_ = code;
    self->lastScanMs_ = now;
  }
  // A fresh scan also queues when nothing is slow but older codes still wait, which keeps the
  // order of scanning. A full queue refuses the new code with the miss sound and keeps the older
  // ones.
  if (self->slow_ || (!queued && !self->queue_.isEmpty())) {
    if (self->queue_.size() >= kQueueMax) {
      self->scanMiss();
      co_return;
    }
    self->queue_.append(code);
    // Harmless when a drain is already running, since a second one returns at once.
    if (!self->slow_) self->startDrain();
    co_return;
  }
  // This comes before the enabled check, so a focused search field receives the code even with
  // scanning switched off in the settings.
  if (self->host_.searchFocused()) {
    self->host_.searchFor(code);
    co_return;
  }
  const ScannerSettings settings = self->ports_.settings();
  if (!settings.enabled) co_return;
  if (settings.blockedSymbology(code)) {
    self->showMessage(ScanStrings::t(QStringLiteral("symbologyOff")));
    co_return;
  }
  const ScanPayload payload = ScanPayload::parse(code);
  // The lot and expiry belong to this scan's own add alone.
  ScanFacts facts{true, payload.lot, payload.expiry};
  // A signed token is resolved on its own route and never reaches the index, label or server steps
  // below.
  if (self->ports_.productQrToken(payload.text)) {
    co_await signedQr(self, payload, facts);
    co_return;
  }
  // Candidates are tried in payload order and the first one in the index wins.
  for (const QString& candidate : payload.candidates) {
    if (auto body = self->ports_.indexLookup(candidate)) {
      self->scanHit();
      co_await addProductBody(self, *body, facts);
      co_return;
    }
  }
  if (!payload.candidates.isEmpty()) {
    const CatalogProfile profile = self->ports_.catalogProfile();
    // Only the first candidate is read as a scale label. No result means the code is not a label
    // this device can handle, and the server gets its turn; a label with a failure stops here with
    // its message.
    if (auto local = localScaleLabel(payload.candidates.first(), profile, self->ports_)) {
      if (local->failure.isEmpty()) {
        self->scanHit();
        co_await addProductBody(self, *local->body, facts);
      } else {
        self->showMessage(ScaleLabelStrings::scanFailure(local->failure, local->itemRef));
      }
      co_return;
    }
  }
  QStringList server;
  // For a link or a GTIN the first candidate is left out and up to three others are sent: A, B, C,
  // D, E gives B, C, D. A plain code sends only its first candidate. A link with a single
  // candidate therefore leaves nothing to ask and ends in the message below.
  if (payload.fromUrl || payload.gtin) server = payload.candidates.mid(1, 3);
  else if (!payload.candidates.isEmpty()) server = payload.candidates.mid(0, 1);
  if (server.isEmpty()) {
    self->showMessage(ScanStrings::t(QStringLiteral("notProduct"), payload.display()));
    co_return;
  }
  co_await serverLookup(self, server, facts);
}

QCoro::Task<void> ScanPipeline::serverLookup(QPointer<ScanPipeline> self, QStringList candidates, ScanFacts facts)
{
  // Set before the first wait, so that a scan arriving during the lookup is queued instead of
  // running beside it. The caller must pass a live pipeline, as this line does not test it.
  self->setSlow(true);
  ScanPorts* ports = &self->ports_;
  ScanLookupEnd end = ScanLookupEnd::none;
  std::optional<ScanJson> body;
  QString scaleCode, scaleRef;
  try {
    for (const QString& candidate : candidates) {
      // One request at a time, stopping at the first body. An exception ends the whole search, so
      // later candidates are not tried after it.
      body = co_await ports->lookupBarcode(candidate);
      if (!self) co_return;
      if (body) break;
    }
    end = body ? ScanLookupEnd::found : ScanLookupEnd::none;
  } catch (const ProductNotSoldInPosException&) {
    end = ScanLookupEnd::notSold;
  } catch (const InvalidScaleBarcodeException& e) {
    end = ScanLookupEnd::invalidScale;
    scaleCode = e.errorCode;
    scaleRef = e.itemRef;
  } catch (const BarcodeLookupOfflineException&) {
    end = ScanLookupEnd::offline;
  } catch (...) {
    reportCaught(u"barcode lookup");
    end = ScanLookupEnd::failed;
  }
  if (!self) co_return;
  switch (end) {
    case ScanLookupEnd::found: {
      self->scanHit();
      const ScanJson found = *body;
      co_await addProductBody(self, found, facts);
      // The index sync is started only after the product is added and is not awaited, so the slow
      // state does not last until it finishes.
      if (self) {
        ScanPorts* again = &self->ports_;
        again->syncIndex();
      }
      break;
    }
    // An unknown code and a lost connection are handled alike: the miss sound, then the offer to
    // create the product under the first code that was sent.
    case ScanLookupEnd::none:
    case ScanLookupEnd::offline:
      self->scanMiss();
      co_await offerQuickAdd(self, candidates.first());
      break;
    case ScanLookupEnd::notSold:
      self->showMessage(productNotSoldInPosMessage());
      break;
    case ScanLookupEnd::invalidScale:
      self->showMessage(ScaleLabelStrings::scanFailure(scaleCode, scaleRef));
      break;
    case ScanLookupEnd::failed:
      self->showMessage(translate(QStringLiteral("Lookup failed")));
      break;
  }
  // Runs after the add or the quick add has finished, dialogs included, so queued scans do not
  // overtake the product still being handled.
  if (self) self->endSlowScan();
}

QCoro::Task<void> ScanPipeline::signedQr(QPointer<ScanPipeline> self, ScanPayload payload, ScanFacts facts)
{
  self->setSlow(true);
  ScanPorts* ports = &self->ports_;
  const QString notProduct = ScanStrings::t(QStringLiteral("notProduct"), payload.display());
  try {
    const ProductQrResult result = co_await ports->resolveQr(payload.text);
    if (!self) co_return;
    if (result.outcome == ProductQrOutcome::offline) {
      self->showMessage(ScanStrings::t(QStringLiteral("offlineMiss")));
    } else if (result.outcome != ProductQrOutcome::product || result.productId.isEmpty()) {
      self->showMessage(notProduct);
    } else {
      // The local index is asked first. On a miss it is synced once, this time awaited, and asked
      // again. A failed sync is only reported, and the second look still decides the outcome.
      std::optional<ScanJson> body = ports->productBodyById(result.productId);
      if (!body) {
        try {
          co_await ports->syncIndex();
        } catch (...) {
          reportCaught(u"code index sync");
        }
        if (!self) co_return;
        body = ports->productBodyById(result.productId);
      }
      if (!body) {
        self->showMessage(notProduct);
      } else {
        self->scanHit();
        const ScanJson found = *body;
        co_await addProductBody(self, found, facts);
      }
    }
  } catch (...) {
    reportCaught(u"signed product code");
    if (self) self->showMessage(notProduct);
  }
  if (self) self->endSlowScan();
}

QCoro::Task<void> ScanPipeline::drainScans(QPointer<ScanPipeline> self)
{
  // draining_ allows one loop at a time. When a queued code needs the server, endSlowScan() calls
  // back into this function while the loop is still waiting on that code; the call returns here
  // and the waiting loop carries on with the next code.
  if (!self || self->draining_) co_return;
  self->draining_ = true;
  while (self && !self->slow_ && !self->queue_.isEmpty()) {
    const QString code = self->queue_.takeFirst();
    // An exception from one code is caught inside the loop, so the codes behind it still get their
    // turn.
    try {
      co_await onScanned(self, code, true);
    } catch (...) {
      reportCaught(u"queued scan");
    }
  }
  if (self) self->draining_ = false;
}

// There are three outcomes: nothing when the code is no label of this profile or its item is
// unknown, a failure code when it is a label that cannot be sold, or the product body with the
// weighing facts added.
std::optional<LocalScaleLabel> ScanPipeline::localScaleLabel(const QString& code, const CatalogProfile& profile,
                                                             ScanPorts& ports)
{
  const auto layout = ScaleLabel::layoutFor(profile);
  if (!layout) return std::nullopt;
  const auto label = ScaleLabel::parse(code, *layout);
  if (!label) return std::nullopt;
  auto body = ports.scaleProduct(label->itemRef);
  if (!body) return std::nullopt;
  LocalScaleLabel out;
  out.itemRef = label->itemRef;
  // Checked only once the item is known, so a code that merely resembles a label falls through to
  // the server instead of being reported as a bad label.
  if (!label->checkDigitOk) {
    out.failure = QStringLiteral("scale_label_check_digit");
    return out;
  }
  // The product's own price unit comes first, then the profile's default, then kilograms. A unit
  // other than "g" or "lb" is calculated as kilograms below.
  QString unit = coerceString(jsonField(*body, "price_unit")).value_or(QString()).trimmed();
  if (unit.isEmpty()) unit = profile.defaultUnit.value_or(QStringLiteral("kg"));
  const double price = scanBodyNumber(jsonField(*body, "price"));
  // Kilograms or money, as the label says, in the doubles the weighed
  // line's arithmetic runs in.
  const double labelValue = label->value.toDouble();
  double weight = 0, quantity = 0;
  const bool priceLabel = label->valueType == QLatin1String("price");
  if (priceLabel) {
    // Written as a negation so that NaN fails too. The price is the divisor below, so this must
    // come before the division; a weight label does not need it.
    if (!(price > 0)) {
      out.failure = QStringLiteral("scale_label_unpriced");
      return out;
    }
    if (!(labelValue > 0)) {
      out.failure = QStringLiteral("scale_label_zero");
      return out;
    }
    // Money divided by the unit price gives the quantity in the price unit, which is then turned
    // into kilograms. A label of 2 at 8 per kg gives 0.25 kg; at 0.01 per g it gives 200 g, so 0.2
    // kg.
    quantity = labelValue / price;
    weight = unit == QLatin1String("g") ? quantity / 1000 : unit == QLatin1String("lb") ? quantity / kScanPoundsPerKg : quantity;
  } else {
    if (!(labelValue > 0)) {
      out.failure = QStringLiteral("scale_label_zero");
      return out;
    }
    weight = labelValue;
    // The other way round: the label holds kilograms, and 0.25 becomes 250 for "g" or about 0.551
    // for "lb".
    quantity = unit == QLatin1String("g") ? weight * 1000 : unit == QLatin1String("lb") ? weight * kScanPoundsPerKg : weight;
  }
  // Catches what the arithmetic itself can produce, such as an infinite quantity from a very small
  // price.
  if (!(weight > 0) || !(quantity > 0) || !std::isfinite(quantity)) {
    out.failure = QStringLiteral("scale_label_zero");
    return out;
  }
  // The facts travel inside the product body, which is what addProductBody() passes to
  // resolveWeightScanLine(). "price" stays null for a weight label, and weight_kg is in kilograms
  // whatever the price unit is.
  ScanJson block{{"variable_measure",
                  {{"item_ref", label->itemRef.toStdString()},
                   {"weight_kg", weight},
                   {"price", priceLabel ? ScanJson(labelValue) : ScanJson()},
                   {"value_type", label->valueType.toStdString()}}},
                 {"quantity_in_price_unit", quantity},
                 {"value_type", label->valueType.toStdString()},
                 {"priced_on_device", true}};
  // A price label charges what it says.
  if (priceLabel) block["line_total"] = labelValue;
  (*body)["_weight_scan"] = block;
  out.body = *body;
  return out;
}

QCoro::Task<void> ScanPipeline::addProductBody(QPointer<ScanPipeline> self, ScanJson body, ScanFacts facts)
{
  if (!self) co_return;
  const Products product = Products::fromJson(body, Products::catalogForm, self->ports_.productRoutes());
  const QString name = self->host_.displayNameOf(product);
  const CatalogProfile profile = self->ports_.catalogProfile();
  // A weighed line carries its own quantity, so it returns before the pending quantity is taken
  // and skips the expiry, confirmation and pharmacy steps.
  if (auto weighed = resolveWeightScanLine(name, body, profile)) {
    self->host_.addLine(*weighed);
    if (auto adjusted = labelPriceAdjustment(body))
      self->host_.notice(ScanNoticeKind::info,
                         ScaleLabelStrings::t(QStringLiteral("labelPriceAdjusted"), {adjusted->first, adjusted->second}));
    co_return;
  }
  const bool pharmacy = self->ports_.pharmacy();
  // Only a scan can be refused for its expiry. The test comes before takeQuantity(), so a refused
  // product does not use up the quantity set for the next add.
  if (facts.fromScan && pharmacy && isPastExpiry(facts.expiry)) {
    self->showMessage(PharmacyStrings::expired(*facts.expiry));
    co_return;
  }
  int qty = self->host_.takeQuantity();
  if (facts.fromScan && !self->ports_.settings().autoAddToCart) {
    ScanPorts* ports = &self->ports_;
    std::optional<int> confirmed;
    {
      // The inner braces limit this to the dialog, so that scans do not come in while the quantity
      // is being confirmed.
      ScannerOff off(ports->scanner());
      QPointer<QQuickItem> where(self->host_.context());
      confirmed = co_await ports->confirmQuantity(where, name, qty);
    }
    // A cancelled dialog adds nothing.
    if (!self || !confirmed) co_return;
    qty = *confirmed;
  }
  if (qty < 1) qty = 1;
  PharmacyAddFacts check;
  // The cart's quantities are noted before the line is added, so afterPharmacyAdd() gets the state
  // from before this add. Taking them later would include the new units.
  for (const SelectOrderProductModel& l : self->host_.cartLines()) check.mark.emplace_back(l.productId, l.quantity);
  // One line of qty units: the cart merges it by its key like any add.
  SelectOrderProductModel line = resolveScannedLine(name, body);
  if (qty > 1) {
    line.quantity = qty;
    const Decimal unit = Decimal::parse(line.initialPrice).value_or(Decimal());
    // The line price is the initial unit price times the quantity: 2.50 with 3 units makes 7.50.
    // For a single unit the resolved line is left as it is.
    line.price = cartMoneyText(unit * Decimal(qty));
  }
  self->host_.addLine(line);
  if (pharmacy) {
    check.displayName = name;
    check.controlled = product.isControlled.value_or(false);
    check.prescription = product.requiresPrescription.value_or(false);
    check.productId = product.id.value_or(QString());
    check.batch = facts.batch;
    check.expiry = facts.expiry;
    check.context = self->host_.context();
    self->ports_.afterPharmacyAdd(check);
  }
}

QCoro::Task<void> ScanPipeline::offerQuickAdd(QPointer<ScanPipeline> self, QString code)
{
  if (!self) co_return;
  ScanPorts* ports = &self->ports_;
  QPointer<QQuickItem> where(self->host_.context());
  std::optional<ScanJson> body = co_await ports->quickAdd(where, code);
  // No body means nothing was created, and the scan ends without a line.
  if (!self || !body) co_return;
  // Gives the tick alone and not scanHit(), so no hit sound is played for a product that was just
  // created.
  if (self->feedback_) self->feedback_->tick();
  const ScanJson created = *body;
  co_await addProductBody(self, created, ScanFacts{});
  if (self) ports->syncIndex();
}

QCoro::Task<void> ScanPipeline::runBarcodeLookup(QPointer<ScanPipeline> self)
{
  if (!self) co_return;
  ScanPorts* ports = &self->ports_;
  std::optional<ScanJson> result;
  {
    // The scanner is on again once the dialog closes, whatever it was.
    ScannerOff off(ports->scanner(), true);
    QPointer<QQuickItem> where(self->host_.context());
    result = co_await ports->manualLookup(where);
  }
  if (!self || !result) co_return;
  // The dialog may answer with a product body or with an object holding the code it could not
  // find. The second kind must be recognised first, since it is not a product and goes to the
  // quick add instead.
  const QString miss = coerceString(jsonField(*result, "__barcode_miss")).value_or(QString()).trimmed();
  if (!miss.isEmpty()) {
    co_await offerQuickAdd(self, miss);
    co_return;
  }
  const ScanJson found = *result;
  co_await addProductBody(self, found, ScanFacts{});
}

}  // namespace vel
