/*
 * Drives AndroidUsbPrinter against a port double that records what it is given, so no cable or
 * tablet is needed. A write opens the port if it has to, hands the bytes over in slices and leaves
 * the port open; it closes after an idle time, on a failed slice or on release(). Operations queue
 * on one chain, so a failed one must still let the next one run. The tests hold the port through
 * the same shared_ptr as the printer and read its counters afterwards.
 */
#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <memory>
#include <optional>

#include "core/time/clock.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/usb/android_usb_printer.h"
#include "test_support.h"

namespace vel {
namespace {

// A port of a platform that has USB printers: lists what the test says,
// takes slices until the failing one, records what it got.
class UsbTestPort final : public UsbPrinterPort {
 public:
  QList<UsbPrinterInfo> attached;
  // Compared with the number of slices already stored, so 0 fails the very first write and 1 lets
  // one slice through. Empty means that no write fails.
  std::optional<int> failSlice;  // 0-based slice that fails
  int opens = 0;
  int closes = 0;
  QList<QByteArray> slices;
  QList<UsbPrinterInfo> list() override { return attached; }
  QCoro::Task<void> open() override {
    ++opens;
    co_return;
  }
  QCoro::Task<void> write(QByteArray slice, qint64) override {
    // Thrown before the append, so slices holds the accepted ones only and its size can serve as
    // the count of slices taken.
    if (failSlice && *failSlice == slices.size()) throw std::runtime_error("cable out");
    slices.append(slice);
    co_return;
  }
  void close() override { ++closes; }
};

TEST(UsbPrinterKey, ParsesVendorProductAndAColonSerial) {
  const auto plain = AndroidUsbPrinter::parseKey(QStringLiteral("usb:0fe6:811e"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->vendorId, 0x0FE6);
  EXPECT_EQ(plain->productId, 0x811E);
  EXPECT_EQ(plain->serial, QString());
  // Outer spaces are trimmed, and everything after the product id's colon is the serial, further
  // colons included.
  const auto serial = AndroidUsbPrinter::parseKey(QStringLiteral(" usb:0fe6:811e:AB:CD "));
  ASSERT_TRUE(serial);
  EXPECT_EQ(serial->serial, QStringLiteral("AB:CD"));
  // The prefix is matched by case, both ids are required and they must be hexadecimal.
  for (const char* bad : {"USB:0fe6:811e", "usb:0fe6", "usb:zz:811e", "", "0fe6:811e:1"})
    EXPECT_FALSE(AndroidUsbPrinter::parseKey(QString::fromUtf8(bad))) << bad;
  EXPECT_FALSE(AndroidUsbPrinter::parseKey(std::nullopt));
}

TEST(UsbPrinterDesktop, ListsNothingAndRefusesToOpenButKeepsTheChain) {
  AndroidUsbPrinter usb(std::make_shared<DesktopUsbPrinterPort>());
  EXPECT_FALSE(usb.isAttached(QStringLiteral("usb:0fe6:811e")));
  vtest::resultOf([&] { return usb.write(QByteArray()); });  // nothing to write: no open
  auto failed = vtest::start([&] { return usb.write(QByteArray("x")); });
  ASSERT_TRUE(vtest::finish(failed));
  const auto error = failed->errorAs<PrinterException>();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), PrinterErrorCode::unsupportedPrinter);
  EXPECT_EQ(error->message(), QStringLiteral("USB printers need an Android tablet."));
  // The failed open left the chain usable.
  auto next = vtest::start([&] { return usb.release(); });
  ASSERT_TRUE(vtest::finish(next));
  EXPECT_FALSE(next->error);
}

TEST(UsbPrinterResolve, MatchesVendorAndProductThenTheSerial) {
  auto port = std::make_shared<UsbTestPort>();
  // The first two devices differ by serial alone, so these ids can only be told apart by it.
  port->attached = {{0x0FE6, 0x811E, "A1"}, {0x0FE6, 0x811E, "B2"}, {0x1234, 0x0001, {}}};
  AndroidUsbPrinter usb(port);
  EXPECT_EQ(usb.resolve("usb:0fe6:811e")->serial, QStringLiteral("A1"));
  EXPECT_EQ(usb.resolve("usb:0fe6:811e:B2")->serial, QStringLiteral("B2"));
  // A serial that no device has gives nothing; it does not fall back to A1, although vendor and
  // product match.
  EXPECT_FALSE(usb.resolve("usb:0fe6:811e:C3"));
  EXPECT_FALSE(usb.resolve("usb:0fe6:9999"));
}

TEST(UsbPrinterWrite, AFailureAfterASliceIsAPartialWrite) {
  struct Case {
    std::optional<int> failSlice;
    std::optional<PrinterErrorCode> code;
    int slicesTaken;
  };
  // Ten bytes in slices of 4 make 4 + 4 + 2, so three slices. Failing at slice 0 means nothing was
  // printed; failing at slice 1 means 4 bytes are already out, so a blind retry could print them
  // twice.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 3},
      {0, PrinterErrorCode::printFailed, 0},
      {1, PrinterErrorCode::partialWrite, 1},
  };
  for (const Case& c : cases) {
    // Declared before the printer, so it is still there when the printer is destroyed.
    FakeClock clock;
    auto port = std::make_shared<UsbTestPort>();
    port->failSlice = c.failSlice;
    AndroidUsbPrinter usb(port);
    auto write = vtest::start([&] { return usb.write(QByteArray(10, 'z'), 4); });
    ASSERT_TRUE(vtest::finish(write));
    EXPECT_EQ(port->slices.size(), c.slicesTaken);
    if (!c.code) {
      EXPECT_FALSE(write->error);
      EXPECT_EQ(port->slices.last(), QByteArray(2, 'z'));
      EXPECT_TRUE(usb.isOpen());
      // Released after 90 s without another write.
      clock.advance(AndroidUsbPrinter::kIdleReleaseMs - 1);
      EXPECT_TRUE(usb.isOpen());
      clock.advance(1);
      EXPECT_FALSE(usb.isOpen());
      EXPECT_EQ(port->closes, 1);
      continue;
    }
    const auto error = write->errorAs<PrinterException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), *c.code);
    // The message is the same for both failures; only the code tells a partial write from one that
    // never began.
    EXPECT_EQ(error->message(), QStringLiteral("USB printer write failed."));
    EXPECT_FALSE(usb.isOpen()) << "a failed write closes the port";
  }
}

TEST(UsbPrinterChain, OperationsRunOneAfterAnotherInOrder) {
  auto port = std::make_shared<UsbTestPort>();
  AndroidUsbPrinter usb(port);
  auto first = vtest::start([&] { return usb.write(QByteArray("one")); });
  auto second = vtest::start([&] { return usb.write(QByteArray("two")); });
  auto released = vtest::start([&] { return usb.release(); });
  // Only the release is waited for. That both writes are done by then shows they ran ahead of it
  // on the chain.
  ASSERT_TRUE(vtest::finish(released));
  ASSERT_TRUE(first->done && second->done);
  EXPECT_EQ(port->slices, (QList<QByteArray>{"one", "two"}));
  // One open serves both writes, because the port stays open between them.
  EXPECT_EQ(port->opens, 1);
  EXPECT_EQ(port->closes, 1);
}

}  // namespace
}  // namespace vel
