#pragma once
// The till's one printer service. Despite the name it serves every
// transport: Bluetooth (through the printer plugin), LAN (raw TCP), the
// system's print queues and USB. It keeps this till's printer preferences
// and profiles, connects to the chosen printer, and prints PDF pages and
// text tickets as ESC/POS, choosing between the LAN route, a print queue and
// its own connection.
//
// Every failure is a PrinterException. Preference reads answer their
// defaults on any failure and writes swallow theirs. Call on the UI thread;
// the service holds no lock, so callers keep prints in sequence.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/async_lane.h"
#include "features/printing/models/drawer_kick.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/print_pdf_options.h"
#include "features/printing/services/spooler/windows_print_router.h"
#include "features/printing/services/thermal_pdf_rasterizer.h"

namespace vel {

class AndroidUsbPrinter;
class BluetoothPrinterPlugin;
class CacheHelper;
class TcpLink;

struct PrinterPrefKeys {
  static inline const QString transport = QStringLiteral("preferred_printer_transport_v1");
  static inline const QString mac = QStringLiteral("preferred_printer_mac_v1");
  static inline const QString networkHost = QStringLiteral("preferred_network_printer_host_v1");
  static inline const QString networkPort = QStringLiteral("preferred_network_printer_port_v1");
  static inline const QString usbPrinter = QStringLiteral("preferred_usb_printer_v1");
  static inline const QString systemPrinter = QStringLiteral("preferred_system_printer_v1");
  static inline const QString paperSize = QStringLiteral("preferred_paper_size_v1");
  static inline const QString profiles = QStringLiteral("printer_profiles_v1");
  static inline const QString activeProfileId = QStringLiteral("active_printer_profile_id_v1");
  static inline const QString configured = QStringLiteral("printer_explicitly_configured_v1");
  static inline const QString migrationDone = QStringLiteral("printer_configured_legacy_migration_v1_done");
  static inline const QString autoPrintAfterOrder = QStringLiteral("auto_print_after_order_v1");
  static inline const QString invertPolarity = QStringLiteral("print_invert_polarity_v1");
  static inline const QString autoOpenDrawerOnCash = QStringLiteral("auto_open_drawer_on_cash_v1");
};

class BluetoothPosPrinterService {
 public:
  static inline const QString kDefaultHost = QStringLiteral("192.168.0.50");
  static constexpr int kDefaultPort = 9100;
  static constexpr qint64 kBluetoothConnectMs = 15'000;
  static constexpr qint64 kLookupMs = 3'000;
  static constexpr qint64 kLanConnectMs = 4'000;
  static constexpr qint64 kLanAttemptMs = 5'000;
  static constexpr qint64 kBluetoothDisconnectMs = 2'000;
  static constexpr qint64 kLanCloseMs = 3'000;
  static constexpr int kSliceBytes = 1024;
  static constexpr int kUsbSliceBytes = 4096;

  // `prefs` keeps this till's printer preferences and outlives the service.
  BluetoothPosPrinterService(CacheHelper& prefs, std::shared_ptr<WindowsPrintRouter> router,
                             std::shared_ptr<LanPrintRoute> lan, std::shared_ptr<AndroidUsbPrinter> usb,
                             std::shared_ptr<BluetoothPrinterPlugin> bluetooth);
  ~BluetoothPosPrinterService();
  BluetoothPosPrinterService(const BluetoothPosPrinterService&) = delete;
  BluetoothPosPrinterService& operator=(const BluetoothPosPrinterService&) = delete;

  // --- preferences
  PrinterTransport loadTransport() const;
  void saveTransport(PrinterTransport transport);
  std::optional<QString> loadPreferredAddress() const;
  QString loadNetworkHost() const;
  void saveNetworkHost(const QString& host);
  int loadNetworkPort() const;
  void saveNetworkPort(int port);
  QString loadUsbPrinter() const;
  QString loadSystemPrinter() const;
  PrinterPaperSize loadPaperSize() const;
  void savePaperSize(PrinterPaperSize paper);
  std::optional<QString> loadActiveProfileId() const;
  void saveActiveProfileId(const std::optional<QString>& id);
  std::optional<bool> loadAutoPrintAfterOrder() const;
  void saveAutoPrintAfterOrder(std::optional<bool> value);
  bool loadInvertPrintPolarity() const;
  void saveInvertPrintPolarity(bool value);
  // Open the drawer after a cash sale: yes when unset or unreadable.
  bool loadAutoOpenDrawerOnCash() const;

  // --- profiles and the configured flag
  // Never empty: the seeded LAN printer when nothing usable is saved.
  QCoro::Task<QList<PrinterProfile>> loadProfiles();
  void saveProfiles(const QList<PrinterProfile>& profiles);
  QCoro::Task<PrinterProfile> loadActiveProfile();
  QCoro::Task<bool> hasConfiguredPrinter();
  void markPrinterConfigured();
  QCoro::Task<void> migrateLegacyPrinterConfiguredIfNeeded();

  // --- connecting
  QCoro::Task<void> applyProfile(PrinterProfile profile);
  QCoro::Task<bool> connectPrinter(QString mac);
  QCoro::Task<bool> connectNetwork(std::optional<QString> host = std::nullopt, std::optional<int> port = std::nullopt);
  QCoro::Task<bool> connectToAvailablePrinter();
  QCoro::Task<QList<PrinterDevice>> scanPrinters();
  const std::optional<QString>& currentAddress() const { return currentAddress_; }
  bool hasLanSocket() const { return lan_ != nullptr; }
  // The LAN link is still connected: the printer has not closed or reset it.
  bool lanLinkOpen() const;

  // --- route choice
  QCoro::Task<std::optional<WindowsPrintTarget>> windowsTarget(std::optional<QString> named = std::nullopt);
  QCoro::Task<std::optional<LanPrinter>> desktopLanTarget(std::optional<QString> named = std::nullopt);

  // --- readiness
  QCoro::Task<void> closeLanSocket();
  QCoro::Task<void> ensureBluetoothReady();
  // The saved transport ready for bytes through the service's own link.
  QCoro::Task<void> ensureConnected();

  // --- printing
  PrintPdfOptions defaultPrintOptions(PrinterPaperSize paper) const;
  // Completes when the bytes were handed over.
  QCoro::Task<void> printPdfBytes(QByteArray pdf, std::optional<PrintPdfOptions> options = std::nullopt,
                                  std::optional<QString> windowsPrinter = std::nullopt);
  // Awaited right before a print's first byte leaves for the printer, once
  // the page is the printer's bytes; what it throws ends the print there.
  using BeforeFirstByte = std::function<QCoro::Task<void>()>;
  // `copies` clamped to 1..5, one after the other; the first failure ends it.
  // `beforeFirstByte` (when given) is awaited before each copy's first byte.
  QCoro::Task<void> printPdfBytesCopies(QByteArray pdf, PrintPdfOptions options, int copies = 1,
                                        BeforeFirstByte beforeFirstByte = {});
  QCoro::Task<void> printTextTicket(QStringList lines, std::optional<QByteArray> logo, PrintPdfOptions options);
  // The ESC/POS bytes of pages, built in a worker (on this thread when the
  // worker cannot run).
  static QCoro::Task<QByteArray> thermalPayloadOffUi(std::vector<RasterizedPdfPage> pages, PrintPdfOptions options);
  // The saved transport's own link: LAN socket, Bluetooth, USB or a queue.
  QCoro::Task<void> writeBytesChunked(QByteArray bytes, qint64 timeoutMs);
  // Refuses a target a saved profile calls a TSPL label printer.
  QCoro::Task<void> refuseTsplTarget(std::optional<QString> windowsName);
  static bool sameUsbDevice(const QString& a, const QString& b);
  // ESC @ and the drawer pulse on the printer the service prints to: the
  // desktop LAN printer, else a thermal system queue, else its own link.
  QCoro::Task<void> kickCashDrawer(DrawerPin pin);

  ThermalPdfRasterizer& rasterizer() { return rasterizer_; }
  // The service holds one connection, which a kitchen ticket moves to its
  // printer and a drawer pulse may close: whoever connects and prints
  // through it (a receipt, a ticket, a queued job, a pulse, a test page)
  // holds this lane from the connect to the last byte and the way back, so
  // no two of them meet on one connection.
  AsyncLane& sessionLane() { return session_; }

 private:
  QCoro::Task<void> printOnce(QByteArray pdf, PrintPdfOptions options, std::optional<QString> windowsPrinter,
                              BeforeFirstByte beforeFirstByte = {});
  QCoro::Task<void> writeLanSocket(QByteArray bytes, qint64 timeoutMs);
  QCoro::Task<void> writeBluetooth(QByteArray bytes, qint64 timeoutMs);
  QCoro::Task<void> writeSystemQueue(QString queue, QByteArray bytes);

  CacheHelper& prefs_;
  std::shared_ptr<WindowsPrintRouter> router_;
  std::shared_ptr<LanPrintRoute> lanRoute_;
  std::shared_ptr<AndroidUsbPrinter> usb_;
  std::shared_ptr<BluetoothPrinterPlugin> bluetooth_;
  ThermalPdfRasterizer rasterizer_;
  PdfTicketLineDrawer lineDrawer_;
  std::unique_ptr<TcpLink> lan_;
  std::optional<QString> currentAddress_;
  AsyncLane session_;
};

}  // namespace vel
