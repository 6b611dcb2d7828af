/*
 * Gives each test a complete service whose outside world is steered through plain fields. A test
 * sets an answer, a report or a slice to refuse, calls the service, then reads back counters,
 * slices or spooled documents. This works because the fixture keeps shared pointers to the same
 * objects it hands to the service's routes. Preferences are initialised in SetUp, after the
 * service has been constructed, so seeding belongs after the base SetUp has run. The PDF makers
 * declared at the end supply documents to print.
 */
#pragma once
// The printer service over test parts: an in-memory print system, a LAN
// route whose network facts, probe and scan answer from the test, a USB
// port and a Bluetooth plugin that do what the test says. Preferences live
// in memory; every address is 127.0.0.1.
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>

#include <memory>
#include <optional>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/usb/android_usb_printer.h"
#include "memory_print_spooler.h"

namespace vtest {

class PrinterSvcBluetooth final : public vel::BluetoothPrinterPlugin {
 public:
  bool permission = true;
  bool enabled = true;
  QList<vel::PrinterDevice> paired;
  bool connectAnswer = true;
  bool connected = false;
  std::optional<int> rejectSlice;  // 0-based slice answered "no"
  QList<QByteArray> slices;
  QStringList connectsAsked;
  int disconnects = 0;

  QCoro::Task<bool> permissionGranted() override { co_return permission; }
  QCoro::Task<bool> isEnabled() override { co_return enabled; }
  QCoro::Task<QList<vel::PrinterDevice>> pairedDevices() override { co_return QList<vel::PrinterDevice>(paired); }
  QCoro::Task<bool> isConnected() override { co_return connected; }
  QCoro::Task<bool> connect(QString mac) override {
    connectsAsked.append(mac);
    // A refused connect also drops an earlier link, since the flag takes the answer either way.
    connected = connectAnswer;
    co_return connectAnswer;
  }
  QCoro::Task<void> disconnect() override {
    ++disconnects;
    connected = false;
    co_return;
  }
  QCoro::Task<bool> write(QByteArray bytes) override {
    // The number of the incoming slice is the count of slices taken so far, so a value of 2 lets
    // two through and refuses the third. A refused slice is not stored, so later writes are
    // refused too until the test clears either field. The connected flag plays no part here.
    if (rejectSlice && *rejectSlice == slices.size()) co_return false;
    slices.append(bytes);
    co_return true;
  }
};

class PrinterSvcOs final : public vel::OsProbe {
 public:
  QCoro::Task<QList<vel::ScanSubnet>> subnets() override { co_return QList<vel::ScanSubnet>{}; }
  QCoro::Task<vel::ArpTable> arpTable() override { co_return vel::ArpTable{}; }
  QCoro::Task<QList<vel::ScanFinding>> localPrinters() override { co_return QList<vel::ScanFinding>{}; }
  QStringList localAddresses() override { return {}; }
};

class PrinterSvcProbe final : public vel::EscPosProbe {
 public:
  // Both calls below read this map, so they agree about a target; one that is not listed counts as
  // unidentified and refused.
  QMap<QString, bool> answers;  // "host:port"
  QCoro::Task<vel::EscPosIdentity> identify(QString host, int port, qint64, std::optional<QString>) override {
    co_return vel::EscPosIdentity{answers.value(host + QLatin1Char(':') + QString::number(port), false)};
  }
  QCoro::Task<vel::TcpState> connectState(QString host, int port, std::optional<QString>, qint64) override {
    co_return answers.value(host + QLatin1Char(':') + QString::number(port), false) ? vel::TcpState::open
                                                                                     : vel::TcpState::refused;
  }
};

class PrinterSvcScan final : public vel::PrinterScanEngine {
 public:
  vel::ScanReport report;
  int scans = 0;
  QCoro::Task<vel::ScanReport> scan(vel::PrinterScanRequest) override {
    ++scans;
    // A copy goes out, so one report serves repeated scans; the request has no influence on it.
    co_return vel::ScanReport(report);
  }
};

class PrinterServiceFixture : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
  }

  // A LAN receipt printer set up on purpose at 127.0.0.1:port.
  void seedLoopbackProfile(quint16 port, vel::PrinterLanguage language = vel::PrinterLanguage::automatic) {
    vel::PrinterProfile p;
    p.id = QStringLiteral("front-lan");
    p.name = QStringLiteral("Front");
    p.transport = vel::PrinterTransport::network;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port;
    p.isDefault = true;
    p.language = language;
    // The printer is stored twice, as the one profile in the saved list and as separate transport,
    // host and port settings, and both must name the same target.
    service.saveProfiles({p});
    service.saveActiveProfileId(p.id);
    service.markPrinterConfigured();
    service.saveTransport(vel::PrinterTransport::network);
    service.saveNetworkHost(QStringLiteral("127.0.0.1"));
    service.saveNetworkPort(port);
  }

  std::shared_ptr<MemoryPrintSpooler> spooler = std::make_shared<MemoryPrintSpooler>();
  std::shared_ptr<vel::WindowsPrintRouter> router = std::make_shared<vel::WindowsPrintRouter>(spooler);
  std::shared_ptr<PrinterSvcProbe> probe = std::make_shared<PrinterSvcProbe>();
  std::shared_ptr<PrinterSvcScan> scan = std::make_shared<PrinterSvcScan>();
  std::shared_ptr<vel::LanPrintRoute> lan =
      std::make_shared<vel::LanPrintRoute>(std::make_shared<PrinterSvcOs>(), probe, scan);
  std::shared_ptr<vel::AndroidUsbPrinter> usb =
      std::make_shared<vel::AndroidUsbPrinter>(std::make_shared<vel::DesktopUsbPrinterPort>());
  std::shared_ptr<PrinterSvcBluetooth> bluetooth = std::make_shared<PrinterSvcBluetooth>();
  // Declared last because its initialiser uses the members above, which C++ builds in declaration
  // order; it is also destroyed first, while they still exist.
  vel::BluetoothPosPrinterService service{prefs, router, lan, usb, bluetooth};
};

// A PDF of `pages` pages `widthMm` wide, each a black bar over a line of text.
QByteArray printerSvcPdf(int pages, double widthMm = 80, double heightMm = 50);
// A well-formed PDF whose page tree is empty.
QByteArray printerSvcEmptyPdf();

}  // namespace vtest
