/*
 * Turns the scan's enums and findings into text and JSON, and guesses from a printer's words
 * whether it is a receipt printer and how wide its paper is. Both guesses are plain substring
 * searches over word lists, so the order in which the lists are tried decides when a text matches
 * more than one. toJson takes its connection and health spellings from the name functions, so a
 * name changed there changes the JSON too.
 */
#include "features/printing/scan/scan_models.h"

#include <array>

namespace vel {

QString scanStepName(ScanStep s)
{
  switch (s) {
    case ScanStep::local: return QStringLiteral("local");
    case ScanStep::saved: return QStringLiteral("saved");
    case ScanStep::arp: return QStringLiteral("arp");
    case ScanStep::sweep: return QStringLiteral("sweep");
    case ScanStep::mdns: return QStringLiteral("mdns");
    case ScanStep::manual: return QStringLiteral("manual");
  }
  return {};
}

QString scanHealthName(ScanHealth h)
{
  switch (h) {
    case ScanHealth::ready: return QStringLiteral("ready");
    case ScanHealth::busy: return QStringLiteral("busy");
    case ScanHealth::offline: return QStringLiteral("offline");
    case ScanHealth::coverOpen: return QStringLiteral("coverOpen");
    case ScanHealth::paperLow: return QStringLiteral("paperLow");
    case ScanHealth::paperOut: return QStringLiteral("paperOut");
    case ScanHealth::unknown: return QStringLiteral("unknown");
  }
  return {};
}

QString scanConnectionName(ScanConnection c)
{
  switch (c) {
    case ScanConnection::lan: return QStringLiteral("lan");
    case ScanConnection::usb: return QStringLiteral("usb");
    case ScanConnection::usbRaw: return QStringLiteral("usbRaw");
    case ScanConnection::serial: return QStringLiteral("serial");
    case ScanConnection::bluetooth: return QStringLiteral("bluetooth");
    case ScanConnection::shared: return QStringLiteral("shared");
    case ScanConnection::spoolerLan: return QStringLiteral("spoolerLan");
    case ScanConnection::other: return QStringLiteral("other");
  }
  return {};
}

// An optional field that is unset leaves its key out instead of writing null. savedProfileId is
// not part of the JSON.
nlohmann::ordered_json ScanFinding::toJson() const
{
  nlohmann::ordered_json j;
  j["key"] = key.toStdString();
  j["name"] = name.toStdString();
  j["connection"] = scanConnectionName(connection).toStdString();
  if (host) j["host"] = host->toStdString();
  if (port) j["port"] = *port;
  if (system) j["system"] = system->toStdString();
  if (mac) j["mac"] = mac->toStdString();
  if (model) j["model"] = model->toStdString();
  if (maker) j["maker"] = maker->toStdString();
  if (paper) j["paper"] = *paper;
  j["verified"] = verified;
  j["pos"] = pos;
  j["health"] = scanHealthName(health).toStdString();
  // Made an array explicitly, so that a finding without steps gives [] where a default JSON value
  // would give null.
  nlohmann::ordered_json s = nlohmann::ordered_json::array();
  for (const QString& step : steps) s.push_back(step.toStdString());
  j["steps"] = s;
  if (movedFrom) j["moved_from"] = movedFrom->toStdString();
  return j;
}

// The exclusion words go first and win: "XP-80 (redirected 2)" contains "xp-" but also
// "redirected", so the answer is false. A text that matches neither list, an empty one included,
// is false as well.
bool looksLikePosQueue(const QString& text)
{
  const QString t = text.toLower();
  // The text is lower-cased, so the words must be lower case. Keep the array size equal to the
  // number of words: a slot left over would be a null pointer, read as an empty string that every
  // text contains.
  static constexpr std::array<const char*, 15> kNotPos{
      "pdf",    "xps",   "onenote", "fax",    "anydesk", "teamviewer",     "send to",        "adobe",
      "cutepdf", "nitro", "foxit",   "snagit", "remote desktop", "redirected", "microsoft print"};
  // The blank at the end of "star " matters: it matches "Star TSP100" but not "StarTech".
  static constexpr std::array<const char*, 43> kPos{
      "pos",       "xp-",      "xprinter", "thermal",  "receipt",     "80mm",     "58mm",        "80 mm",
      "58 mm",     "tm-",      "epson tm", "star ",    "tsp",         "generic / text", "text only", "rongta",
      "gprinter",  "gp-",      "sunmi",    "bixolon",  "srp-",        "citizen",  "ct-s",        "hprt",
      "zjiang",    "zj-",      "printer-80", "printer-58", "esc/pos", "escpos",   "kitchen",     "rp80",
      "rp58",      "black copper", "munbyn", "hoin",   "netum",       "sewoo",    "posiflex",    "custom ",
      "partner",   "winpos",   "x-printer"};
  for (const char* w : kNotPos)
    if (t.contains(QLatin1String(w))) return false;
  for (const char* w : kPos)
    if (t.contains(QLatin1String(w))) return true;
  return false;
}

// Upper case and without blanks, "pos 80" becomes "POS80" and gives 80. A missing or blank model,
// or one in neither list, gives none.
std::optional<int> paperFromModel(const std::optional<QString>& model)
{
  QString t = model.value_or(QString()).toUpper();
  t.remove(QLatin1Char(' '));
  if (t.isEmpty()) return std::nullopt;
  // Entries must be upper case and free of blanks, or they can never match. This list is searched
  // first: "XP-P801" contains "XP-P" from here and "P80" from the other list, and the answer is
  // 58.
  static constexpr std::array<const char*, 23> k58{
      "XP-58", "XP58",  "POS-58", "POS58", "58MM",         "ZJ-58",  "ZJ58",   "TM-P20",
      "TM-P60", "SM-L200", "SM-S2", "XP-P", "XP-E2",        "XP-P300", "MPT-II", "GP-58",
      "RP58",  "P58",   "INNERPRINTER", "PT-210", "PT210", "MTP-II", "RPP02"};
  // Some entries are only the start of a model name, so "TSP1" also covers "TSP143".
  static constexpr std::array<const char*, 48> k80{
      "XP-80",   "XP80",    "POS-80",  "POS80",   "80MM",    "ZJ-80",   "ZJ80",    "XP-Q",
      "XP-N160", "XP-C",    "XP-T",    "Q200",    "Q260",    "Q300",    "Q800",    "Q801",
      "Q808",    "Q838",    "Q90",     "K200",    "TM-T20",  "TM-T82",  "TM-T88",  "TM-T70",
      "TM-M30",  "TM-M10",  "TM-U220", "TSP1",    "TSP6",    "TSP7",    "TSP8",    "TSP14",
      "MC-PRINT3", "MCP31", "SRP-350", "SRP-330", "SRP-380", "CT-S310", "CT-S4",   "RP80",
      "GP-80",   "P80",     "TP80",    "T80",     "NT-80",   "RPP300",  "TM-M50",  "SRP-Q300"};
  for (const char* w : k58)
    if (t.contains(QLatin1String(w))) return 58;
  for (const char* w : k80)
    if (t.contains(QLatin1String(w))) return 80;
  return std::nullopt;
}

}  // namespace vel
