/*
 * Pins down how print queues are classified, judged for trouble, ranked, chosen and written to,
 * with an in-memory spooler in place of the Windows one. The fixture shares one spooler between
 * the test and the router, so a test sets up queues, ports and failures on the spooler, calls the
 * router, then reads back the recorded documents and listing threads. Classification works on a
 * queue's own fields, while port checks, the default printer and listings come from the spooler.
 * The synchronous calls are checked first; the async forms must give the same kind of answers from
 * another thread.
 */
#include <gtest/gtest.h>

#include <QtCore/QThread>

#include <memory>
#include <optional>

#include "features/printing/services/spooler/windows_print_router.h"
#include "features/printing/services/spooler/windows_raw_printer.h"
#include "memory_print_spooler.h"
#include "test_support.h"

namespace vel {
namespace {

// Takes the driver before the port, the reverse of the order in WindowsPrinterInfo, so that most
// rows can stop after two arguments. The default port USB001 is neither virtual nor checked for
// existence, which leaves such a queue without a problem unless status or attributes say
// otherwise.
WindowsPrinterInfo routerQueue(QString name, QString driver = {}, QString port = QStringLiteral("USB001"), quint32 status = 0,
                         quint32 attributes = 0) {
  return WindowsPrinterInfo{std::move(name), std::move(port), std::move(driver), status, attributes};
}

class WindowsPrintRouterTest : public ::testing::Test {
 protected:
  // Must stay declared above the router: members are initialised in order, and the router is built
  // from this pointer.
  std::shared_ptr<vtest::MemoryPrintSpooler> spooler = std::make_shared<vtest::MemoryPrintSpooler>();
  WindowsPrintRouter router{spooler};
};

TEST_F(WindowsPrintRouterTest, KindAndVirtualFollowNameDriverAndPort) {
  struct Case {
    WindowsPrinterInfo info;
    WindowsPrinterKind kind;
    bool isVirtual;
  };
  // Either field can decide the kind: "XP-58" has no driver at all, while "Kitchen" is thermal
  // through its driver name alone. Virtual is a separate answer that can come from the port, as
  // with "nul:" in lower case, or from the name and driver, as with AnyDesk on the ordinary USB001
  // port. A queue with empty name and driver falls back to office and not virtual.
  const QList<Case> cases = {
      {routerQueue("POS-80C", "Microsoft IPP Class Driver"), WindowsPrinterKind::thermal, false},
      {routerQueue("Kitchen", "EPSON TM-T20III Receipt"), WindowsPrinterKind::thermal, false},
      {routerQueue("Front", "Generic / Text Only"), WindowsPrinterKind::thermal, false},
      {routerQueue("XP-58"), WindowsPrinterKind::thermal, false},
      {routerQueue("Counter", "Star TSP100 Cutter"), WindowsPrinterKind::thermal, false},
      // "pos" only as a word: "Deposit" is no receipt printer.
      {routerQueue("Deposit Office", "HP LaserJet"), WindowsPrinterKind::office, false},
      {routerQueue("HP LaserJet Pro", "HP Universal Printing PCL 6"), WindowsPrinterKind::office, false},
      {routerQueue("Microsoft Print to PDF", "Microsoft Print To PDF", "PORTPROMPT:"), WindowsPrinterKind::office, true},
      {routerQueue("Fax", "Microsoft Shared Fax Driver", "SHRFAX:"), WindowsPrinterKind::office, true},
      {routerQueue("Office", "HP", "nul:"), WindowsPrinterKind::office, true},
      {routerQueue("AnyDesk Printer", "AnyDesk v4"), WindowsPrinterKind::office, true},
      {routerQueue("", ""), WindowsPrinterKind::office, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsPrintRouter::kindOf(c.info), c.kind) << c.info.name.toStdString();
    EXPECT_EQ(WindowsPrintRouter::isVirtual(c.info), c.isVirtual) << c.info.name.toStdString();
  }
}

TEST_F(WindowsPrintRouterTest, ProblemTakesTheFirstRuleThatApplies) {
  // These are the ports the machine is said to have, so COM7 and LPT2 below count as absent.
  spooler->setExistingPorts({"COM3", "LPT1"});
  struct Case {
    WindowsPrinterInfo info;
    std::optional<WindowsPrinterProblem> problem;
  };
  // The rows with two causes fix the order. 0x80 | 0x10 is offline, so offline beats paper out;
  // 0x10 | 0x2 is paper out, so that beats the general error; and row "o" is offline although COM7
  // is absent, so the status is judged before the port. Port names are compared without case,
  // outer spaces or the trailing colon: " lpt2 " is looked up and missing, "com3:" is found. A
  // list such as "COM1:,COM2:" and the overlong "COM1234" are not looked up, so they give no
  // problem.
  const QList<Case> cases = {
      {routerQueue("a", {}, "USB001", 0x80 | 0x10), WindowsPrinterProblem::offline},
      {routerQueue("b", {}, "USB001", 0, 0x400), WindowsPrinterProblem::offline},
      {routerQueue("c", {}, "USB001", 0x10 | 0x2), WindowsPrinterProblem::paperOut},
      {routerQueue("d", {}, "USB001", 0x2), WindowsPrinterProblem::error},
      {routerQueue("e", {}, "USB001", 0x8), WindowsPrinterProblem::error},
      {routerQueue("f", {}, "USB001", 0x400000), WindowsPrinterProblem::error},
      {routerQueue("g", {}, "COM7:"), WindowsPrinterProblem::noPort},
      {routerQueue("h", {}, " lpt2 "), WindowsPrinterProblem::noPort},
      {routerQueue("i", {}, "com3:"), std::nullopt},
      {routerQueue("j", {}, "LPT1:"), std::nullopt},
      {routerQueue("k", {}, "COM1:,COM2:"), std::nullopt},
      {routerQueue("l", {}, "COM1234"), std::nullopt},
      {routerQueue("m", {}, "USB001"), std::nullopt},
      {routerQueue("n", {}, ""), std::nullopt},
      {routerQueue("o", {}, "COM7:", 0x80), WindowsPrinterProblem::offline},
  };
  for (const Case& c : cases)
    EXPECT_EQ(router.problemOf(c.info), c.problem) << c.info.name.toStdString() << " " << c.info.port.toStdString();
}

TEST_F(WindowsPrintRouterTest, PhysicalDropsVirtualAndRanksStably) {
  // Being ready outranks being thermal: the order is ready thermal, ready office, thermal in
  // trouble, office in trouble. Inside a group the input order stays, so "POS-58" precedes
  // "POS-80" because it is listed first. The PDF queue is dropped by its name and driver, since
  // its port here is the plain USB001.
  const QList<WindowsPrinterInfo> printers = {
      routerQueue("Office A", "HP"),
      routerQueue("Microsoft Print to PDF", "Microsoft Print To PDF"),
      routerQueue("POS-80 offline", "", "USB001", 0x80),
      routerQueue("Office B offline", "HP", "USB002", 0x80),
      routerQueue("POS-58", ""),
      routerQueue("Office C", "Canon"),
      routerQueue("POS-80", ""),
  };
  QStringList names;
  for (const auto& info : router.physical(printers))
    names << info.name;
  EXPECT_EQ(names, QStringList({"POS-58", "POS-80", "Office A", "Office C", "POS-80 offline", "Office B offline"}));
}

// The sources are tried as named, saved, default, then the best physical queue, and each has its
// own idea of which queues it accepts.
TEST_F(WindowsPrintRouterTest, ResolveFollowsNamedSavedDefaultThenPhysical) {
  const WindowsPrinterInfo pdf = routerQueue("Microsoft Print to PDF", "Microsoft Print To PDF", "PORTPROMPT:");
  const WindowsPrinterInfo office = routerQueue("HP LaserJet", "HP PCL 6");
  const WindowsPrinterInfo offlineOffice = routerQueue("Canon Office", "Canon", "USB003", 0x80);
  const WindowsPrinterInfo thermal = routerQueue("POS-80C", "");
  const WindowsPrinterInfo offlineThermal = routerQueue("POS-58", "", "USB004", 0x80);
  struct Case {
    const char* what;
    QList<WindowsPrinterInfo> printers;
    QString defaultName;
    QString saved;
    QString named;
    std::optional<QString> expected;
    // Left out in the rows where the chosen queue is in order.
    std::optional<WindowsPrinterProblem> problem = std::nullopt;
  };
  // Trouble is treated differently by source: an offline default is passed over, but an offline
  // saved queue is kept and returned with its problem. A virtual queue is accepted when named, yet
  // skipped as saved or default. Names match without regard to case or outer spaces, so "  canon
  // office " finds "Canon Office". A usable office default beats a ready thermal queue; without a
  // usable default the thermal one comes first.
  const QList<Case> cases = {
      {"virtual default skipped", {pdf, office, thermal}, pdf.name, {}, {}, thermal.name},
      {"offline default skipped", {offlineOffice, office, thermal}, offlineOffice.name, {}, {}, thermal.name},
      {"good default wins", {office, thermal}, "hp laserjet", {}, {}, office.name},
      {"all in trouble: thermal first", {offlineOffice, offlineThermal}, {}, {}, {}, offlineThermal.name,
       WindowsPrinterProblem::offline},
      {"offline saved kept", {offlineOffice, thermal}, {}, "  canon office ", {}, offlineOffice.name,
       WindowsPrinterProblem::offline},
      {"virtual saved ignored", {pdf, office}, {}, pdf.name, {}, office.name},
      {"named virtual allowed", {pdf, thermal}, {}, thermal.name, pdf.name, pdf.name},
      {"named beats saved", {office, thermal}, {}, thermal.name, " HP LASERJET ", office.name},
      {"unknown saved falls through", {office}, {}, "gone", {}, office.name},
      {"nothing physical", {pdf}, pdf.name, {}, {}, std::nullopt},
      {"nothing at all", {}, {}, {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The queue list is passed in, but the default name is still read from the spooler, so it has
    // to be set again for each row or the previous row's default would carry over.
    spooler->setDefaultName(c.defaultName);
    const auto target = router.resolve(c.saved, c.named, c.printers);
    // Stops the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(target.has_value(), c.expected.has_value()) << c.what;
    if (!target)
      continue;
    EXPECT_EQ(target->name(), *c.expected) << c.what;
    EXPECT_EQ(target->problem, c.problem) << c.what;
    // The target carries its kind along; it must agree with classifying the same queue directly.
    EXPECT_EQ(target->kind, WindowsPrintRouter::kindOf(target->info)) << c.what;
  }
}

// An explicit name is never swapped for another printer: the ready POS-80 is passed over, and the
// caller gets a target marked missing that it can report.
TEST_F(WindowsPrintRouterTest, NamedQueueThatDoesNotExistIsMissingOffice) {
  const auto target = router.resolve({}, QStringLiteral("  Bar Printer  "), QList<WindowsPrinterInfo>{routerQueue("POS-80")});
  ASSERT_TRUE(target.has_value());
  // The made-up entry holds the trimmed name and nothing else; the port is passed as empty here
  // because the helper would otherwise fill in USB001.
  EXPECT_EQ(target->info, routerQueue(QStringLiteral("Bar Printer"), {}, {}));
  EXPECT_EQ(target->kind, WindowsPrinterKind::office);
  EXPECT_EQ(target->problem, WindowsPrinterProblem::missing);
  EXPECT_EQ(windowsPrinterProblemName(*target->problem), QStringLiteral("missing"));
}

TEST_F(WindowsPrintRouterTest, ResolveWithoutListAsksTheSpooler) {
  spooler->setPrinters({routerQueue("POS-80")});
  const auto target = router.resolve({});
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->name(), QStringLiteral("POS-80"));
  // Comparing the whole list checks two things at once: the queues were listed exactly once, and
  // on the calling thread.
  EXPECT_EQ(spooler->listThreads(), QList<Qt::HANDLE>{QThread::currentThreadId()});
}

// Unlike resolve, find does not trim: it ignores case, but a leading or trailing space makes the
// name unknown.
TEST_F(WindowsPrintRouterTest, FindRecognisesNameForms) {
  spooler->setPrinters({routerQueue("POS-80"), routerQueue("LPT1", "", "LPT1:")});
  // This share is not among the listed queues; it is found because the spooler can open it, while
  // "\\server\bar" cannot be opened and gives nothing.
  spooler->setOpenable({"\\\\server\\kitchen"});
  const WindowsRawPrinter& raw = router.raw();
  struct Case {
    QString name;
    std::optional<WindowsPrinterInfo> found;
  };
  // A listed queue wins over a device name: "lpt1" returns the queue entry with its port, not a
  // pseudo entry. Otherwise a device name gets a pseudo entry that keeps the caller's spelling, so
  // "com3" stays in lower case. "COM3:" with its colon and "COM1234" do not count as device names.
  const QList<Case> cases = {
      {"pos-80", routerQueue("POS-80")},
      {" POS-80", std::nullopt},
      {"POS-80 ", std::nullopt},
      {"COM3", WindowsRawPrinter::pseudoEntry("COM3")},
      {"com3", WindowsRawPrinter::pseudoEntry("com3")},
      {"COM1234", std::nullopt},
      {"COM3:", std::nullopt},
      {"lpt1", routerQueue("LPT1", "", "LPT1:")},
      {"\\\\?\\usb#vid_0416", WindowsRawPrinter::pseudoEntry("\\\\?\\usb#vid_0416")},
      {"cups:anything", WindowsRawPrinter::pseudoEntry("cups:anything")},
      {"\\\\server\\kitchen", WindowsRawPrinter::pseudoEntry("\\\\server\\kitchen")},
      {"\\\\server\\bar", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(raw.find(c.name), c.found) << c.name.toStdString();
}

// A listing error does not reach the caller as an exception; it looks the same as a machine
// without printers. For that reason a named queue comes back as missing even though the spooler
// holds it.
TEST_F(WindowsPrintRouterTest, AListingThatFailsIsEmpty) {
  spooler->setPrinters({routerQueue("POS-80")});
  spooler->failListing(true);
  EXPECT_TRUE(router.raw().list().isEmpty());
  EXPECT_EQ(router.raw().find("POS-80"), std::nullopt);
  EXPECT_EQ(router.resolve({}), std::nullopt);
  const auto named = router.resolve({}, "POS-80");
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(named->problem, WindowsPrinterProblem::missing);
}

TEST_F(WindowsPrintRouterTest, AsyncFormsRunInAWorker) {
  spooler->setPrinters({routerQueue("HP LaserJet", "HP"), routerQueue("POS-80")});
  spooler->setDefaultName("HP LaserJet");
  const auto listed = vtest::resultOf([&] { return router.listAsync(); });
  EXPECT_EQ(listed.size(), 2);
  const auto found = vtest::resultOf([&] { return router.findAsync("pos-80"); });
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->name, QStringLiteral("POS-80"));
  // With nothing saved or named, the office default is chosen ahead of the thermal queue, the same
  // rule as in the synchronous form.
  const auto resolved = vtest::resultOf([&] { return router.resolveAsync({}, {}); });
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->name(), QStringLiteral("HP LaserJet"));
  for (Qt::HANDLE thread : spooler->listThreads())
    EXPECT_NE(thread, QThread::currentThreadId());
  // One listing per async call. Without this count the loop above would also pass on an empty
  // list.
  EXPECT_EQ(spooler->listThreads().size(), 3);
}

TEST_F(WindowsPrintRouterTest, WriteRawGoesToQueueOrDeviceAsOneDocument) {
  // The explicit length keeps the final zero byte: ESC, @, five letters, GS, V and NUL make 10.
  // Built from the bare literal, the array would end before the NUL.
  const QByteArray escpos("\x1b@hello\x1dV\x00", 10);
  // No job name is given here, so the document must carry the default one.
  vtest::resultOf([&] { return router.writeRawAsync("POS-80", escpos); });
  vtest::resultOf([&] { return router.writeRawAsync("com3", escpos, "Velmora drawer"); });
  // An empty payload still produces a document.
  vtest::resultOf([&] { return router.writeRawAsync("COM3:", QByteArray(), "Velmora labels"); });
  const auto docs = spooler->documents();
  ASSERT_EQ(docs.size(), 3);
  EXPECT_EQ(docs[0].kind, vtest::MemoryPrintSpooler::Kind::raw);
  EXPECT_EQ(docs[0].printer, QStringLiteral("POS-80"));
  EXPECT_EQ(docs[0].bytes, escpos);
  EXPECT_EQ(docs[0].job, QStringLiteral("Velmora POS"));
  EXPECT_EQ(docs[1].kind, vtest::MemoryPrintSpooler::Kind::device);
  EXPECT_EQ(docs[1].printer, QStringLiteral("com3"));
  // "COM3:" is no device path: the spooler gets it as a queue name.
  EXPECT_EQ(docs[2].kind, vtest::MemoryPrintSpooler::Kind::raw);
  EXPECT_EQ(docs[2].printer, QStringLiteral("COM3:"));
  EXPECT_TRUE(docs[2].bytes.isEmpty());
  EXPECT_EQ(docs[2].job, QStringLiteral("Velmora labels"));
  for (const auto& doc : docs)
    EXPECT_NE(doc.thread, QThread::currentThreadId());
}

TEST_F(WindowsPrintRouterTest, WriteFailureReachesTheCallerUnchanged) {
  spooler->refuseWrites(QStringLiteral("WritePrinter wrote 3/10 (5)"));
  // Started by hand instead of through resultOf, so that the stored exception can be examined by
  // type and text afterwards.
  auto started = vtest::start([&] { return router.writeRawAsync("POS-80", QByteArray(10, 'x')); });
  ASSERT_TRUE(vtest::finish(started));
  const auto error = started->errorAs<PrintSpoolerError>();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message(), QStringLiteral("WritePrinter wrote 3/10 (5)"));
}

}  // namespace
}  // namespace vel
