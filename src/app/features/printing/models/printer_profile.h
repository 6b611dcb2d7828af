#pragma once
// The shared value types of printing: how a printer is reached, how wide its
// paper is, what it serves, which command language it speaks, and the saved
// configuration of one printer. The profile's JSON is stored on the till and
// is also how profiles travel to and from the back end, so its keys and
// defaults are a wire format.
#include <QtCore/QSet>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

namespace vel {

enum class PrinterTransport { bluetooth, network, system, usb };
enum class PrinterPaperSize { mm58, mm80 };
enum class PrinterRole { receipt, kitchen, label, bar };
enum class PrinterLanguage { automatic, escpos, tspl };  // "auto" on the wire

QString printerTransportName(PrinterTransport t);
QString printerPaperSizeName(PrinterPaperSize p);
QString printerRoleName(PrinterRole r);
QString printerLanguageName(PrinterLanguage l);

struct PrinterTransportX {
  // "bluetooth", "system", "usb"; anything else (and nothing) is network.
  static PrinterTransport fromPrefs(const std::optional<QString>& name);
};
struct PrinterPaperSizeX {
  static PrinterPaperSize fromName(const QString& name);  // "mm58", else mm80
  // Raster width of every image sent to an ESC/POS printer.
  static int dotsWidth(PrinterPaperSize p) { return p == PrinterPaperSize::mm58 ? 384 : 576; }
};
struct PrinterRoleX {
  static PrinterRole fromKey(const QString& key);  // the role of that name, else receipt
  static std::optional<PrinterRole> exact(const QString& key);
};
struct PrinterLanguageX {
  static PrinterLanguage fromName(const QString& name);  // the language of that name, else auto
};

// A profile map whose "id", "name", "transport", "host", "macAddress",
// "port" or "label_dpi" holds a value of the wrong kind.
class PrinterProfileFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The TSPL model pattern found anywhere in the text, without regard to case.
bool looksLikeTsplModel(const QString& text);

struct PrinterProfile {
  QString id;
  QString name = QStringLiteral("Printer");
  PrinterTransport transport = PrinterTransport::network;
  std::optional<QString> host;
  int port = 9100;
  std::optional<QString> macAddress;
  PrinterPaperSize paperSize = PrinterPaperSize::mm80;
  bool isDefault = false;
  PrinterRole role = PrinterRole::receipt;
  std::optional<std::vector<PrinterRole>> roles;
  std::optional<QSet<QString>> productIds;
  std::optional<QString> stationId;
  std::optional<QString> stationName;
  std::optional<QString> model;
  PrinterLanguage language = PrinterLanguage::automatic;
  std::optional<QString> labelSize;
  bool labelFlip = false;
  int labelDpi = 203;
  bool labelImageMode = false;

  // Throws PrinterProfileFormatError for the wrongly typed keys above;
  // unknown role, language, paper or transport names take their defaults.
  // A missing "id" becomes the current time in milliseconds.
  static PrinterProfile fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;

  // The profile used when nothing is saved.
  static PrinterProfile seededDefault();
  // This is that profile as it came, which no person set up: only its
  // default flag may differ (a merge of the branch's profiles rewrites it).
  bool isSeededPlaceholder() const;

  // Each given value replaces the current one; a value not given keeps it,
  // so a copy cannot clear a field.
  struct Changes {
    std::optional<QString> host;
    std::optional<bool> isDefault;
    std::optional<int> labelDpi;
    std::optional<bool> labelFlip;
    std::optional<bool> labelImageMode;
    std::optional<QString> labelSize;
    std::optional<PrinterLanguage> language;
    std::optional<QString> macAddress;
    std::optional<PrinterPaperSize> paperSize;
    std::optional<int> port;
    std::optional<PrinterRole> role;
    std::optional<std::vector<PrinterRole>> roles;
  };
  PrinterProfile copyWith(const Changes& c) const;

  QString addressLabel() const;
  bool isTspl() const;
  bool takesKitchenTickets() const;
  // A label printer of another command language (Zebra, Godex, Argox) left
  // on automatic detection.
  bool isUnsupportedLabelLanguage() const;

  bool operator==(const PrinterProfile&) const = default;
};

// One paired Bluetooth printer from a scan.
struct PrinterDevice {
  QString name;
  QString address;
  bool operator==(const PrinterDevice&) const = default;
};

enum class PrinterErrorCode {
  permissionDenied,
  bluetoothDisabled,
  printerNotPaired,
  unsupportedPrinter,
  connectionFailed,
  notConnected,
  pdfConversionFailed,
  printFailed,
  timeout,
  ioError,
  networkUnreachable,
  partialWrite,
};

QString printerErrorCodeName(PrinterErrorCode code);

// The failure of every printing operation. The message is technical English
// for logs and the pending-print queue; the cashier sees localized().
class PrinterException : public std::exception {
 public:
  PrinterException(PrinterErrorCode code, QString message, std::optional<QString> cause = std::nullopt);

  PrinterErrorCode code() const { return code_; }
  const QString& message() const { return message_; }
  const std::optional<QString>& cause() const { return cause_; }
  // "PrinterException(PrinterErrorCode.timeout): <message>".
  QString toString() const;
  const char* what() const noexcept override { return what_.constData(); }
  QString localized() const;

 private:
  PrinterErrorCode code_;
  QString message_;
  std::optional<QString> cause_;
  QByteArray what_;
};

struct PrinterErrorL10n {
  // The translation key of the code (its English text).
  static QString key(PrinterErrorCode code);
  // The text in the current UI language.
  static QString localized(PrinterErrorCode code);
};

}  // namespace vel
