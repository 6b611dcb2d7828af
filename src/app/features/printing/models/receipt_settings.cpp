/*
 * Turns the receipt template into JSON and back, and answers the questions a printed page asks of
 * it, such as which language's text to show. Reading goes through small tolerant helpers that
 * replace a missing or unusable value with a default, so a damaged document still yields a usable
 * template. Text enters through decode, which parses and hands an object to fromJson; toJson and
 * encode go the other way. A key added to one direction needs its counterpart in the other, or the
 * value is lost on a round trip. Changes after reading go through copyWith, which returns a new
 * value.
 */
#include "features/printing/models/receipt_settings.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>

#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

const Json& templateField(const Json& j, const char* key) { return jsonField(j, key); }

// flag(d): booleans as they are, numbers true unless 0, the texts "true"
// and "1" true and every other text false; anything else the default.
std::optional<bool> templateFlagValue(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0.0;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The match is exact, so "TRUE" and an empty text are false rather than the default.
    return s == "true" || s == "1";
  }
  // Null, arrays and objects land here, which lets the caller tell "not given" from false.
  return std::nullopt;
}

bool templateFlag(const Json& j, const char* key, bool d) {
  return templateFlagValue(templateField(j, key)).value_or(d);
}

QString templateText(const Json& j, const char* key, const QString& d) {
  return coerceString(templateField(j, key)).value_or(d);
}

// Reads a number or a decimal text and keeps it within lo..hi. For copies (default 1, range 1..5),
// 9 gives 5, 2.9 gives 2, the text "3" gives 3 and the text "abc" gives 1.
int templateCount(const Json& j, const char* key, int d, int lo, int hi) {
  const Json& v = templateField(j, key);
  qint64 n = d;
  if (v.is_number()) {
    const double x = v.get<double>();
    // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
    // is caught before the cast.
    if (std::isnan(x)) {
      n = d;
    } else {
      // Clamped as a real first, so a huge number cannot overflow.
      n = qint64(std::trunc(std::clamp(x, double(lo), double(hi))));
    }
  } else if (auto t = coerceString(v)) {
    bool ok = false;
    const qint64 parsed = t->toLongLong(&ok, 10);
    if (ok) n = parsed;
  }
  // Needed for numbers that came from text, which have not been clamped yet.
  return int(std::clamp<qint64>(n, lo, hi));
}

// Accepts a text only when it equals one of the listed words exactly; "Classic" with a capital
// falls back to the default.
QString templateChoice(const Json& j, const char* key, const QString& d, std::initializer_list<const char*> set) {
  const QString t = templateText(j, key, d);
  for (const char* s : set)
    if (t == QLatin1String(s)) return t;
  return d;
}

// A footer block's "on": booleans and numbers count, anything else is `d`.
bool footerOn(const Json& block, bool d) {
  const Json& v = templateField(block, "on");
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0.0;
  // Texts end here too, unlike in templateFlagValue: "1" or "false" leaves the block at its
  // default.
  return d;
}

QString footerText(const Json& block, const char* key) { return coerceString(templateField(block, key)).value_or(QString()); }

const Json& footerBlock(const Json& footer, const char* key) {
  // Static because a reference is returned, so the empty object has to outlive the call. Callers
  // can then read keys from a missing block as from a real one.
  static const Json empty = Json::object();
  const Json& v = templateField(footer, key);
  return v.is_object() ? v : empty;
}

// These words must stay in step with the ones label() names; fromJson drops a handle whose type is
// not listed here.
bool isSocialType(const QString& t) {
  return t == u"instagram" || t == u"tiktok" || t == u"facebook" || t == u"whatsapp" || t == u"x";
}

// The Arabic or English text, trimmed, else the other one.
QString inLanguage(bool arabic, const QString& ar, const QString& en) {
  // Trimming comes before the emptiness test, so a text of spaces counts as missing and the other
  // language is used.
  const QString first = (arabic ? ar : en).trimmed();
  if (!first.isEmpty()) return first;
  return (arabic ? en : ar).trimmed();
}

std::string utf8(const QString& s) { return s.toStdString(); }

}  // namespace

// An unknown word is read as landing instead of failing. Since landing is also the fallback, each
// of the six modes survives wire() followed by fromWire().
ReceiptQrMode ReceiptQrModeX::fromWire(const Json& value) {
  const auto t = coerceString(value);
  if (!t) return ReceiptQrMode::landing;
  if (*t == u"none") return ReceiptQrMode::none;
  if (*t == u"order") return ReceiptQrMode::order;
  if (*t == u"zatca") return ReceiptQrMode::zatca;
  if (*t == u"review") return ReceiptQrMode::review;
  if (*t == u"custom") return ReceiptQrMode::custom;
  return ReceiptQrMode::landing;
}

QString ReceiptQrModeX::wire(ReceiptQrMode mode) {
  switch (mode) {
    case ReceiptQrMode::none: return QStringLiteral("none");
    case ReceiptQrMode::landing: return QStringLiteral("landing");
    case ReceiptQrMode::order: return QStringLiteral("order");
    case ReceiptQrMode::zatca: return QStringLiteral("zatca");
    case ReceiptQrMode::review: return QStringLiteral("review");
    case ReceiptQrMode::custom: return QStringLiteral("custom");
  }
  // Reached only for a value outside the enumerators. The switch has no default case, so compilers
  // can warn when a new mode is left out.
  return QStringLiteral("landing");
}

QString ReceiptSocialHandle::label() const {
  if (type == u"instagram") return QStringLiteral("Instagram");
  if (type == u"tiktok") return QStringLiteral("TikTok");
  if (type == u"facebook") return QStringLiteral("Facebook");
  if (type == u"whatsapp") return QStringLiteral("WhatsApp");
  if (type == u"x") return QStringLiteral("X");
  return type;
}

QString ReceiptSocialHandle::display() const {
  const QString h = handle.trimmed();
  // WhatsApp handles are phone numbers, so no "@" is added; "@shop" stays as it is and "shop"
  // becomes "@shop".
  if (type == u"whatsapp" || h.startsWith(u'@')) return h;
  return u'@' + h;
}

// Starts from a default-constructed value and overwrites it key by key. legalLocked is not read,
// so it stays false until the country rules are applied again.
ReceiptSettings ReceiptSettings::fromJson(const Json& j) {
  ReceiptSettings s;
  s.showLogo = templateFlag(j, "show_logo", true);
  s.showStoreName = templateFlag(j, "show_store_name", true);
  s.showBranchName = templateFlag(j, "show_branch_name", true);
  s.showAddress = templateFlag(j, "show_address", true);
  s.showPhone = templateFlag(j, "show_phone", true);
  s.showTaxNumber = templateFlag(j, "show_tax_number", true);
  s.showCashierName = templateFlag(j, "show_cashier_name", true);
  s.showCustomer = templateFlag(j, "show_customer", true);
  s.showOrderType = templateFlag(j, "show_order_type", true);
  s.showItemUnitPrice = templateFlag(j, "show_item_unit_price", true);
  s.showTaxBreakdown = templateFlag(j, "show_tax_breakdown", true);
  s.showPaymentBlock = templateFlag(j, "show_payment_block", true);
  s.showItemNotes = templateFlag(j, "show_item_notes", true);
  s.showItemOptions = templateFlag(j, "show_item_options", true);
  s.headerNoteAr = templateText(j, "header_note_ar", {});
  s.headerNoteEn = templateText(j, "header_note_en", {});
  // The fallback is the member's own default, so the standard title is written in one place, the
  // header.
  s.invoiceTitleAr = templateText(j, "invoice_title_ar", s.invoiceTitleAr);
  s.invoiceTitleEn = templateText(j, "invoice_title_en", s.invoiceTitleEn);
  s.qrMode = ReceiptQrModeX::fromWire(templateField(j, "qr_mode"));
  // fromWire would turn a missing or blank value into landing, which would look like a real choice
  // by the owner. Testing for blank first keeps the field empty instead.
  if (auto owner = coerceString(templateField(j, "owner_qr_mode")); owner && !owner->trimmed().isEmpty())
    s.ownerQrMode = ReceiptQrModeX::fromWire(templateField(j, "owner_qr_mode"));
  s.qrUrl = templateText(j, "qr_url", {});
  s.qrCaptionAr = templateText(j, "qr_caption_ar", {});
  s.qrCaptionEn = templateText(j, "qr_caption_en", {});
  s.preset = templateChoice(j, "preset", QStringLiteral("classic"), {"classic", "simple", "detailed"});
  s.language = templateChoice(j, "language", QStringLiteral("store"), {"store", "ar", "en", "both"});
  s.logoSize = templateChoice(j, "logo_size", QStringLiteral("m"), {"s", "m"});
  s.showCrNumber = templateFlag(j, "show_cr_number", true);
  s.showTable = templateFlag(j, "show_table", true);

  static const Json noFooter = Json::object();
  const Json& footerValue = templateField(j, "footer");
  const Json& footer = footerValue.is_object() ? footerValue : noFooter;
  const Json& thanks = footerBlock(footer, "thanks");
  s.footer.thanksOn = footerOn(thanks, true);
  // The text inside the footer block wins over the older flat key whenever its key is present,
  // even if it is empty. A thank-you text the owner cleared therefore stays cleared instead of
  // returning to the default.
  s.footerNoteAr = thanks.contains("ar") ? footerText(thanks, "ar")
                                         : templateText(j, "footer_note_ar", s.footerNoteAr);
  s.footerNoteEn = thanks.contains("en") ? footerText(thanks, "en")
                                         : templateText(j, "footer_note_en", s.footerNoteEn);
  const Json& social = footerBlock(footer, "social");
  if (const Json& items = templateField(social, "items"); items.is_array()) {
    for (const Json& item : items) {
      if (!item.is_object()) continue;
      const QString type = coerceString(templateField(item, "type")).value_or(QString());
      const QString handle = coerceString(templateField(item, "handle")).value_or(QString()).trimmed();
      // Unusable entries are skipped before the limit is checked, so they take up no place: an
      // unknown type followed by instagram, tiktok and x keeps instagram and tiktok.
      if (!isSocialType(type) || handle.isEmpty()) continue;
      s.footer.social.push_back({type, handle});
      if (int(s.footer.social.size()) == kMaxSocialHandles) break;
    }
  }
  const Json& socialOn = templateField(social, "on");
  // Switching on takes an explicit true or a number other than 0; a missing value or a text counts
  // as off.
  const bool askedOn = (socialOn.is_boolean() && socialOn.get<bool>()) ||
                       (socialOn.is_number() && socialOn.get<double>() != 0.0);
  // Evaluated after the loop because it depends on which handles were kept. Without a handle the
  // block would print empty.
  s.footer.socialOn = askedOn && !s.footer.social.empty();
  const Json& wifi = footerBlock(footer, "wifi");
  s.footer.wifiOn = footerOn(wifi, false);
  s.footer.wifiSsid = footerText(wifi, "ssid");
  s.footer.wifiPassword = footerText(wifi, "password");
  const Json& promo = footerBlock(footer, "promo");
  s.footer.promoOn = footerOn(promo, false);
  s.footer.promoAr = footerText(promo, "ar");
  s.footer.promoEn = footerText(promo, "en");
  const Json& policy = footerBlock(footer, "policy");
  s.footer.policyOn = footerOn(policy, false);
  s.footer.policyAr = footerText(policy, "ar");
  s.footer.policyEn = footerText(policy, "en");

  // The bounds repeat the ranges noted beside the fields in the header; change both together.
  s.copies = templateCount(j, "copies", 1, 1, 5);
  s.fontScalePct = templateCount(j, "font_scale_pct", 100, 85, 130);
  // Only the exact text "mm58" selects the narrow paper; a missing or unknown value gives mm80.
  const Json& paper = templateField(j, "paper_size");
  s.paperSize = paper.is_string() && paper.get_ref<const std::string&>() == "mm58" ? PrinterPaperSize::mm58
                                                                                   : PrinterPaperSize::mm80;
  // Three states are kept: true, false and none. Null, an array or an object leaves none, so the
  // device's own printer setup decides.
  if (const Json& v = templateField(j, "auto_print_on_order_create"); !v.is_null())
    s.autoPrintOnOrderCreate = templateFlagValue(v);
  s.autoPrintIncomingOrders = templateFlag(j, "auto_print_incoming_orders", false);
  s.invertColors = templateFlag(j, "invert_colors", false);
  if (auto t = coerceString(templateField(j, "updated_at"))) {
    const QDateTime at = QDateTime::fromString(t->trimmed(), Qt::ISODateWithMs);
    // An unreadable date leaves updatedAt empty and does not affect the other fields.
    if (at.isValid()) s.updatedAt = at;
  }
  const Json& branding = templateField(j, "branding_printed");
  // Only a JSON false turns the branding off; 0, the text "false" or a missing key leaves it
  // printed.
  s.brandingPrinted = !(branding.is_boolean() && !branding.get<bool>());
  return s;
}

// ordered_json keeps keys in the order they are inserted, so moving an assignment changes the
// encoded text. legalLocked is left out because it follows from the country rules, not from the
// store's choice.
Json ReceiptSettings::toJson() const {
  Json j = Json::object();
  j["show_logo"] = showLogo;
  j["show_store_name"] = showStoreName;
  j["show_branch_name"] = showBranchName;
  j["show_address"] = showAddress;
  j["show_phone"] = showPhone;
  j["show_tax_number"] = showTaxNumber;
  j["show_cashier_name"] = showCashierName;
  j["show_customer"] = showCustomer;
  j["show_order_type"] = showOrderType;
  j["show_item_unit_price"] = showItemUnitPrice;
  j["show_tax_breakdown"] = showTaxBreakdown;
  j["show_payment_block"] = showPaymentBlock;
  j["show_item_notes"] = showItemNotes;
  j["show_item_options"] = showItemOptions;
  j["header_note_ar"] = utf8(headerNoteAr);
  j["header_note_en"] = utf8(headerNoteEn);
  // Written here and again under footer.thanks; fromJson prefers the nested copy.
  j["footer_note_ar"] = utf8(footerNoteAr);
  j["footer_note_en"] = utf8(footerNoteEn);
  j["invoice_title_ar"] = utf8(invoiceTitleAr);
  j["invoice_title_en"] = utf8(invoiceTitleEn);
  j["qr_mode"] = utf8(ReceiptQrModeX::wire(qrMode));
  // The key is left out when there is no owner choice, and fromJson reads its absence back as
  // none.
  if (ownerQrMode) j["owner_qr_mode"] = utf8(ReceiptQrModeX::wire(*ownerQrMode));
  j["qr_url"] = utf8(qrUrl);
  j["qr_caption_ar"] = utf8(qrCaptionAr);
  j["qr_caption_en"] = utf8(qrCaptionEn);
  j["schema"] = kSchema;
  j["preset"] = utf8(preset);
  j["language"] = utf8(language);
  j["logo_size"] = utf8(logoSize);
  j["show_cr_number"] = showCrNumber;
  j["show_table"] = showTable;

  // Created as an array so that an empty list is written as [] and not as null.
  Json items = Json::array();
  for (const ReceiptSocialHandle& h : footer.social) items.push_back(Json{{"type", utf8(h.type)}, {"handle", utf8(h.handle)}});
  Json f = Json::object();
  // A braced list whose entries are all pairs starting with a text becomes a JSON object, not an
  // array.
  f["thanks"] = Json{{"on", footer.thanksOn}, {"ar", utf8(footerNoteAr)}, {"en", utf8(footerNoteEn)}};
  // Applies the same condition as fromJson, so a block without handles is written as off and reads
  // back the same.
  f["social"] = Json{{"on", footer.socialOn && !footer.social.empty()}, {"items", std::move(items)}};
  f["wifi"] = Json{{"on", footer.wifiOn}, {"ssid", utf8(footer.wifiSsid)}, {"password", utf8(footer.wifiPassword)}};
  f["promo"] = Json{{"on", footer.promoOn}, {"ar", utf8(footer.promoAr)}, {"en", utf8(footer.promoEn)}};
  f["policy"] = Json{{"on", footer.policyOn}, {"ar", utf8(footer.policyAr)}, {"en", utf8(footer.policyEn)}};
  j["footer"] = std::move(f);

  j["copies"] = copies;
  j["font_scale_pct"] = fontScalePct;
  j["paper_size"] = utf8(printerPaperSizeName(paperSize));
  // None is written as an explicit null, which fromJson turns back into none.
  j["auto_print_on_order_create"] = autoPrintOnOrderCreate ? Json(*autoPrintOnOrderCreate) : Json();
  j["auto_print_incoming_orders"] = autoPrintIncomingOrders;
  j["invert_colors"] = invertColors;
  // The milliseconds are kept because the reader uses the same format; without them the time read
  // back could differ.
  j["updated_at"] = updatedAt ? Json(utf8(updatedAt->toString(Qt::ISODateWithMs))) : Json();
  j["branding_printed"] = brandingPrinted;
  return j;
}

QString ReceiptSettings::encode() const { return QString::fromStdString(toJson().dump()); }

ReceiptSettings ReceiptSettings::decode(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  // The last argument turns off exceptions, so broken text comes back as a discarded value, tested
  // on the next line.
  const Json j = Json::parse(trimmed.toStdString(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return {};
  return fromJson(j);
}

ReceiptSettings ReceiptSettings::copyWith(const Changes& c) const {
  ReceiptSettings s = *this;
  if (c.autoPrintIncomingOrders) s.autoPrintIncomingOrders = *c.autoPrintIncomingOrders;
  // The optional itself is assigned, not its content, because the target field is optional too.
  // The test before it means an empty change cannot reset the field to none; ownerQrMode works the
  // same way.
  if (c.autoPrintOnOrderCreate) s.autoPrintOnOrderCreate = c.autoPrintOnOrderCreate;
  if (c.brandingPrinted) s.brandingPrinted = *c.brandingPrinted;
  if (c.copies) s.copies = *c.copies;
  if (c.invertColors) s.invertColors = *c.invertColors;
  if (c.invoiceTitleAr) s.invoiceTitleAr = *c.invoiceTitleAr;
  if (c.invoiceTitleEn) s.invoiceTitleEn = *c.invoiceTitleEn;
  if (c.legalLocked) s.legalLocked = *c.legalLocked;
  if (c.ownerQrMode) s.ownerQrMode = c.ownerQrMode;
  if (c.paperSize) s.paperSize = *c.paperSize;
  if (c.qrMode) s.qrMode = *c.qrMode;
  if (c.showTaxBreakdown) s.showTaxBreakdown = *c.showTaxBreakdown;
  if (c.showTaxNumber) s.showTaxNumber = *c.showTaxNumber;
  return s;
}

// Gives the trimmed link when it can be used as it stands, else nothing, so a caller needs no
// checks of its own. A text of 200 characters passes the length test and one of 201 does not.
std::optional<QString> ReceiptSettings::storeQrUrl() const {
  const QString t = qrUrl.trimmed();
  if (t.isEmpty() || t.size() > kMaxQrUrlLength) return std::nullopt;
  const QUrl url(t, QUrl::StrictMode);
  // A host is required as well, since a link with just a scheme and a path leads nowhere.
  if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) return std::nullopt;
  return t;
}

bool ReceiptSettings::isLinkMode(ReceiptQrMode mode) {
  // The order and zatca modes are excluded along with none, so the store's link is not meant for
  // them.
  return mode == ReceiptQrMode::landing || mode == ReceiptQrMode::review || mode == ReceiptQrMode::custom;
}

QString ReceiptSettings::qrCaption(bool arabic) const { return inLanguage(arabic, qrCaptionAr, qrCaptionEn); }
QString ReceiptSettings::invoiceTitle(bool arabic) const { return inLanguage(arabic, invoiceTitleAr, invoiceTitleEn); }
QString ReceiptSettings::footerNote(bool arabic) const { return inLanguage(arabic, footerNoteAr, footerNoteEn); }

// Clamped again because the field can be set without going through fromJson: 115 gives 1.15 and
// 200 gives 1.3.
double ReceiptSettings::fontScale() const { return std::clamp(fontScalePct, 85, 130) / 100.0; }

QStringList ReceiptSettings::slotLines(const QString& arabic, const QString& english, bool both, bool arabicReceipt) {
  const QString ar = arabic.trimmed();
  const QString en = english.trimmed();
  // The receipt's language leads when it has text; otherwise the other one takes its place. On an
  // English receipt Arabic leads only if the English text is blank.
  const bool arabicFirst = arabicReceipt ? !ar.isEmpty() : en.isEmpty();
  const QString primary = arabicFirst ? ar : en;
  // Both texts are blank here, so the slot prints no line at all.
  if (primary.isEmpty()) return {};
  QStringList out{primary};
  const QString other = arabicFirst ? en : ar;
  // After a fallback the other text is the blank one, so a single line results even when both are
  // asked for. Identical texts are printed once.
  if (both && !other.isEmpty() && other != primary) out << other;
  return out;
}

}  // namespace vel
