/*
 * Converts printer profiles between their JSON form and PrinterProfile, answers questions about
 * what a printer can do, and words printing errors. Reading has two levels of strictness: the
 * helpers that end in wrongKind() throw on a value of the wrong type, while the lenient ones
 * coerce it or fall back to a default. The detection of TSPL printers is shared: it corrects the
 * role while a profile is read and later rules out kitchen tickets. Error codes give both the
 * technical text for logs and the key of the text shown to the cashier.
 */
#include "features/printing/models/printer_profile.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <cmath>
#include <limits>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

const Json& profileField(const Json& j, const char* key) { return jsonField(j, key); }

// Names the key and the JSON type found, as in: printer profile: "port" is a string.
[[noreturn]] void wrongKind(const char* key, const Json& v) {
  throw PrinterProfileFormatError(std::string("printer profile: \"") + key + "\" is a " + v.type_name());
}

// A key that must be text: none when missing or null.
std::optional<QString> profileText(const Json& j, const char* key) {
  const Json& v = profileField(j, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) wrongKind(key, v);
  return QString::fromStdString(v.get<std::string>());
}

// Only a text of length zero counts as none; nothing is trimmed, so blanks are kept.
std::optional<QString> nonEmptyProfileText(const Json& j, const char* key) {
  auto t = profileText(j, key);
  if (t && t->isEmpty()) return std::nullopt;
  return t;
}

// A key that must be a number: none when missing or null.
std::optional<double> profileNumber(const Json& j, const char* key) {
  const Json& v = profileField(j, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) wrongKind(key, v);
  return v.get<double>();
}

// Cuts towards zero and saturates: 9100.9 gives 9100, 1e12 gives the largest int, NaN or infinity
// gives 0. The limits are tested before the cast because converting a double outside the range of
// int is undefined behaviour.
int truncatedInt(double d) {
  if (!std::isfinite(d)) return 0;
  const double t = std::trunc(d);
  if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(t);
}

// Any JSON value as trimmed text; empty counts as none.
std::optional<QString> lenientProfileText(const Json& j, const char* key) {
  auto t = coerceString(profileField(j, key));
  if (!t) return std::nullopt;
  QString s = t->trimmed();
  if (s.isEmpty()) return std::nullopt;
  return s;
}

// Only a JSON true counts; 1 and "true" read as false.
bool onlyTrue(const Json& j, const char* key) {
  const Json& v = profileField(j, key);
  return v.is_boolean() && v.get<bool>();
}

// Compiled once, on first use. The word boundaries make a model number match as a whole word:
// "XP-420B" matches through 4[2-7]\d and the optional B, while "XP-Q808K" does not, since a Q
// follows the dash.
const QRegularExpression& tsplPattern() {
  static const QRegularExpression re(
      QStringLiteral("\\b(TSC|TSPL|TTP-?\\d|TE2\\d\\d|TDP-?\\d|TA2\\d\\d|DA2\\d\\d|"
                     "XP-?(?:2[34]\\d|3[67]\\d|4[2-7]\\d|DT\\d{3}|TT\\d{3})B?)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression& otherLabelLanguagePattern() {
  static const QRegularExpression re(QStringLiteral("\\b(Zebra|ZD\\d|ZT\\d|GK4|GC4|GX4|Godex|Argox)\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

}  // namespace

QString printerTransportName(PrinterTransport t) {
  switch (t) {
    case PrinterTransport::bluetooth: return QStringLiteral("bluetooth");
    case PrinterTransport::network: return QStringLiteral("network");
    case PrinterTransport::system: return QStringLiteral("system");
    case PrinterTransport::usb: return QStringLiteral("usb");
  }
  return QStringLiteral("network");
}

QString printerPaperSizeName(PrinterPaperSize p) {
  return p == PrinterPaperSize::mm58 ? QStringLiteral("mm58") : QStringLiteral("mm80");
}

QString printerRoleName(PrinterRole r) {
  switch (r) {
    case PrinterRole::receipt: return QStringLiteral("receipt");
    case PrinterRole::kitchen: return QStringLiteral("kitchen");
    case PrinterRole::label: return QStringLiteral("label");
    case PrinterRole::bar: return QStringLiteral("bar");
  }
  return QStringLiteral("receipt");
}

QString printerLanguageName(PrinterLanguage l) {
  switch (l) {
    case PrinterLanguage::automatic: return QStringLiteral("auto");
    case PrinterLanguage::escpos: return QStringLiteral("escpos");
    case PrinterLanguage::tspl: return QStringLiteral("tspl");
  }
  return QStringLiteral("auto");
}

PrinterTransport PrinterTransportX::fromPrefs(const std::optional<QString>& name) {
  if (!name) return PrinterTransport::network;
  if (*name == u"bluetooth") return PrinterTransport::bluetooth;
  if (*name == u"system") return PrinterTransport::system;
  if (*name == u"usb") return PrinterTransport::usb;
  return PrinterTransport::network;
}

PrinterPaperSize PrinterPaperSizeX::fromName(const QString& name) {
  return name == u"mm58" ? PrinterPaperSize::mm58 : PrinterPaperSize::mm80;
}

// The comparison is case-sensitive, so "Kitchen" gives none. The names come from
// printerRoleName(), which keeps reading and writing in step; a new role has to be added to this
// list as well.
std::optional<PrinterRole> PrinterRoleX::exact(const QString& key) {
  for (PrinterRole r : {PrinterRole::receipt, PrinterRole::kitchen, PrinterRole::label, PrinterRole::bar})
    if (key == printerRoleName(r)) return r;
  return std::nullopt;
}

PrinterRole PrinterRoleX::fromKey(const QString& key) { return exact(key).value_or(PrinterRole::receipt); }

PrinterLanguage PrinterLanguageX::fromName(const QString& name) {
  if (name == u"escpos") return PrinterLanguage::escpos;
  if (name == u"tspl") return PrinterLanguage::tspl;
  return PrinterLanguage::automatic;
}

bool looksLikeTsplModel(const QString& text) { return tsplPattern().match(text).hasMatch(); }

// The order of steps matters: the roles list is read before the single role, which may borrow from
// it, and the TSPL check at the end needs language, model and name already filled in.
PrinterProfile PrinterProfile::fromJson(const Json& j) {
  PrinterProfile p;

  // Unknown role names are dropped; the order and any duplicates of the known ones are kept.
  std::vector<PrinterRole> roles;
  bool hasRoles = false;
  if (const Json& rv = profileField(j, "roles"); rv.is_array()) {
    hasRoles = true;
    for (const Json& e : rv)
      if (auto name = coerceString(e))
        if (auto role = PrinterRoleX::exact(*name)) roles.push_back(*role);
  }

  // An empty array gives an empty set, which is not the same as no set: toJson() writes the first
  // as an empty array and leaves the key out for the second.
  if (const Json& pv = profileField(j, "product_ids"); pv.is_array()) {
    QSet<QString> ids;
    for (const Json& e : pv)
      if (auto id = coerceString(e)) ids.insert(*id);
    p.productIds = std::move(ids);
  }

  // A language that is not text keeps the automatic default instead of throwing.
  if (const Json& lv = profileField(j, "language"); lv.is_string())
    p.language = PrinterLanguageX::fromName(QString::fromStdString(lv.get<std::string>()));

  // An empty id is replaced just like a missing one.
  if (auto id = nonEmptyProfileText(j, "id")) {
    p.id = *id;
  } else {
    p.id = QString::number(Clock::nowMs());
  }
  // A blank name keeps the default "Printer".
  if (auto name = profileText(j, "name"); name && !name->trimmed().isEmpty()) p.name = name->trimmed();
  p.transport = PrinterTransportX::fromPrefs(profileText(j, "transport"));
  p.host = nonEmptyProfileText(j, "host");
  if (auto port = profileNumber(j, "port")) p.port = truncatedInt(*port);
  p.macAddress = nonEmptyProfileText(j, "macAddress");
  if (auto paper = coerceString(profileField(j, "paperSize"))) p.paperSize = PrinterPaperSizeX::fromName(*paper);
  p.isDefault = onlyTrue(j, "isDefault");

  // A role given as text wins even when it is unknown: "cashier" with roles ["kitchen"] gives
  // receipt. Only without a text role does the first entry of roles decide, here kitchen.
  if (const Json& rv = profileField(j, "role"); rv.is_string()) {
    p.role = PrinterRoleX::fromKey(QString::fromStdString(rv.get<std::string>()));
  } else if (!roles.empty()) {
    p.role = roles.front();
  }
  // The list is moved out only after its front was read above. A list with no known role leaves
  // roles unset, so takesKitchenTickets() is false for it.
  if (hasRoles && !roles.empty()) p.roles = std::move(roles);

  p.stationId = lenientProfileText(j, "station_id");
  p.stationName = lenientProfileText(j, "station_name");
  p.model = lenientProfileText(j, "model");
  p.labelSize = lenientProfileText(j, "label_size");
  p.labelFlip = onlyTrue(j, "label_flip");
  // Two resolutions are known here: exactly 300 is kept, and every other number, 600 for instance,
  // becomes 203.
  if (auto dpi = profileNumber(j, "label_dpi")) p.labelDpi = *dpi == 300.0 ? 300 : 203;
  p.labelImageMode = onlyTrue(j, "label_image_mode");

  // A TSPL printer only ever prints labels, whatever role it was saved with.
  if (p.isTspl() && p.role != PrinterRole::label) p.role = PrinterRole::label;
  return p;
}

Json PrinterProfile::toJson() const {
  // Used for host and macAddress, whose keys are written even without a value, as null. The other
  // optional members are left out when unset.
  const auto optText = [](const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); };
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["name"] = name.toStdString();
  j["transport"] = printerTransportName(transport).toStdString();
  j["host"] = optText(host);
  j["port"] = port;
  j["macAddress"] = optText(macAddress);
  j["paperSize"] = printerPaperSizeName(paperSize).toStdString();
  j["isDefault"] = isDefault;
  j["role"] = printerRoleName(role).toStdString();
  if (roles) {
    Json list = Json::array();
    for (PrinterRole r : *roles) list.push_back(printerRoleName(r).toStdString());
    j["roles"] = std::move(list);
  }
  if (productIds) {
    // A QSet has no fixed iteration order; sorting makes equal profiles produce the same JSON.
    QStringList sorted(productIds->begin(), productIds->end());
    sorted.sort();
    Json list = Json::array();
    for (const QString& s : sorted) list.push_back(s.toStdString());
    j["product_ids"] = std::move(list);
  }
  if (stationId) j["station_id"] = stationId->toStdString();
  if (stationName) j["station_name"] = stationName->toStdString();
  if (model) j["model"] = model->toStdString();
  // From here on a setting at its default is not written, and fromJson() fills in the same
  // default. Changing a default in the struct would therefore change the meaning of profiles
  // already stored.
  if (language != PrinterLanguage::automatic) j["language"] = printerLanguageName(language).toStdString();
  if (labelSize) j["label_size"] = labelSize->toStdString();
  if (labelFlip) j["label_flip"] = true;
  if (labelImageMode) j["label_image_mode"] = true;
  if (labelDpi != 203) j["label_dpi"] = labelDpi;
  return j;
}

// Fields not set here keep their member defaults. isSeededPlaceholder() compares against this
// value, so after an edit here a profile saved with the earlier values no longer counts as the
// placeholder.
PrinterProfile PrinterProfile::seededDefault() {
  PrinterProfile p;
  p.id = QStringLiteral("lab-lan-xp-q808k");
  p.name = QStringLiteral("XP-Q808K LAN");
  p.transport = PrinterTransport::network;
  p.host = QStringLiteral("192.168.0.50");
  p.port = 9100;
  p.paperSize = PrinterPaperSize::mm80;
  p.isDefault = true;
  p.role = PrinterRole::receipt;
  return p;
}

bool PrinterProfile::isSeededPlaceholder() const {
  // Levelling the default flag on a copy lets the member-wise comparison cover all other fields; a
  // different port alone makes the answer false.
  PrinterProfile asSeeded = *this;
  asSeeded.isDefault = true;
  return asSeeded == seededDefault();
}

// The values are taken as given: the choice between 203 and 300 dpi and the label role of a TSPL
// printer are applied in fromJson(), not here. Fields that Changes does not have, such as id and
// name, carry over.
PrinterProfile PrinterProfile::copyWith(const Changes& c) const {
  PrinterProfile p = *this;
  if (c.host) p.host = c.host;
  if (c.isDefault) p.isDefault = *c.isDefault;
  if (c.labelDpi) p.labelDpi = *c.labelDpi;
  if (c.labelFlip) p.labelFlip = *c.labelFlip;
  if (c.labelImageMode) p.labelImageMode = *c.labelImageMode;
  if (c.labelSize) p.labelSize = c.labelSize;
  if (c.language) p.language = *c.language;
  if (c.macAddress) p.macAddress = c.macAddress;
  if (c.paperSize) p.paperSize = *c.paperSize;
  if (c.port) p.port = *c.port;
  if (c.role) p.role = *c.role;
  if (c.roles) p.roles = c.roles;
  return p;
}

QString PrinterProfile::addressLabel() const {
  const QString h = host.value_or(QString()).trimmed();
  switch (transport) {
    // A USB printer keeps its identity in host, as parts separated by colons. The second and third
    // are shown: "x:1234:5678" gives "USB 1234:5678". With fewer than three parts only "USB" is
    // left to show.
    case PrinterTransport::usb: {
      const QStringList parts = h.split(u':');
      if (parts.size() < 3) return QStringLiteral("USB");
      return QStringLiteral("USB ") + parts.at(1) + u':' + parts.at(2);
    }
    case PrinterTransport::system:
      return h.isEmpty() ? QStringLiteral("—") : h;
    case PrinterTransport::network:
      // The port is shown even without a host, which gives "—:9100".
      return (h.isEmpty() ? QStringLiteral("—") : h) + u':' + QString::number(port);
    case PrinterTransport::bluetooth: {
      const QString mac = macAddress.value_or(QString()).trimmed();
      return mac.isEmpty() ? QStringLiteral("—") : mac;
    }
  }
  return QStringLiteral("—");
}

// An explicit language settles it; only automatic looks at the texts. The space between model and
// name keeps the word boundaries of the pattern: model "TSC" with name "Shop" matches, while
// "TSCShop" would not.
bool PrinterProfile::isTspl() const {
  if (language == PrinterLanguage::tspl) return true;
  if (language == PrinterLanguage::escpos) return false;
  return looksLikeTsplModel(model.value_or(QString()) + u' ' + name);
}

// Only the roles list counts, not the single role: a profile with role kitchen and no list gives
// false. A TSPL printer is refused even when its list names the kitchen.
bool PrinterProfile::takesKitchenTickets() const {
  if (isTspl() || !roles) return false;
  for (PrinterRole r : *roles)
    if (r == PrinterRole::kitchen || r == PrinterRole::bar) return true;
  return false;
}

bool PrinterProfile::isUnsupportedLabelLanguage() const {
  // TSPL is ruled out first, so a text that matches both patterns counts as TSPL. Choosing a
  // language by hand also ends the warning: model "Godex" gives true on automatic and false once
  // escpos is set.
  if (language != PrinterLanguage::automatic || isTspl()) return false;
  return otherLabelLanguagePattern().match(model.value_or(QString()) + u' ' + name).hasMatch();
}

QString printerErrorCodeName(PrinterErrorCode code) {
  switch (code) {
    case PrinterErrorCode::permissionDenied: return QStringLiteral("permissionDenied");
    case PrinterErrorCode::bluetoothDisabled: return QStringLiteral("bluetoothDisabled");
    case PrinterErrorCode::printerNotPaired: return QStringLiteral("printerNotPaired");
    case PrinterErrorCode::unsupportedPrinter: return QStringLiteral("unsupportedPrinter");
    case PrinterErrorCode::connectionFailed: return QStringLiteral("connectionFailed");
    case PrinterErrorCode::notConnected: return QStringLiteral("notConnected");
    case PrinterErrorCode::pdfConversionFailed: return QStringLiteral("pdfConversionFailed");
    case PrinterErrorCode::printFailed: return QStringLiteral("printFailed");
    case PrinterErrorCode::timeout: return QStringLiteral("timeout");
    case PrinterErrorCode::ioError: return QStringLiteral("ioError");
    case PrinterErrorCode::networkUnreachable: return QStringLiteral("networkUnreachable");
    case PrinterErrorCode::partialWrite: return QStringLiteral("partialWrite");
  }
  return QStringLiteral("printFailed");
}

// what_ is built from toString(), which reads code_ and message_; the class must keep declaring it
// after them.
PrinterException::PrinterException(PrinterErrorCode code, QString message, std::optional<QString> cause)
    : code_(code), message_(std::move(message)), cause_(std::move(cause)), what_(toString().toUtf8()) {}

// The cause is not part of this text; whoever logs it has to read cause() separately.
QString PrinterException::toString() const {
  return QStringLiteral("PrinterException(PrinterErrorCode.") + printerErrorCodeName(code_) + QStringLiteral("): ") +
         message_;
}

QString PrinterException::localized() const { return PrinterErrorL10n::localized(code_); }

// The returned sentence is itself the lookup key, so rewording it here also needs the translations
// changed. Four codes share one text because each means the printer was not reached. A partial
// write has its own, since part of the job may already be on paper and a blind repeat could print
// it twice.
QString PrinterErrorL10n::key(PrinterErrorCode code) {
  switch (code) {
    case PrinterErrorCode::permissionDenied: return QStringLiteral("Bluetooth permission is required to print.");
    case PrinterErrorCode::bluetoothDisabled: return QStringLiteral("Bluetooth is turned off.");
    case PrinterErrorCode::printerNotPaired: return QStringLiteral("No paired Bluetooth printer found.");
    case PrinterErrorCode::connectionFailed:
    case PrinterErrorCode::notConnected:
    case PrinterErrorCode::timeout:
    case PrinterErrorCode::networkUnreachable: return QStringLiteral("Could not connect to the printer.");
    case PrinterErrorCode::partialWrite:
      return QStringLiteral("Printing stopped midway. Check the printer: was it printed? Print again only if not.");
    case PrinterErrorCode::unsupportedPrinter:
    case PrinterErrorCode::pdfConversionFailed:
    case PrinterErrorCode::printFailed:
    case PrinterErrorCode::ioError: break;
  }
  return QStringLiteral("Printing failed. Please try again.");
}

// Translated at each call and not stored, so the same exception can read differently after a
// language change.
QString PrinterErrorL10n::localized(PrinterErrorCode code) { return translate(key(code)); }

}  // namespace vel
