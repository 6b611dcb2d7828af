// A network printer found again at a new address: the loose model match,
// what changes in the saved list, and when the active printer is re-applied.
#include "features/printing/receipts/receipt_slot_service.h"

#include <QCoroTask>

#include "../services/printer_service_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

class ReceiptSlotTest : public vtest::PrinterServiceFixture {
 protected:
  // Each profile gets the same MAC address, so the tests show that a match does not rest on it.
  // The name simply repeats the id.
  static PrinterProfile saved(const char* id, const char* model, const char* host, int port = 9100) {
    PrinterProfile p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.model = QString::fromLatin1(model);
    p.host = QString::fromLatin1(host);
    p.port = port;
    p.macAddress = QStringLiteral("AA:BB:CC:00:11:22");
    return p;
  }
  // The model comes first here because most cases turn on it, while DiscoveredPrinter takes the
  // name first.
  static DiscoveredPrinter found(const char* model, const char* address, int port = 9100,
                                 PrinterTransport transport = PrinterTransport::network, const char* name = "") {
    return DiscoveredPrinter{QString::fromUtf8(name), transport, QString::fromLatin1(address), port,
                             QString::fromLatin1(model)};
  }
  // The lambda may capture the arguments by reference because resultOf() returns only once the
  // task has its result.
  std::optional<PrinterProfile> refind(DiscoveredPrinter d, PrinterProfile p) {
    return vtest::resultOf([&] { return slotService.refind(d, p); });
  }
  QList<PrinterProfile> stored() { return vtest::resultOf([&] { return service.loadProfiles(); }); }

  // Shares the fixture's printer service without owning it, so the tests and the slot service work
  // on one saved list.
  ReceiptSlotService slotService{std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {})};
};

TEST_F(ReceiptSlotTest, ModelsMatchLooselyAndNeverWhenShort) {
  // Names are normalised, then one must contain the other, in either direction: "TM-T20" becomes
  // tmt20, which is inside tmt20iii. Four characters (ab12) are enough and three (p80) are not.
  struct Case {
    const char* discovered;
    const char* saved;
    bool same;
  } cases[] = {
      {"ab-12", "AB 12 Plus", true},  // ab12 inside ab12plus
      {"AB 12 Plus", "ab-12", true},
      {"P80", "P80", false},  // too short, even when equal
      {"TM-T20", "tm t20iii", true},
      {"XP-80C", "TM-T20", false},
      {"", "TM-T20", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReceiptSlotService::sameModel(c.discovered, c.saved), c.same) << c.discovered << " / " << c.saved;
  EXPECT_EQ(ReceiptSlotService::normalisedModel("AB 12 Plus!"), "ab12plus");
}

TEST_F(ReceiptSlotTest, OnlyTheMatchedEntryMovesAndTheActiveOneIsReapplied) {
  const PrinterProfile front = saved("front", "TM-T20III", "127.0.0.5");
  const PrinterProfile back = saved("back", "XP-80C", "127.0.0.6");
  service.saveProfiles({front, back});
  // Making "back" active lets the first move cover an inactive printer and the second an active
  // one.
  service.saveActiveProfileId(QStringLiteral("back"));

  // The port differs from the saved 9100 to show that it moves along with the host.
  const auto moved = refind(found("TM-T20", "127.0.0.9", 9101), front);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->host, QStringLiteral("127.0.0.9"));
  EXPECT_EQ(moved->port, 9101);
  EXPECT_EQ(moved->macAddress, front.macAddress);
  const QList<PrinterProfile> after = stored();
  ASSERT_EQ(after.size(), 2);
  EXPECT_EQ(after[0], *moved);
  EXPECT_EQ(after[1], back);
  // "front" is not the active printer: the service's network host is untouched.
  EXPECT_NE(service.loadNetworkHost(), QStringLiteral("127.0.0.9"));

  // The active one found again: applied to the printer service too.
  const auto activeMoved = refind(found("", "127.0.0.7", 9100, PrinterTransport::network, "XP-80C (LAN)"), back);
  // The discovered model was empty, so the match came from the name: "XP-80C (LAN)" contains the
  // saved model xp80c.
  ASSERT_TRUE(activeMoved);
  EXPECT_EQ(service.loadNetworkHost(), QStringLiteral("127.0.0.7"));
}

TEST_F(ReceiptSlotTest, NothingToDoGivesNoneAndSavesNothing) {
  const PrinterProfile front = saved("front", "TM-T20III", "127.0.0.5");
  service.saveProfiles({front});
  const QList<PrinterProfile> before = stored();
  // The spaces around the address are ignored, so this counts as the same place and nothing moves.
  EXPECT_FALSE(refind(found("TM-T20", " 127.0.0.5 "), front));  // same host and port
  // The model matches here and in the USB case, so the transport alone rules them out.
  EXPECT_FALSE(refind(found("TM-T20", "AA:BB", 0, PrinterTransport::bluetooth), front));
  EXPECT_FALSE(refind(found("TM-T20", "usb-1", 0, PrinterTransport::usb), front));
  EXPECT_FALSE(refind(found("TM-T20", ""), front));
  EXPECT_FALSE(refind(found("Star TSP", "127.0.0.9"), front));
  EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace vel
