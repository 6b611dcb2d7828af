/*
 * Gathers the real devices and system services of the desktop till into one TillPlatform. Printing
 * is chosen at compile time, Win32 or CUPS, and the remaining parts are the same on both.
 */
#include "app_root/till_platform.h"

#include "core/scale/serial_port.h"
#include "core/scanner/camera_code_source.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/card_terminal/payment_terminal.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/os_probe.h"
#include "features/printing/scan/win32_system_folder.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/spooler/cups_print_spooler.h"
#include "features/printing/services/spooler/win32_print_spooler.h"
#include "features/printing/services/usb/android_usb_printer.h"
#include "features/notifications/services/push_client.h"
#include "features/sounds/qt_sound_output.h"

namespace vel {

TillPlatform TillPlatform::native()
{
  TillPlatform platform;
#ifdef _WIN32
  platform.printSpooler = std::make_shared<Win32PrintSpooler>();
#else
  platform.printSpooler = std::make_shared<CupsPrintSpooler>();
#endif
  // The probe shares the platform's spooler, so the spooler has to be made before this line. The
  // system folder starts as none.
  SystemOsProbeParts os{std::make_shared<ProcessCommandRunner>(), platform.printSpooler, &systemNetInterfaces,
                        std::nullopt};
#ifdef _WIN32
  // An empty folder leaves the field as none, so the probe is not given an empty path as if it
  // were a folder.
  if (const std::wstring folder = win32::systemFolder(); !folder.empty()) os.systemFolder = QString::fromStdWString(folder);
#endif
  // `os` is moved from here, so any change to it belongs above this line.
  platform.osProbe = std::make_shared<SystemOsProbe>(std::move(os));
  platform.tcpConnector = std::make_shared<SocketTcpConnector>();
  platform.scanScope = ScanScope::configured();
  // The function itself is stored and not its result, so the interfaces are listed when a reader
  // calls it and not once at startup.
  platform.netInterfaces = &systemNetInterfaces;
  platform.lanLink = LanLinkScope::configured();
  platform.bluetooth = std::make_shared<ChannelBluetoothPrinterPlugin>();
  platform.usbPort = std::make_shared<DesktopUsbPrinterPort>();
  platform.serialPorts = makeLibSerialPortBackend();
  platform.dialogs = std::make_shared<WindowDialogPresenter>();
  // Also a function: no camera source is made until it is called.
  platform.cameraCodes = &newDeviceCameraSource;
  platform.audio = std::make_shared<QtSoundOutput>();
  platform.push = std::make_shared<NoPushClient>();
  return platform;
}

}  // namespace vel
