/*
 * Holds what the receipt layout screen shows and derives the sample receipt from it. Setting a
 * port runs load(), which reads the cached user's facts, the template and the lock reasons, then
 * calls rebuild(). That refills the four lists and emits one change signal, on which QML reads the
 * preview getters again; these compute their answers from the same stored settings and facts. A
 * refresh awaits the port and then loads again, whether the fetch worked or not. A language change
 * only rebuilds, since the stored data is the same in both languages.
 */
#include "features/printing/receipts/receipt_layout_model.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <QCoroTask>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/money/decimal.h"
#include "core/time/clock.h"
#include "features/printing/models/receipt_legal_policy.h"
#include "features/printing/models/zatca_qr.h"

namespace vel {

namespace {

// Trims, and turns a text with nothing left into none, so callers test only for presence: "  "
// gives none, " Ali " gives "Ali".
std::optional<QString> layoutNonBlank(const std::optional<QString>& v) {
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Rows are identified by their fixed key, as the label changes with the language and the settings.
ListModel<ReceiptLayoutRow>::Key layoutRowKey() {
  return [](const ReceiptLayoutRow& r) { return r.key; };
}

std::vector<ListModel<ReceiptLayoutRow>::Role> layoutRowRoles() {
  return {{"rowKey", [](const ReceiptLayoutRow& r) { return QVariant(r.key); }},
          {"label", [](const ReceiptLayoutRow& r) { return QVariant(r.label); }},
          {"shown", [](const ReceiptLayoutRow& r) { return QVariant(r.shown); }},
          {"locked", [](const ReceiptLayoutRow& r) { return QVariant(r.locked); }},
          {"accessibleName", [](const ReceiptLayoutRow& r) { return QVariant(r.accessibleName); }}};
}

// A line has no identity but its text, so two equal texts in one list would share a key;
// layoutAddLine() prevents that.
ListModel<ReceiptLayoutLine>::Key layoutLineKey() {
  return [](const ReceiptLayoutLine& l) { return l.text; };
}

std::vector<ListModel<ReceiptLayoutLine>::Role> layoutLineRoles() {
  return {{"text", [](const ReceiptLayoutLine& l) { return QVariant(l.text); }}};
}

// Lines may repeat (two handles alike); the list keeps the first of each.
void layoutAddLine(std::vector<ReceiptLayoutLine>& lines, const QString& text) {
  for (const auto& l : lines)
    if (l.text == text) return;
  lines.push_back({text});
}

}  // namespace

// Finishes at once, so a port that does not override it still takes refreshRun() on to its reload.
QCoro::Task<void> ReceiptLayoutPorts::refresh() { co_return; }

ReceiptLayoutFacts ReceiptLayoutFacts::fromCachedUser(const CacheHelper& prefs) {
  ReceiptLayoutFacts f;
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(prefs);
    // Points into `login`, which is held until the function returns.
    const User* user = login && login->user ? &*login->user : nullptr;
    if (!user) return f;
    f.cashierAr = layoutNonBlank(user->nameAr);
    f.cashierEn = layoutNonBlank(user->nameEn);
    if (const Store* store = user->store ? &*user->store : nullptr) {
      f.country = store->country;
      const std::optional<QString> vat = layoutNonBlank(store->taxRegistrationNumber);
      // The value is already trimmed here, so " 0 " counts as no number too.
      if (vat && *vat != QStringLiteral("0")) f.vatNumber = vat;
      f.name = store->name;
      f.nameAr = store->nameAr;
      f.nameEn = store->nameEn;
      f.logo = store->logo;
    }
  } catch (...) {
    // Fresh empty facts rather than `f`, which may be half filled when the exception comes.
    return ReceiptLayoutFacts{};
  }
  return f;
}

ReceiptLayoutModel::ReceiptLayoutModel(QObject* parent)
    : QObject(parent),
      printed_(layoutRowKey(), layoutRowRoles()),
      footer_(layoutRowKey(), layoutRowRoles()),
      locks_(layoutLineKey(), layoutLineRoles()),
      preview_(layoutLineKey(), layoutLineRoles()) {
  // Row labels and preview lines are stored already translated, so a new language needs them built
  // again.
  connect(&I18n::instance(), &I18n::localeChanged, this, &ReceiptLayoutModel::rebuild);
}

// A suspended refreshRun() holds its own share of this flag and reads it on waking, when the model
// itself may be gone.
ReceiptLayoutModel::~ReceiptLayoutModel() { *alive_ = false; }

void ReceiptLayoutModel::setTill(ReceiptLayoutPorts* till) {
  if (till_ == till) return;
  till_ = till;
  emit tillChanged();
  load();
}

bool ReceiptLayoutModel::arabic() const { return I18n::instance().isArabic(); }

QString ReceiptLayoutModel::text(const QString& english) const {
  return translateArabicOrEnglish(arabic(), QStringLiteral("receiptLayout.") + english);
}

// Facts come first and cannot fail the load, since fromCachedUser() catches its own errors. The
// three port reads finish before the settings or locks are assigned, so an exception never leaves
// a new template beside old locks.
void ReceiptLayoutModel::load() {
  if (!till_) return;
  const CacheHelper* prefs = till_->prefs();
  facts_ = prefs ? ReceiptLayoutFacts::fromCachedUser(*prefs) : ReceiptLayoutFacts{};
  try {
    ReceiptSettings templ = till_->loadTemplate();
    const ReceiptSettings effective = till_->loadEffective();
    std::vector<ReceiptLock> locks = till_->lockReasons();
    // The store-wide layout with this device's paper width.
    templ.paperSize = effective.paperSize;
    shown_ = templ;
    serverLocks_ = std::move(locks);
    loadFailed_ = false;
  } catch (...) {
    // Default settings instead of none: loading() is true while this is empty, so the screen would
    // otherwise stay loading after a failure.
    shown_ = ReceiptSettings();
    loadFailed_ = true;
  }
  rebuild();
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void ReceiptLayoutModel::refresh() {
  if (refreshing_ || !till_) return;
  refreshRun();
}

QCoro::Task<void> ReceiptLayoutModel::refreshRun() {
  // Set before the first suspension, so a second press finds it and stops in refresh().
  refreshing_ = true;
  emit changed();
  const std::shared_ptr<bool> alive = alive_;
  QPointer<ReceiptLayoutPorts> till = till_;
  try {
    if (till) co_await till->refresh();
  } catch (...) {
    // A failed refresh is silent: the screen shows what is stored.
  }
  // Must come before any member is touched after the await; the local `alive` is valid even when
  // the model is destroyed.
  if (!*alive) co_return;
  refreshing_ = false;
  load();
}

void ReceiptLayoutModel::choosePaper(const QString& paper) {
  // Unknown names stop here and never reach the conversion; before the first load there are no
  // settings to change.
  if (!shown_ || (paper != QLatin1String("mm80") && paper != QLatin1String("mm58"))) return;
  const PrinterPaperSize chosen = PrinterPaperSizeX::fromName(paper);
  if (chosen == shown_->paperSize) return;
  shown_->paperSize = chosen;
  // The screen changes before the port is asked to store the width, so a failing store does not
  // hold up the preview.
  rebuild();
  if (till_) {
    try {
      till_->setPaperSize(chosen);
    } catch (...) {
      // The shown width stays; the stored override is as the store left it.
    }
  }
}

// Without a port the result is the bare path, which openDashboard() refuses for want of a scheme
// and host.
QString ReceiptLayoutModel::dashboardUrl() const {
  QString base = till_ ? till_->dashboardAddress().trimmed() : QString();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QStringLiteral("/dashboard/settings/printers");
}

bool ReceiptLayoutModel::openDashboard() {
  const QUrl url(dashboardUrl(), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

// Joins the locks of the country rules with those the port reported; a key named by both counts
// once.
QSet<QString> ReceiptLayoutModel::lockedKeys() const {
  QSet<QString> keys = ReceiptLegalPolicy::lockedKeys(facts_.country, facts_.vatNumber);
  for (const ReceiptLock& l : serverLocks_) keys.insert(l.key);
  return keys;
}

// Gives an English key that still has to go through text(). A custom link and a value outside the
// enum both reach the last return.
QString ReceiptLayoutModel::qrModeLabelKey(ReceiptQrMode mode) {
  switch (mode) {
    case ReceiptQrMode::none: return QStringLiteral("None");
    case ReceiptQrMode::landing: return QStringLiteral("Store's link");
    case ReceiptQrMode::order: return QStringLiteral("Order link");
    case ReceiptQrMode::zatca: return QStringLiteral("ZATCA");
    case ReceiptQrMode::review: return QStringLiteral("Google review");
    case ReceiptQrMode::custom: break;
  }
  return QStringLiteral("Store's own link");
}

// Any other value, the empty one included, reads as the device's language.
QString ReceiptLayoutModel::languageLabelKey(const QString& language) {
  if (language == QLatin1String("ar")) return QStringLiteral("Arabic");
  if (language == QLatin1String("en")) return QStringLiteral("English");
  if (language == QLatin1String("both")) return QStringLiteral("Arabic + English");
  return QStringLiteral("Device language");
}

QString ReceiptLayoutModel::paper() const {
  return shown_ ? printerPaperSizeName(shown_->paperSize) : QStringLiteral("mm80");
}

// Before the first load the wide sample is used, matching the "mm80" that paper() gives then.
int ReceiptLayoutModel::previewWidth() const {
  return shown_ && shown_->paperSize == PrinterPaperSize::mm58 ? 220 : 300;
}

int ReceiptLayoutModel::qrSize() const { return shown_ && shown_->paperSize == PrinterPaperSize::mm58 ? 96 : 120; }

bool ReceiptLayoutModel::vatBanner() const {
  return ReceiptLegalPolicy::isSaudi(facts_.country) && !ReceiptLegalPolicy::hasVatNumber(facts_.vatNumber);
}

// The counterpart of the QR row in rebuild(): a link mode without an address shows this line and
// marks the row hidden.
bool ReceiptLayoutModel::qrNoLinkLine() const {
  return shown_ && ReceiptSettings::isLinkMode(shown_->qrMode) && !shown_->storeQrUrl();
}

bool ReceiptLayoutModel::previewLogo() const {
  return shown_ && shown_->showLogo && layoutNonBlank(facts_.logo).has_value();
}

// Tries the name in the screen's language, then the general name, then gives an empty text; the
// other language's name is not tried.
QString ReceiptLayoutModel::previewStoreName() const {
  const std::optional<QString> own = arabic() ? layoutNonBlank(facts_.nameAr) : layoutNonBlank(facts_.nameEn);
  return own ? *own : layoutNonBlank(facts_.name).value_or(QString());
}

// An empty text means the template hides the line; a missing number still gives a line, saying it
// is not registered.
QString ReceiptLayoutModel::previewVatLine() const {
  if (!shown_ || !shown_->showTaxNumber) return {};
  if (!facts_.vatNumber) return text(QStringLiteral("VAT No: not registered"));
  return text(QStringLiteral("VAT No: ")) + *facts_.vatNumber;
}

QString ReceiptLayoutModel::previewInvoiceTitle() const { return shown_ ? shown_->invoiceTitle(arabic()) : QString(); }

QString ReceiptLayoutModel::previewCashierLine() const {
  if (!shown_ || !shown_->showCashierName) return {};
  // An English screen falls back to the Arabic name, but an Arabic screen does not fall back to
  // the English one.
  const std::optional<QString> name = arabic() ? facts_.cashierAr : (facts_.cashierEn ? facts_.cashierEn : facts_.cashierAr);
  if (!name || name->isEmpty()) return {};
  return text(QStringLiteral("Cashier: ")) + *name;
}

// An empty text means no QR. The order link uses the made-up order 123456, and the tax QR uses
// fixed sample amounts with the current time, so its content differs between reads.
QString ReceiptLayoutModel::previewQr() const {
  if (!shown_) return {};
  switch (shown_->qrMode) {
    case ReceiptQrMode::none: return {};
    case ReceiptQrMode::landing:
    case ReceiptQrMode::review:
    case ReceiptQrMode::custom: return shown_->storeQrUrl().value_or(QString());
    case ReceiptQrMode::order: {
      QString site = till_ ? till_->publicSiteAddress().trimmed() : QString();
      while (site.endsWith(QLatin1Char('/'))) site.chop(1);
      return site + QStringLiteral("/o/123456");
    }
    case ReceiptQrMode::zatca: break;
  }
  // Has to precede the build, which dereferences the VAT number.
  if (!ZatcaQr::isEligible(facts_.country, facts_.vatNumber)) return {};
  // The Arabic name is preferred whatever the screen's language; previewStoreName() is only the
  // fallback.
  const QString seller = layoutNonBlank(facts_.nameAr).value_or(previewStoreName());
  return ZatcaQr::build(Decimal(115), seller, Clock::now(), *facts_.vatNumber, Decimal(15));
}

QString ReceiptLayoutModel::previewQrCaption() const {
  // Asks previewQr() first, so a caption never stands without its code.
  if (!shown_ || previewQr().isEmpty()) return {};
  if (shown_->qrMode == ReceiptQrMode::zatca) return text(QStringLiteral("Tax invoice QR"));
  if (ReceiptSettings::isLinkMode(shown_->qrMode)) return shown_->qrCaption(arabic());
  return {};
}

QString ReceiptLayoutModel::previewBranding() const {
  if (!shown_ || !shown_->brandingPrinted) return {};
  const QString domain = till_ ? till_->webDomain() : QString();
  // The wording is the same in both languages; only the domain comes from the port.
  return QStringLiteral("تم التطوير من خلال فيلمورا") + QStringLiteral("  ·  ") + domain;
}

// Everything is built in local lists first. Without settings they stay empty, so the replacement
// below clears the screen's lists.
void ReceiptLayoutModel::rebuild() {
  std::vector<ReceiptLayoutRow> printed;
  std::vector<ReceiptLayoutRow> footer;
  std::vector<ReceiptLayoutLine> locks;
  std::vector<ReceiptLayoutLine> preview;
  if (shown_) {
    const ReceiptSettings& s = *shown_;
    const bool ar = arabic();
    const QSet<QString> locked = lockedKeys();
    // An empty `lockKey` marks a row that no lock can apply to. A locked tax number reads, in
    // English, "Tax number: shown · legally locked".
    const auto row = [&](const QString& key, const QString& label, bool shown, const QString& lockKey) {
      const bool isLocked = !lockKey.isEmpty() && locked.contains(lockKey);
      QString accessible = label + QStringLiteral(": ") + text(shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
      if (isLocked) accessible += QStringLiteral(" · ") + text(QStringLiteral("legally locked"));
      return ReceiptLayoutRow{key, label, shown, isLocked, accessible};
    };
    // A chosen mode alone is not enough: the landing mode without a store address counts as
    // hidden, while the order and tax modes count as shown without further checks.
    const bool qrShown = s.qrMode == ReceiptQrMode::zatca || s.qrMode == ReceiptQrMode::order ||
                         (ReceiptSettings::isLinkMode(s.qrMode) && s.storeQrUrl().has_value());
    printed = {
        row("show_logo", text("Store logo"), s.showLogo, {}),
        row("show_tax_number", text("Tax number"), s.showTaxNumber, QStringLiteral("show_tax_number")),
        row("show_cashier_name", text("Cashier name"), s.showCashierName, {}),
        row("show_customer", text("Customer details"), s.showCustomer, {}),
        row("show_table", text("Table number"), s.showTable, {}),
        row("show_tax_breakdown", text("Tax breakdown"), s.showTaxBreakdown, QStringLiteral("show_tax_breakdown")),
        row("invoice_title", text("Invoice title: ") + s.invoiceTitle(ar), true, QStringLiteral("invoice_title")),
        row("qr_mode", text("QR: ") + text(qrModeLabelKey(s.qrMode)), qrShown, QStringLiteral("qr_mode")),
    };
    const ReceiptFooter& f = s.footer;
    // Social and WiFi need content besides their switch: WiFi switched on with a blank network
    // name shows as hidden.
    footer = {
        row("thanks", text("Thank-you line"), f.thanksOn, {}),
        row("social", text("Social handles"), f.socialOn && !f.social.empty(), {}),
        row("wifi", text("WiFi"), f.wifiOn && !f.wifiSsid.trimmed().isEmpty(), {}),
        row("promo", text("Promo line"), f.promoOn, {}),
        row("policy", text("Return policy"), f.policyOn, {}),
        row("branding", text("«Powered by Velmora» line"), s.brandingPrinted, {}),
        row("language", text("Receipt language: ") + text(languageLabelKey(s.language)), true, {}),
    };

    for (const ReceiptLock& l : serverLocks_) {
      QString reason = (ar ? l.reasonAr : l.reasonEn).trimmed();
      // An English screen without an English reason shows the Arabic one; a lock with neither adds
      // no line.
      if (reason.isEmpty()) reason = l.reasonAr.trimmed();
      if (!reason.isEmpty()) layoutAddLine(locks, QStringLiteral("🔒 ") + reason);
    }
    // Covers keys locked with no printable reason, such as those from the country rules alone, so
    // a lock is always explained.
    if (locks.empty() && !locked.isEmpty())
      locks.push_back({text("🔒 Required by law — always printed, whatever the settings.")});

    const QString footerNote = s.footerNote(ar);
    if (f.thanksOn && !footerNote.isEmpty()) layoutAddLine(preview, footerNote);
    if (f.socialOn && !f.social.empty()) {
      QStringList handles;
      // All handles share one preview line, so two of them appear side by side with a dot between.
      for (const ReceiptSocialHandle& h : f.social) handles << h.label() + QLatin1Char(' ') + h.display();
      layoutAddLine(preview, handles.join(QStringLiteral("  ·  ")));
    }
    if (f.wifiOn && !f.wifiSsid.trimmed().isEmpty()) {
      QString wifi = text("WiFi: ") + f.wifiSsid.trimmed();
      // The password is added only when it is not blank, so an open network shows its name alone.
      if (!f.wifiPassword.trimmed().isEmpty()) wifi += text(" · Password: ") + f.wifiPassword.trimmed();
      layoutAddLine(preview, wifi);
    }
    // Handed to slotLines() with both texts; it can return several lines, each added unless an
    // equal one is already there.
    const bool both = s.language == QLatin1String("both");
    if (f.promoOn)
      for (const QString& l : ReceiptSettings::slotLines(f.promoAr, f.promoEn, both, ar)) layoutAddLine(preview, l);
    if (f.policyOn)
      for (const QString& l : ReceiptSettings::slotLines(f.policyAr, f.policyEn, both, ar)) layoutAddLine(preview, l);
  }
  // All four lists are replaced before the signal, so a getter read in response to it matches the
  // rows already shown.
  printed_.replace(std::move(printed));
  footer_.replace(std::move(footer));
  locks_.replace(std::move(locks));
  preview_.replace(std::move(preview));
  emit changed();
}

}  // namespace vel
