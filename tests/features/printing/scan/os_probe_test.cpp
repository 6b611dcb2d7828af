/*
 * Checks what the till can learn from its operating system: subnets, neighbours, print queues, USB
 * interfaces and COM ports. Most tests give fixed text or records straight to the readers, so no
 * command runs; what the readers return has the same shape as the input of the functions that
 * build subnets and findings. A recording runner then takes the place of real processes and shows
 * which programs the probe starts on Windows, and that it starts none elsewhere. The last test
 * uses the real runner with Unix programs, while a fake clock decides when the time limit is
 * reached.
 */
#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>

#include "core/time/clock.h"
#include "features/printing/scan/os_probe.h"
#include "test_support.h"

namespace vel {
namespace {

// ipconfig of a Windows till: an Ethernet adapter whose gateway line shows
// an IPv6 address first, a Wi-Fi adapter without a mask, a VPN.
const char* const kIpconfigEnglish =
    "\r\nWindows IP Configuration\r\n\r\n"
    "Ethernet adapter Ethernet 2:\r\n\r\n"
    "   Connection-specific DNS Suffix  . : lan\r\n"
    "   Link-local IPv6 Address . . . . . : fe80::1c2d:3e4f:5a6b:7c8d%12\r\n"
    "   IPv4 Address. . . . . . . . . . . : 192.168.1.23\r\n"
    "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\r\n"
    "   Default Gateway . . . . . . . . . : fe80::1%12\r\n"
    "                                       192.168.1.1\r\n\r\n"
    "Wireless LAN adapter Wi-Fi:\r\n\r\n"
    "   IPv4 Address. . . . . . . . . . . : 10.20.30.40\r\n\r\n"
    "Ethernet adapter vEthernet (WSL):\r\n\r\n"
    "   IPv4 Address. . . . . . . . . . . : 172.28.0.1\r\n"
    "   Subnet Mask . . . . . . . . . . . : 255.255.240.0\r\n"
    "   Default Gateway . . . . . . . . . : 0.0.0.0\r\n";

// The same shape in German: only the addresses are read.
const char* const kIpconfigGerman =
    "Ethernet-Adapter Ethernet:\r\n\r\n"
    "   IPv4-Adresse  . . . . . . . . . . : 172.16.5.9\r\n"
    "   Subnetzmaske  . . . . . . . . . . : 255.255.0.0\r\n"
    "   Standardgateway . . . . . . . . . : 172.16.0.1\r\n";

TEST(OsProbeText, IpconfigGivesEachOwnAddressItsPrefixInAnyLanguage)
{
  // Both texts are read into one map, so the second call must add to it and leave the earlier
  // entries alone.
  QHash<QString, int> prefixes;
  os_text::parseIpconfig(QString::fromLatin1(kIpconfigEnglish), prefixes);
  os_text::parseIpconfig(QString::fromLatin1(kIpconfigGerman), prefixes);
  EXPECT_EQ(prefixes, (QHash<QString, int>{{"192.168.1.23", 24}, {"172.28.0.1", 20}, {"172.16.5.9", 16}}))
      << "the IPv4 gateway after an IPv6 one is neither an address nor given a mask";
}

TEST(OsProbeText, OnlyPrivateAddressesOfRealAdaptersMakeSubnetsOncePerNetwork)
{
  // The virtual Ethernet, VPN and TAP adapters hold private addresses too, so they can only be
  // told apart by name and are dropped whole. Text that is no address is passed over.
  const QList<NetInterfaceFacts> interfaces{
      {"Ethernet 2", {"192.168.1.23", "169.254.3.4", "100.64.0.7"}, {}},
      {"Wi-Fi", {"10.20.30.40"}, {}},
      {"vEthernet (WSL)", {"172.28.0.1"}, {}},
      {"Tailscale", {"10.9.9.9"}, {}},
      {"TAP-Windows Adapter V9", {"10.8.0.2"}, {}},
      {"Ethernet 3", {"192.168.1.99", "172.16.0.2", "172.16.0.9"}, {}},
      {"Ethernet 4", {"8.8.8.8", "not an address"}, {}},
  };
  // The Wi-Fi address is left out of the map on purpose and must come back as a /24. The two
  // addresses ending in 1.23 and 1.99 share one /24, and the first one stands for it.
  const QHash<QString, int> prefixes{{"192.168.1.23", 24}, {"192.168.1.99", 24}, {"172.16.0.2", 31}, {"172.16.0.9", 32}};
  EXPECT_EQ(os_text::subnetsOf(interfaces, prefixes),
            (QList<ScanSubnet>{{"192.168.1.23", 24}, {"10.20.30.40", 24}}))
      << "no link-local, carrier-grade, /31, /32, public or second address on one network";
}

TEST(OsProbeText, ASweepCoversTheSlash22AroundTheTillWithItsOwnSlash24First)
{
  // A /16 is too wide to sweep and is narrowed to the /22 around the till. The third octet 5 masks
  // to 4, so the block covers third octets 4 to 7: 1024 addresses, less the first and the last,
  // make 1022.
  const QStringList hosts = OsProbe::hostsOf({QStringLiteral("172.16.5.9"), 16});
  ASSERT_EQ(hosts.size(), 1022);
  // Inside a /22 the addresses ending in 5.0 and 5.255 are ordinary hosts, so the till's own /24
  // gives all 256 and the next block starts at index 256. That block begins with 4.1 because 4.0
  // is the network address.
  EXPECT_EQ(hosts.first(), QStringLiteral("172.16.5.0"));
  EXPECT_EQ(hosts[255], QStringLiteral("172.16.5.255"));
  EXPECT_EQ(hosts[256], QStringLiteral("172.16.4.1"));
  EXPECT_EQ(hosts.last(), QStringLiteral("172.16.7.254"));
  // A narrower network is swept as it is, never its network or broadcast.
  const QStringList small = OsProbe::hostsOf({QStringLiteral("192.168.1.23"), 24});
  ASSERT_EQ(small.size(), 254);
  EXPECT_EQ(small.first(), QStringLiteral("192.168.1.1"));
  EXPECT_EQ(small.last(), QStringLiteral("192.168.1.254"));
  EXPECT_TRUE(OsProbe::hostsOf({QStringLiteral("nowhere"), 24}).isEmpty());
}

TEST(OsProbeText, TheArpCacheKeepsPrivateUnicastNeighbours)
{
  // The rows mix the Windows layout, with dashes, and the Unix one, with brackets and colons. All
  // ones is the broadcast address, and MACs starting 01-00-5e or 33-33 are multicast groups, so
  // none of those is a neighbour. The Interface line has an address but no MAC.
  const QString arp = QStringLiteral(
      "\r\nInterface: 192.168.1.23 --- 0xc\r\n"
      "  Internet Address      Physical Address      Type\r\n"
      "  192.168.1.1           a4-2b-b0-11-22-33     dynamic\r\n"
      "  192.168.1.50          0-1b-2c-3d-4e-5f      dynamic\r\n"
      "  192.168.1.255         ff-ff-ff-ff-ff-ff     static\r\n"
      "  192.168.1.77          01-00-5e-00-00-fb     static\r\n"
      "  192.168.1.78          33-33-00-00-00-01     static\r\n"
      "  8.8.8.8               a4-2b-b0-11-22-34     dynamic\r\n"
      "  192.168.1.1           a4-2b-b0-11-22-99     dynamic\r\n"
      "? (10.0.0.9) at 00:11:22:33:44:55 on en0\r\n");
  // The first address is listed twice and the later MAC wins, ending in 99. A first octet written
  // as a single 0 is padded to two digits.
  EXPECT_EQ(os_text::parseArp(arp), (ArpTable{{"192.168.1.1", "a4:2b:b0:11:22:99"},
                                               {"192.168.1.50", "00:1b:2c:3d:4e:5f"},
                                               {"10.0.0.9", "00:11:22:33:44:55"}}));
  EXPECT_EQ(OsProbe::normalizeMac(QStringLiteral("0-1B-2c-3d-4e-5F")), QStringLiteral("00:1b:2c:3d:4e:5f"));
}

TEST(OsProbeText, PrintQueuesUsbInterfacesAndComPortsBecomeLocalFindings)
{
  // The last two numbers are status and attributes. Each row tests one rule: a port that prompts,
  // a USB port, an IP_ port, an address with a port number, a prefix in the wrong case, a shared
  // queue that also has a USB port, and a serial port.
  const QList<WindowsPrinterInfo> queues{
      {"Microsoft Print to PDF", "PORTPROMPT:", "Microsoft Print To PDF", 0, 0},
      {"POS-80", "USB001", "POS-80 Printer", 0, 0},
      {"Kitchen", "IP_192.168.1.50", "Generic / Text Only", 0, 0},
      {"Bar", "192.168.1.51:9100", "Epson TM-T20II", 0x400000, 0},
      {"Back office", "ip_192.168.1.52", "Receipt", 0, 0},
      {R"(\\FRONT\Receipt)", "USB002", "Star TSP100", 0x80, 0},
      {"Serial receipt", "COM3:", "Thermal", 0x10, 0},
  };
  // The product id comes before the vendor id. Both are strings, so swapping them would still
  // compile.
  const QList<UsbPrinterInterface> usb{{"Epson USB printer", R"(\\?\USB#VID_04B8&PID_0E15#X#{28d78fad})", "0E15", "04B8"}};
  // The flag marks a Bluetooth port, and it alone decides between a bluetooth and a serial finding
  // below.
  const QList<ComPortRecord> com{{true, R"(\Device\BthModem0)", "COM5"}, {false, R"(\Device\Serial0)", "COM1"}};
  const QList<ScanFinding> found = os_text::localPrintersFrom(queues, usb, com);
  QStringList got;
  // Each finding becomes one line of text with a dash for a missing value, so a failure prints the
  // whole list and the order is compared too.
  for (const ScanFinding& f : found)
    got << QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(f.key, scanConnectionName(f.connection), f.host.value_or("-"), f.pos ? "pos" : "-",
                    scanHealthName(f.health), f.paper ? QString::number(*f.paper) : "-");
  EXPECT_EQ(got, (QStringList{
                     "os:Microsoft Print to PDF|other|-|-|ready|-",
                     "os:POS-80|usb|-|pos|ready|80",
                     "os:Kitchen|spoolerLan|192.168.1.50|pos|ready|-",
                     "os:Bar|spoolerLan|192.168.1.51|pos|coverOpen|80",
                     "os:Back office|other|-|-|ready|-",  // ip_ is not IP_
                     R"(os:\\FRONT\Receipt|shared|-|pos|offline|80)",
                     "os:Serial receipt|serial|-|pos|paperOut|-",
                     R"(dev:com5|bluetooth|-|pos|unknown|-)",
                     R"(dev:com1|serial|-|-|unknown|-)",
                 }))
      << "an online USB queue stands for the one USB interface";

  QList<WindowsPrinterInfo> offline = queues;
  offline[1].attributes = 0x400;  // worked offline
  // With its queue worked offline, no online USB queue is left to stand for the interface, so the
  // interface appears as one more finding after the seven queues.
  const QList<ScanFinding> withRaw = os_text::localPrintersFrom(offline, usb, {});
  ASSERT_EQ(withRaw.size(), queues.size() + 1);
  const ScanFinding& raw = withRaw.last();
  // The key is the device path in small letters, while the system field below keeps the path as
  // Windows wrote it.
  EXPECT_EQ(raw.key, QStringLiteral(R"(dev:\\?\usb#vid_04b8&pid_0e15#x#{28d78fad})"));
  EXPECT_EQ(raw.connection, ScanConnection::usbRaw);
  EXPECT_EQ(raw.system, usb[0].path);
  EXPECT_EQ(raw.model, QStringLiteral("Epson USB printer"));
  EXPECT_TRUE(raw.pos);
}

TEST(OsProbeText, TheRegistryListsComPortsAndPresentUsbPrinterInterfaces)
{
  const QString serial = QStringLiteral(
      "\r\nHKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM\r\n"
      "    \\Device\\BthModem0    REG_SZ    COM5\r\n"
      "    \\Device\\Serial0    REG_SZ    COM1\r\n"
      "    \\Device\\Odd    REG_DWORD    0x1\r\n");
  // The third value is a REG_DWORD and not a port name, so only two records come back. The device
  // name, not the port, tells a Bluetooth port.
  EXPECT_EQ(os_text::parseComPorts(serial), (QList<ComPortRecord>{{true, R"(\Device\BthModem0)", "COM5"},
                                                                  {false, R"(\Device\Serial0)", "COM1"}}));
  // The first two interfaces have a Linked value of 1, one under a # subkey's Control and the
  // other directly under Control; both places must count. Values such as DeviceInstance and
  // SymbolicLink must not add entries of their own.
  const QString classes = QStringLiteral(
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#USB#VID_0416&PID_5011#5&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\r\n"
      "    DeviceInstance    REG_SZ    USB\\VID_0416&PID_5011\\5&1\r\n"
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#USB#VID_0416&PID_5011#5&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\#\r\n"
      "    SymbolicLink    REG_SZ    \\\\?\\USB#vid_0416\r\n"
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#USB#VID_0416&PID_5011#5&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\#\\Control\r\n"
      "    Linked    REG_DWORD    0x1\r\n"
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#USB#VID_1a86&PID_7584#6&2#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\r\n"
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#USB#VID_1a86&PID_7584#6&2#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\Control\r\n"
      "    Linked    REG_DWORD    0x1\r\n"
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#USB#VID_04B8&PID_0E15#7&3#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\Control\r\n"
      "    Linked    REG_DWORD    0x0\r\n");
  const QList<UsbPrinterInterface> usb = os_text::parseUsbInterfaces(classes);
  ASSERT_EQ(usb.size(), 2) << "an interface whose Linked is 0x0 is gone";
  EXPECT_EQ(usb[0], (UsbPrinterInterface{"USB POS printer (Xprinter / POS-80)",
                                         R"(\\?\USB#VID_0416&PID_5011#5&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2})",
                                         "5011", "0416"}));
  EXPECT_EQ(usb[1].label, QStringLiteral("USB printer (VID 1a86)")) << "an unlisted id as it was written";
  // The field is in capitals although the label keeps the id's own case, so code that compares
  // vendor ids should use the field.
  EXPECT_EQ(usb[1].vid, QStringLiteral("1A86"));
  EXPECT_EQ(os_text::usbVendor(QStringLiteral("04b8")), QStringLiteral("Epson USB printer"));
}

TEST(OsProbeText, ArbitraryTextNeverBreaksTheReaders)
{
  QRandomGenerator random(76);
  // Digits, separators and the letters of the real markers make it likelier that random text gets
  // past the first checks of a reader than plain noise would.
  const QString alphabet = QStringLiteral("0123456789.:-_ \r\n\\#?HKEY_COMLinkedREG_SZ255.abcdef");
  for (int round = 0; round < 400; ++round) {
    QString text;
    const int size = int(random.bounded(400));
    for (int i = 0; i < size; ++i) text.append(alphabet.at(int(random.bounded(int(alphabet.size())))));
    QHash<QString, int> prefixes;
    os_text::parseIpconfig(text, prefixes);
    for (auto it = prefixes.constBegin(); it != prefixes.constEnd(); ++it) EXPECT_LE(it.value(), 32);
    // Six pairs of digits and five colons make 17 characters, so a shorter MAC means that the
    // padding was missed.
    for (const ArpEntry& e : os_text::parseArp(text)) EXPECT_EQ(e.mac.size(), 17);
    // For these three calls there is no result to compare: the test passes if they return at all.
    os_text::parseComPorts(text);
    os_text::parseUsbInterfaces(text);
    os_text::ipToInt(text);
  }
}

// Stands in for real processes. Each call is noted as the program and its arguments joined by
// bars, and answered from the map. A program with no entry answers with an empty string, as
// reg.exe does in the test below.
class RecordingRunner final : public CommandRunner {
 public:
  QStringList ran;
  QHash<QString, QString> outputs;  // by program path
  QCoro::Task<QString> run(QString program, QStringList arguments) override
  {
    ran << (QStringList{program} + arguments).join(QLatin1Char('|'));
    co_return outputs.value(program);
  }
};

TEST(SystemOsProbeTest, OnWindowsTheCommandsRunByFullPathAndOffItNoneRuns)
{
  auto runner = std::make_shared<RecordingRunner>();
  const QString folder = QStringLiteral(R"(C:\Windows\System32)");
  // The key has to equal the full path the probe builds, or the runner answers with nothing and
  // the subnets fall back to /24.
  runner->outputs.insert(folder + R"(\ipconfig.exe)", QString::fromLatin1(kIpconfigEnglish));
  runner->outputs.insert(folder + R"(\arp.exe)", QStringLiteral("  192.168.1.50   00-1b-2c-3d-4e-5f  dynamic\r\n"));
  // These prefixes, 16 and 8, differ from what ipconfig gives, so the results show which of the
  // two sources was used.
  const auto interfaces = [] {
    return QList<NetInterfaceFacts>{{"Ethernet 2", {"192.168.1.23"}, {16}}, {"Wi-Fi", {"10.20.30.40"}, {8}}};
  };
  SystemOsProbe windows({runner, nullptr, interfaces, folder});
  EXPECT_EQ(vtest::resultOf([&] { return windows.subnets(); }),
            (QList<ScanSubnet>{{"192.168.1.23", 24}, {"10.20.30.40", 24}}))
      << "ipconfig's masks, /24 where it shows none";
  EXPECT_EQ(vtest::resultOf([&] { return windows.arpTable(); }), (ArpTable{{"192.168.1.50", "00:1b:2c:3d:4e:5f"}}));
  // The registry answers are empty here and the result is dropped: the call is made for the
  // commands it leaves in the record, which are compared next.
  vtest::resultOf([&] { return windows.localPrinters(); });
  // Order and arguments are both fixed. The /s on the first query matters because the Linked
  // values lie in subkeys of the key it names.
  EXPECT_EQ(runner->ran,
            (QStringList{folder + R"(\ipconfig.exe)", folder + R"(\arp.exe|-a)",
                         folder + R"(\reg.exe|query|HKLM\SYSTEM\CurrentControlSet\Control\DeviceClasses\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}|/s)",
                         folder + R"(\reg.exe|query|HKLM\HARDWARE\DEVICEMAP\SERIALCOMM)"}));

  runner->ran.clear();
  // No system folder means the machine is not Windows. The same runner is kept, with its record
  // cleared, so its staying empty proves that no command was tried.
  SystemOsProbe other({runner, nullptr, interfaces, std::nullopt});
  EXPECT_EQ(vtest::resultOf([&] { return other.subnets(); }),
            (QList<ScanSubnet>{{"192.168.1.23", 16}, {"10.20.30.40", 8}}))
      << "the interfaces' own prefixes";
  EXPECT_TRUE(vtest::resultOf([&] { return other.arpTable(); }).isEmpty());
  EXPECT_TRUE(vtest::resultOf([&] { return other.localPrinters(); }).isEmpty());
  EXPECT_TRUE(runner->ran.isEmpty());
}

TEST(ProcessCommandRunnerTest, ArgumentsGoAsTheyAreAndAProgramPastItsLimitGivesNothing)
{
  ProcessCommandRunner runner;
  const QString echo = QStringLiteral("/bin/echo");
  // A shell would end the command at the semicolon and try to run c, so getting both words back
  // unchanged shows that they went straight to the program.
  const QStringList words{QStringLiteral("a; b"), QStringLiteral("$(c)")};
  EXPECT_EQ(vtest::resultOf([&] { return runner.run(echo, words); }), QStringLiteral("a; b $(c)\n"))
      << "no shell reads the arguments";
  const QString missing = QStringLiteral("/nonexistent/ipconfig.exe");
  // A program that cannot be started gives an empty string, the same as one stopped at its limit,
  // so a caller cannot tell the two apart by the text.
  EXPECT_EQ(vtest::resultOf([&] { return runner.run(missing, QStringList()); }), QString());

  FakeClock clock;
  const QString sleep = QStringLiteral("/bin/sleep");
  auto slow = vtest::start([&runner, sleep] { return runner.run(sleep, QStringList{QStringLiteral("30")}); });
  // Checks both sides of the limit: one millisecond short of it the run is still waiting, and the
  // next one ends it. The sleep of 30 seconds is long enough not to end by itself first.
  clock.advance(CommandRunner::kLimitMs - 1);
  EXPECT_FALSE(slow->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(slow));
  EXPECT_EQ(*slow->value, QString());
}

}  // namespace
}  // namespace vel
