// Connecting printers as a new cashier does, through the real root: the
// devices pane's "Connect a device", the printer search over fake printers
// on loopback, a TSPL printer that becomes the label printer and prints its
// test label, an ESC/POS printer that becomes the receipt printer and
// prints the sample slip while the back end is down, the queued publish
// reaching the back end once it is back, and the label printer's quick test
// telling of its open cover. A till with only a receipt printer, added by
// its typed address, prints a product's 50 labels on it in chunks of 20 and
// then the receipt of a cash sale.
#include <QtGui/QImage>

#include <QtTest/QTest>

#include "core/i18n/app_i18n.h"
#include "features/barcodes/label_strings.h"
#include "fake_printer.h"
#include "core/time/clock.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/services/pending_print_queue.h"
#include "catalog_routes.h"
#include "kitchen_presence_routes.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "printer_settings_routes.h"
#include "receipt_labels_routes.h"
#include "shift_routes.h"
#include "stop_list_routes.h"
#include "road_drag.h"
#include "till_road_fixture.h"

namespace vtest {
namespace {

using Json = nlohmann::ordered_json;

class ConnectPrinterRoad : public TillRoad {
 protected:
  // The till's one subnet is on loopback and the sweep's ports are the two
  // fake printers'; the back end keeps the branch's printer settings.
  vel::TillPlatform platform() override
  {
    EXPECT_TRUE(receipt.start());
    label.setTsplStatus(quint8(0x00));
    EXPECT_TRUE(label.start());
    installPrinterSettingsRoutes(backend);
    // The seeded products, and the stock screen's stop list.
    installCatalogRoutes(backend);
    installStopListRoutes(backend);
    // One goods receipt of the last days, for its shelf labels.
    installReceiptLabelsRoutes(backend);
    backend.seed()["goods_receipts"] = Json::array(
        {{{"id", 31}, {"reference", "GR-31"}, {"supplier_name_ar", "مورد النيل"}, {"supplier_name_en", "Nile Supply"},
          {"received_at", "2026-12-18T09:30:00Z"}, {"received_by", "Mona"},
          {"lines",
           {{{"line_id", 1}, {"linked", true}, {"product_id", 7}, {"name_ar", "شاي"}, {"name_en", "Tea"},
             {"price", "25"}, {"barcode", "6223000000017"}, {"received_qty", 3}},
            {{"line_id", 2}, {"linked", false}, {"stock_item_name", "كرتون"}, {"received_qty", 1}}}}}});
    // The demo cashier may manage availability and edit products, as a
    // store's stock keeper does.
    for (Json& user : backend.seed()["users"])
      if (user.value("employee_number", std::string()) == "1001")
        user["permission_names"] = Json::array({"shift_z_report", "manage_availability", "product_edit"});
    vel::TillPlatform p = TillRoad::platform();
    if (scoped_) {
      auto os = std::make_shared<LoopbackOsProbe>();
      os->subnetList = {{QStringLiteral("127.0.0.1"), 30}};
      p.osProbe = os;
      p.scanScope.ports = {receipt.port(), label.port()};
    }
    return p;
  }
  QString key(const FakePrinter& printer) const { return QStringLiteral("connect-candidate-net:127.0.0.1:%1").arg(printer.port()); }
  // The close button of the sheet whose part `inside` is.
  void closeCardOf(const QString& inside)
  {
    QQuickItem* card = find(inside);
    while (card && card->objectName() != u"voDialog") card = card->parentItem();
    ASSERT_TRUE(card) << inside.toStdString();
    click(QStringLiteral("voDialog.close"), card);
    ASSERT_TRUE(waitUntil([&] { return !find(inside); })) << inside.toStdString();
  }
  QString text(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  QString detailOf(const QString& row)
  {
    QQuickItem* item = find(row);
    QQuickItem* detail = item ? findItem(item, QStringLiteral("connect-candidate-detail")) : nullptr;
    return detail ? detail->property("text").toString() : QString();
  }
  void openPrinterStep()
  {
    signInAsCashier();
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    click("devices-connect");
    ASSERT_NO_FATAL_FAILURE(passDeviceGate("connect-kind-printer"));
    ASSERT_TRUE(waitFor("connect-kind-printer"));
    click("connect-kind-printer");
    ASSERT_TRUE(waitFor("connect-search-title"));
  }
  // The object names starting with `prefix` of the items shown, in tree order.
  QStringList shownNamed(const QString& prefix)
  {
    QStringList out;
    const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
      if (item->objectName().startsWith(prefix) && item->isVisible() && item->width() > 0) out << item->objectName();
      for (QQuickItem* child : item->childItems()) look(child);
    };
    look(view->contentItem());
    return out;
  }
  // Replaces a count field's text as a person does: select it all, type.
  void retype(const QString& field, const QString& digits)
  {
    click(field);
    selectAllAsAPerson(view.get());
    typeAsAPerson(view.get(), digits);
  }
  QByteArray labelBytesFrom(int first) const
  {
    QByteArray out;
    for (int i = first; i < label.connections(); ++i) out += label.bytes(i);
    return out;
  }
  // Drags the sheet's body up, as a finger does, until `name` shows whole
  // inside it.
  void scrollTo(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    QQuickItem* body = item->parentItem();
    while (body && !body->inherits("QQuickFlickable")) body = body->parentItem();
    ASSERT_TRUE(body) << name.toStdString();
    ASSERT_TRUE(vtest::dragUntilInside(view.get(), item, body)) << name.toStdString();
  }
  int putsToSettings() const
  {
    return int(backend.requestsTo(QStringLiteral("/api/store/printer-settings"), "PUT").size());
  }

  FakePrinter receipt;
  FakePrinter label;
  bool scoped_ = true;
};

TEST_F(ConnectPrinterRoad, ALabelPrinterAndAReceiptPrinterAreConnectedFromTheDevicesPane)
{
  ASSERT_NO_FATAL_FAILURE(openPrinterStep());
  const bool both = waitUntil([&] { return shown(key(receipt)) && shown(key(label)); }, std::chrono::seconds(20));
  ASSERT_TRUE(both);
  ASSERT_TRUE(waitUntil([&] { return shown("connect-search-again"); }, std::chrono::seconds(20)));
  EXPECT_EQ(text("connect-search-title"), QStringLiteral("لقينا 2 طابعات"));
  EXPECT_FALSE(shown("connect-primary") && find("connect-primary")->property("hasAction").toBool())
      << "nothing to print before a printer and a role are chosen";

  // The TSPL printer turns into the label printer once identified.
  click(key(label));
  ASSERT_TRUE(waitUntil([&] { return detailOf(key(label)).startsWith(QStringLiteral("طابعة ملصقات")); },
                        std::chrono::seconds(15)));
  ASSERT_TRUE(waitFor("connect-role-label"));
  EXPECT_FALSE(find("connect-role-receipt")) << "a label printer offers labels only";
  click("connect-role-label");
  ASSERT_TRUE(waitUntil([&] { return find("connect-primary")->property("hasAction").toBool(); }));
  click("connect-primary");
  ASSERT_TRUE(waitUntil([&] { return shown("connect-slip-yes"); }, std::chrono::seconds(30)));
  ASSERT_TRUE(label.waitForClosed(label.connections()));
  QByteArray printed;
  for (int i = 0; i < label.connections(); ++i) printed += label.bytes(i);
  EXPECT_TRUE(printed.contains("SIZE 40 mm,30 mm") && printed.contains("BITMAP ") && printed.endsWith("PRINT 1,1\r\n"));
  // The label as the printer draws it: title, printer name and the test code's bars.
  const QList<QImage> stickers = FakePrinter::tsplLabels(printed);
  ASSERT_EQ(stickers.size(), 1);
  EXPECT_TRUE(compareShot(stickers[0], QStringLiteral("connect_test_label.png")));
  EXPECT_TRUE(waitUntil([&] { return putsToSettings() == 1; })) << "the label printer reaches the branch";

  // The test view as the cashier sees it, in Arabic and in English.
  waitForAnimations(view.get());
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("connect_label_tested_ar.png")));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  waitForAnimations(view.get());
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("connect_label_tested_en.png")));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  click("connect-slip-yes");
  ASSERT_TRUE(waitUntil([&] { return find("connect-test-result")->property("text").toString() ==
                                     QStringLiteral("تمام — الطابعة اتوصلت وهتطبع الملصقات"); }));
  EXPECT_TRUE(shown("connect-primary")) << "a confirmed slip offers Done";

  // Back to the list: the ESC/POS printer prints receipts, with the back end
  // down.
  click("connect-back");
  ASSERT_TRUE(waitFor(key(receipt)));
  click(key(receipt));
  ASSERT_TRUE(waitUntil([&] { return detailOf(key(receipt)).startsWith(QStringLiteral("طابعة إيصالات")) && shown("connect-role-receipt"); },
                        std::chrono::seconds(15)));
  click("connect-role-receipt");
  const quint16 apiPort = backend.port();
  backend.stop();
  const int slipsBefore = receipt.connections();
  click("connect-primary");
  ASSERT_TRUE(waitUntil([&] { return shown("connect-slip-yes") || shown("connect-primary"); }, std::chrono::seconds(60)));
  const QString outcome = find("connect-test-result")->property("text").toString();
  EXPECT_TRUE(outcome.startsWith(QStringLiteral("بعتنا ورقة تجربة للطابعة."))) << outcome.toStdString();
  EXPECT_TRUE(outcome.endsWith(vel::DevicePublishStrings::t(QStringLiteral("savedPending")))) << outcome.toStdString();

  // The slip that came out, decoded, against the reference (its time line
  // differs from run to run).
  QImage slip;
  ASSERT_TRUE(waitUntil([&] {
    for (int i = slipsBefore; i < receipt.connections(); ++i)
      if (!receipt.rasters(i).isEmpty()) slip = receipt.rasters(i).first();
    return !slip.isNull();
  }, std::chrono::seconds(30)));
  EXPECT_TRUE(compareShot(slip, QStringLiteral("connect_sample_slip.png"), {16, 0.02}));

  click("connect-slip-yes");
  ASSERT_TRUE(waitUntil([&] { return shown("connect-primary"); }));
  click("connect-primary");
  ASSERT_TRUE(waitUntil([&] { return !find("connect-kind-printer") && !shown("connect-primary"); }));

  // The back end returns: the queued receipt printer is published by itself.
  ASSERT_TRUE(backend.start(apiPort));
  ASSERT_TRUE(waitUntil([&] { return putsToSettings() >= 1 && backend.seed()["printer_settings"]["profiles"].size() == 2; },
                        std::chrono::seconds(60)));
  const Json& branch = backend.seed()["printer_settings"];
  EXPECT_EQ(branch["profiles"][1]["port"], receipt.port());
  EXPECT_EQ(branch["default_profile_id"], branch["profiles"][1]["id"]);
  EXPECT_TRUE(waitUntil([&] { return root->printing().devices().publishQueue().pending().isEmpty(); }));

  // The label printer's cover is left open: its quick test in the devices
  // pane says so, and nothing prints.
  QString labelRow;
  const std::function<bool(QQuickItem*)> saysLabel = [&](QQuickItem* item) {
    if (item->property("text").toString() == QStringLiteral("طابعة الليبل")) return true;
    for (QQuickItem* child : item->childItems())
      if (saysLabel(child)) return true;
    return false;
  };
  const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
    if (item->objectName().startsWith(u"devices-row-printer:") && saysLabel(item)) labelRow = item->objectName();
    for (QQuickItem* child : item->childItems()) look(child);
  };
  ASSERT_TRUE(waitUntil([&] {
    look(view->contentItem());
    return !labelRow.isEmpty();
  }));
  const QString rowId = labelRow.mid(QStringLiteral("devices-row-").size());
  label.setTsplStatus(quint8(0x01));
  const int before = label.connections();
  click("devices-test-" + rowId);
  ASSERT_TRUE(waitUntil([&] { return text("devices-result-" + rowId) == QStringLiteral("الغطا مفتوح — اقفله لحد ما يطقطق"); },
                        std::chrono::seconds(20)))
      << text("devices-result-" + rowId).toStdString();
  ASSERT_TRUE(label.waitForClosed(label.connections()));
  EXPECT_GT(label.connections(), before);
  for (int i = before; i < label.connections(); ++i) EXPECT_FALSE(label.bytes(i).contains("PRINT")) << i;

  // The cover is shut again. On the stock screen two products are picked
  // and their labels go through the label sheet: 20 and 25, sent to the
  // label printer as 20, 20 and 5.
  label.setTsplStatus(quint8(0x00));
  click("pos-nav-products");
  ASSERT_TRUE(waitFor("stock.stickers"));
  ASSERT_TRUE(waitUntil([&] { return shownNamed(QStringLiteral("stock.row.")).size() >= 2; }, std::chrono::seconds(20)));
  click("stock.stickers");
  ASSERT_TRUE(waitUntil([&] { return shownNamed(QStringLiteral("stock.pick.")).size() >= 2; }));
  const QStringList picks = shownNamed(QStringLiteral("stock.pick."));
  click(picks[0]);
  click(picks[1]);
  ASSERT_TRUE(waitUntil([&] { return text("stock.stickers.title") == QStringLiteral("2 ") + vel::LabelStrings::t("selected"); }));
  click("stock.stickers.print");
  ASSERT_TRUE(waitUntil([&] { return shown("label-printer-line"); }, std::chrono::seconds(20)));
  retype("label-row-copies-0-text", QStringLiteral("20"));
  retype("label-row-copies-1-text", QStringLiteral("25"));
  ASSERT_TRUE(waitUntil([&] { return text("label-total") == vel::LabelStrings::t("total", QStringLiteral("45")); }))
      << text("label-total").toStdString();
  const int firstRun = label.connections();
  click("label-print-go");
  ASSERT_TRUE(waitUntil([&] { return text("label-print-status").contains(QStringLiteral("✓")); }, std::chrono::seconds(60)))
      << text("label-print-status").toStdString();
  ASSERT_TRUE(label.waitForClosed(label.connections()));
  const QByteArray run = labelBytesFrom(firstRun);
  EXPECT_EQ(run.count("PRINT 1,20\r\n"), 2);
  EXPECT_EQ(run.count("PRINT 1,5\r\n"), 1);
  EXPECT_EQ(run.count("PRINT "), 3);

  // The sheet after the run, in Arabic and in English.
  waitForAnimations(view.get());
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("label_sheet_sent_ar.png")));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  waitForAnimations(view.get());
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("label_sheet_sent_en.png")));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));

  // The link drops in the middle of the next run: the labels that may not
  // have printed are offered again, never repeated by themselves.
  label.resetAfter(run.size() / 2);
  click("label-print-go");
  ASSERT_TRUE(waitUntil([&] { return shown("label-reprint-uncertain"); }, std::chrono::seconds(60)))
      << text("label-print-status").toStdString();
  label.resetAfter(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return root->printing().pendingPrints().jobs().isEmpty(); }, std::chrono::seconds(5)))
      << "what the drop left waiting: " << [&] {
           std::string out;
           for (const auto& job : root->printing().pendingPrints().jobs())
             out += job.id.toStdString() + " (" + job.label.toStdString() + ", attempts " +
                    std::to_string(job.attempts) + ") ";
           return out + "labels at the printer: " + std::to_string(labelBytesFrom(firstRun).count("PRINT "));
         }();

  // The printer is off: the 45 labels wait in the print queue as one
  // "labels:" job and print once, when it is back.
  label.goDown();
  {
    vel::FakeClock later(QDateTime::currentDateTimeUtc());
    click("label-print-go");
    ASSERT_TRUE(waitUntil([&] { return text("label-print-status") == vel::LabelStrings::t("queuedTo", QStringLiteral("127.0.0.1")); },
                          std::chrono::seconds(30)))
        << text("label-print-status").toStdString();
    const QList<vel::PendingPrintJob> waiting = root->printing().pendingPrints().jobs();
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_TRUE(waiting.front().id.startsWith(u"labels:"));
    ASSERT_TRUE(label.comeUp());
    const int back = label.connections();
    later.advance(vel::PendingPrintQueue::kRetryMs.back());
    ASSERT_TRUE(waitUntil([&] { return root->printing().pendingPrints().jobs().isEmpty(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(label.waitForClosed(label.connections()));
    EXPECT_EQ(labelBytesFrom(back).count("PRINT 1,1\r\n"), 45) << "each queued label prints once";
  }

  // The goods receipt of the last days: its three labels print from the
  // stock screen's "Receiving labels"; 13 days later the till asks before
  // printing it again, 15 days later it does not.
  closeCardOf(QStringLiteral("label-sheet-body"));
  vel::FakeClock days(QDateTime::currentDateTimeUtc());
  const QDateTime printedAt = vel::Clock::now();
  const auto openReceipt = [&] {
    click(QStringLiteral("stock.receiptLabels"));
    ASSERT_TRUE(waitFor(QStringLiteral("receiptLabels.receipt.31")));
    click(QStringLiteral("receiptLabels.receipt.31"));
    ASSERT_TRUE(waitFor(QStringLiteral("receiptLabels.line.1:piece")));
  };
  openReceipt();
  ASSERT_TRUE(find(QStringLiteral("receiptLabels.unlinked.2:piece")));
  EXPECT_EQ(text(QStringLiteral("receiptLabels.count.1:piece")), QStringLiteral("3"));
  // The receipt's lines, in Arabic and in English.
  waitForAnimations(view.get());
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("receipt_labels_lines_ar.png")));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  waitForAnimations(view.get());
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("receipt_labels_lines_en.png")));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  const int receiptRun = label.connections();
  click(QStringLiteral("receiptLabels.print"));
  ASSERT_TRUE(waitUntil([&] { return shown("label-printer-line"); }, std::chrono::seconds(20)));
  click("label-print-go");
  ASSERT_TRUE(waitUntil([&] { return text("label-print-status").contains(QStringLiteral("✓")); }, std::chrono::seconds(60)))
      << text("label-print-status").toStdString();
  ASSERT_TRUE(label.waitForClosed(label.connections()));
  EXPECT_EQ(labelBytesFrom(receiptRun).count("PRINT 1,3\r\n"), 1);
  closeCardOf(QStringLiteral("label-sheet-body"));
  ASSERT_TRUE(waitUntil([&] { return root->core().providers().prefs().getDataString(QStringLiteral("receipt_labels_printed_v1")).has_value(); }));
  closeCardOf(QStringLiteral("receipt-labels-body"));

  days.setNow(printedAt.addDays(13));
  openReceipt();
  ASSERT_TRUE(shown(QStringLiteral("receiptLabels.printedNote")));
  click(QStringLiteral("receiptLabels.print"));
  ASSERT_TRUE(waitFor(QStringLiteral("receiptLabels.printAgain")));
  QQuickItem* ask = find(QStringLiteral("voConfirmDialog"));
  ASSERT_TRUE(ask);
  click(QStringLiteral("voDialog.secondary"), ask);
  ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("receiptLabels.printAgain")); }));
  EXPECT_FALSE(find(QStringLiteral("label-sheet-body"))) << "said no: no label sheet";
  closeCardOf(QStringLiteral("receipt-labels-body"));

  days.setNow(printedAt.addDays(15));
  openReceipt();
  EXPECT_FALSE(shown(QStringLiteral("receiptLabels.printedNote")));
  click(QStringLiteral("receiptLabels.print"));
  ASSERT_TRUE(waitFor(QStringLiteral("label-sheet-body"))) << "fifteen days on it does not ask";
  EXPECT_FALSE(find(QStringLiteral("receiptLabels.printAgain")));
  closeCardOf(QStringLiteral("label-sheet-body"));
  closeCardOf(QStringLiteral("receipt-labels-body"));
}

class TypedPrinterRoad : public ConnectPrinterRoad {
 protected:
  TypedPrinterRoad() { scoped_ = false; }
  // The till sells too: a sale's receipt comes out after the labels.
  vel::TillPlatform platform() override
  {
    vel::TillPlatform p = ConnectPrinterRoad::platform();
    installOrderRoutes(backend);
    installOffersRoutes(backend);
    installKitchenPresenceRoute(backend);
    installShiftRoutes(backend);
    return p;
  }
};

TEST_F(TypedPrinterRoad, AReceiptPrinterAddedByItsTypedAddressPrintsTheSlipFiftyLabelsAndAReceipt)
{
  ASSERT_NO_FATAL_FAILURE(openPrinterStep());
  ASSERT_TRUE(waitUntil([&] { return text("connect-search-title") == QStringLiteral("مالقيناش طابعة"); }, std::chrono::seconds(20)));
  click("connect-manual-open");
  typeInto("connect-manual-address", QStringLiteral("192.168.1.300"));
  click("connect-manual-find");
  ASSERT_TRUE(waitUntil([&] { return text("connect-pick-result") == QStringLiteral("العنوان مكتوب غلط — مثال: 192.168.1.50"); }));
  for (int i = 0; i < 13; ++i) QTest::keyClick(view.get(), Qt::Key_Backspace);
  ASSERT_TRUE(find("connect-manual-address")->property("text").toString().isEmpty());
  typeInto("connect-manual-address", QStringLiteral("127.0.0.1:%1").arg(receipt.port()));
  click("connect-manual-find");
  ASSERT_TRUE(waitUntil([&] { return shown(key(receipt)); }, std::chrono::seconds(20)));
  click(key(receipt));
  ASSERT_TRUE(waitUntil([&] { return shown("connect-role-receipt"); }, std::chrono::seconds(15)));
  click("connect-role-receipt");
  click("connect-primary");
  ASSERT_TRUE(waitUntil([&] { return shown("connect-slip-yes"); }, std::chrono::seconds(60)));
  ASSERT_TRUE(waitUntil([&] {
    for (int i = 0; i < receipt.connections(); ++i)
      if (!receipt.rasters(i).isEmpty()) return true;
    return false;
  }, std::chrono::seconds(30)));
  click("connect-slip-yes");
  click("connect-primary");
  // The typed printer is the till's receipt printer now.
  const std::optional<QString> active = root->printing().printerService()->loadActiveProfileId();
  ASSERT_TRUE(active);
  const QList<vel::PrinterProfile> saved = resultOf([&] { return root->printing().printerService()->loadProfiles(); });
  bool found = false;
  for (const vel::PrinterProfile& p : saved)
    if (p.id == *active) found = p.host == QStringLiteral("127.0.0.1") && p.port == receipt.port();
  EXPECT_TRUE(found);

  // No label printer: the label sheet offers the receipt printer, which
  // takes a product's 50 labels as pages, 20 at a time.
  settlePrints();
  click("pos-nav-products");
  ASSERT_TRUE(waitFor("stock.stickers"));
  ASSERT_TRUE(waitUntil([&] { return !shownNamed(QStringLiteral("stock.row.")).isEmpty(); }, std::chrono::seconds(20)));
  click("stock.stickers");
  ASSERT_TRUE(waitUntil([&] { return !shownNamed(QStringLiteral("stock.pick.")).isEmpty(); }));
  click(shownNamed(QStringLiteral("stock.pick.")).first());
  ASSERT_TRUE(waitUntil([&] { return text("stock.stickers.title") == QStringLiteral("1 ") + vel::LabelStrings::t("selected"); }));
  click("stock.stickers.print");
  ASSERT_TRUE(waitUntil([&] { return shown("label-use-receipt"); }, std::chrono::seconds(20)));
  EXPECT_TRUE(shown("label-no-label-printer"));
  EXPECT_FALSE(find("label-print-go")->isEnabled()) << "no printer chosen yet";
  // Receipt paper is roll stock.
  click("label-size-roll80");
  click("label-copies-50");
  ASSERT_TRUE(waitUntil([&] { return text("label-copies-value") == QStringLiteral("50"); }));
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("label-use-receipt")));
  click("label-use-receipt");
  ASSERT_TRUE(waitUntil([&] { return shown("label-receipt-line") && !shown("label-use-receipt"); }));
  const int labelsFrom = receipt.connections();
  const int cutsBefore = escPosCuts(receipt.allBytes());
  click("label-print-go");
  ASSERT_TRUE(waitUntil([&] { return text("label-print-status").contains(QStringLiteral("✓")); }, std::chrono::seconds(90)))
      << text("label-print-status").toStdString();
  // Each chunk is a job of its own (led by ESC @), a page a label; only
  // the last one is cut, at the end of the run.
  ASSERT_TRUE(waitUntil([&] { return escPosCuts(receipt.allBytes()) > cutsBefore; }, std::chrono::seconds(20)));
  QList<int> chunks;
  QByteArray run;
  for (int i = labelsFrom; i < receipt.connections(); ++i) run += receipt.bytes(i);
  const QList<EscPosItem> items = parseEscPos(run).items;
  for (const EscPosItem& item : items) {
    if (item.kind == EscPosItem::init) chunks << 0;
    else if (item.kind == EscPosItem::raster && !chunks.isEmpty()) ++chunks.last();
  }
  EXPECT_EQ(chunks, (QList<int>{20, 20, 10}));
  EXPECT_EQ(escPosCuts(run), 1);
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.back().kind, EscPosItem::cut);
  closeCardOf(QStringLiteral("label-sheet-body"));

  // The receipt printer is the till's again: a cash sale's receipt prints.
  const int beforeSale = escPosCuts(receipt.allBytes());
  const qsizetype sentBefore = receipt.allBytes().size();
  ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-1"));
  ASSERT_TRUE(waitForAnimations(view.get()));
  click("product-tile-1");
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(waitFor("paid-change"));
  ASSERT_TRUE(waitUntil([&] { return escPosCuts(receipt.allBytes()) > beforeSale; }, std::chrono::seconds(30)));
  EXPECT_FALSE(escPosRasters(parseEscPos(receipt.allBytes().mid(sentBefore))).isEmpty()) << "the receipt's page";
}

}  // namespace
}  // namespace vtest
