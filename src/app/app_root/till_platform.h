#pragma once
// What the till reaches the machine by: the print system, the network
// facts, the Bluetooth and USB printer layers, the serial ports scales are
// reached on, the card terminal, the yes/no
// dialogs, the screen lock, the camera and the audio output. The composition root is given one when it
// is made and builds every part over it once: the running till's
// (TillPlatform::native()), or a test's of fakes (loopback, in memory).
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

#include "core/lan_link/lan_link_scope.h"
#include "core/scanner/code_detection_source.h"
#include "features/printing/scan/printer_scan_engine.h"

class QObject;

namespace vel {

class BluetoothPrinterPlugin;
class OsProbe;
class PaymentTerminal;
class PrintSpooler;
class PushClient;
class SerialPortBackend;
class SoundOutput;
class TcpConnector;
class UsbPrinterPort;
class VoDialogPresenter;

struct TillPlatform {
  // The system's print queues (the Windows spooler, else CUPS).
  std::shared_ptr<PrintSpooler> printSpooler;
  // The machine's network facts the LAN printers are found and checked by.
  std::shared_ptr<OsProbe> osProbe;
  // Every TCP connect of the printer probes: real sockets, or a test's
  // script of targets mapped onto fakes on 127.0.0.1.
  std::shared_ptr<TcpConnector> tcpConnector;
  // What the printer scan's own search may reach: address ranges, factory
  // defaults, ports, the mDNS group and port, time-outs.
  ScanScope scanScope;
  // The machine's network interfaces, which printer discovery and its
  // diagnosis read the till's own addresses from.
  std::function<QList<NetInterfaceFacts>()> netInterfaces;
  // Where the kitchen screens' LAN link listens and beacons: every IPv4
  // address on ports 47800 and 47801, or 127.0.0.1 alone. Its interfaces,
  // when none are given, are the ones above.
  LanLinkScope lanLink;
  std::shared_ptr<BluetoothPrinterPlugin> bluetooth;
  std::shared_ptr<UsbPrinterPort> usbPort;
  // The serial ports a scale is reached on: libserialport on the running
  // till; a test may serve pseudo-terminals through QSerialPort instead.
  std::shared_ptr<SerialPortBackend> serialPorts;
  // A card terminal driver: none on this build. The card payments use it
  // while the store's terminal mode is off (the simulator is the store's
  // own choice), so without one the card page takes the slip details.
  std::shared_ptr<PaymentTerminal> cardTerminal;
  // Where the till's yes/no questions are answered: the dialog over the app
  // window.
  std::shared_ptr<VoDialogPresenter> dialogs;
  // The screen lock offered to cashiers who may not sign the device out;
  // none: the till's own idle lock.
  std::function<void(QObject* context)> screenLock;
  // The camera the barcode sheets read codes with: the machine's first,
  // else a source that says there is none.
  CodeSourceFactory cameraCodes;
  // The machine's audio the till's sounds play through: Qt Multimedia's
  // default output (none when the machine has no device); a test's records
  // what would be heard.
  std::shared_ptr<SoundOutput> audio;
  // The push-messaging client: no push service reaches this till, so the
  // running till's registers nothing and receives nothing; a test's is
  // scripted.
  std::shared_ptr<PushClient> push;

  // The running till's parts on this operating system.
  static TillPlatform native();
};

}  // namespace vel
