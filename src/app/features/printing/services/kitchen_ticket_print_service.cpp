/*
 * Splits an order among the kitchen printers, draws each share as a PDF ticket and prints it over
 * the till's one printer connection. print() gets the shares from route(), draws each with
 * build(), then has the switch connect to that printer, print, and go back to the profile that was
 * active. connectFor() must come before printBytes(), which ends by restoring. A share that fails
 * does not stop the others: it is queued if its printer was offline, and the outcome is raised
 * only after the last share.
 */
#include "features/printing/services/kitchen_ticket_print_service.h"

#include <QtCore/QSet>
#include <QtCore/QTime>

#include <QCoroTask>

#include <algorithm>
#include <exception>

#include "core/async/async_lane.h"
#include "core/theme/app_tokens.h"
#include "core/time/clock.h"
#include "core/utils/allergens.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/receipt_pdf_blocks.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "features/printing/services/receipt_settings_store.h"

namespace vel {

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 80 mm paper is about 226.8 points wide and
// 58 mm about 164.4.
constexpr double kTicketPointsPerMm = 72.0 / 25.4;
// In points. It is also the indent of the allergy, options and note lines, which puts them under
// the item's name and not under its quantity.
constexpr double kTicketQuantityWidth = 34;

// The connect calls report failure by returning false. Throwing this instead lets print() handle
// an unanswered connection and a thrown error in the same way.
PrinterException kitchenNoAnswer() {
  return PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("Kitchen printer did not answer."));
}

bool kitchenHasRole(const PrinterProfile& p, PrinterRole role) {
  return p.roles && std::find(p.roles->begin(), p.roles->end(), role) != p.roles->end();
}

// A note that mentions an allergy flags the line even when the product carries no allergen codes.
bool kitchenLineFlagged(const KitchenTicketLine& l) { return !l.allergens.isEmpty() || Allergens::noteMentions(l.note); }

QString kitchenText(bool arabic, const char* ar, const char* en) {
  return arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

}  // namespace

// ---------------------------------------------------------------- lines

QString KitchenTicketLine::displayName(bool arabic) const {
  // An item not sold by weight, or with a weight of zero or less, prints its bare name.
  if (!weight || *weight <= 0) return name;
  const QString u = unit.value_or(QString()).trimmed().toLower();
  QString shown;
  if (arabic) {
    if (u == u"g")
      shown = QString::fromUtf8("جم");
    else if (u == u"lb")
      shown = QString::fromUtf8("رطل");
    else
      shown = QString::fromUtf8("كجم");
  } else {
    shown = u.isEmpty() ? QStringLiteral("kg") : u;
  }
  // Three decimals with a dot in both languages: a weight of 0.25 and a blank unit give "Tomato ·
  // 0.250 kg" on an English ticket.
  return name + QString::fromUtf8(" · ") + QString::number(*weight, 'f', 3) + QLatin1Char(' ') + shown;
}

// ---------------------------------------------------------------- the switch

KitchenPrinterSwitch::KitchenPrinterSwitch(std::shared_ptr<BluetoothPosPrinterService> printer,
                                           std::shared_ptr<QueuedLabelPrinter> labels)
    : printer_(std::move(printer)), labels_(std::move(labels)) {}

QCoro::Task<void> KitchenPrinterSwitch::connectDefault() {
  const bool connected = co_await printer_->connectToAvailablePrinter();
  if (!connected) throw kitchenNoAnswer();
}

// Moves the connection only when the wanted profile exists and is not the active one. With no id,
// an unknown id or the active printer's own id, it connects the default way and remembers nothing,
// so the later restore() has nothing to do.
QCoro::Task<void> KitchenPrinterSwitch::connectFor(std::optional<QString> profileId) {
  // Cleared first, or a profile left from an earlier switch would be applied after a print that
  // never switched.
  remembered_.reset();
  if (!profileId) {
    co_await connectDefault();
    co_return;
  }
  std::optional<PrinterProfile> kitchen;
  try {
    const QList<PrinterProfile> profiles = co_await printer_->loadProfiles();
    for (const PrinterProfile& p : profiles)
      if (p.id == *profileId) kitchen = p;
  } catch (...) {
    // Unreadable profiles are treated like an unknown id, so the ticket still goes to the default
    // printer.
    kitchen.reset();
  }
  if (!kitchen) {
    co_await connectDefault();
    co_return;
  }
  std::optional<PrinterProfile> active;
  try {
    active = co_await printer_->loadActiveProfile();
  } catch (...) {
    active.reset();
  }
  if (active && active->id == kitchen->id) {
    co_await connectDefault();
    co_return;
  }
  // Set before the connection is touched, so that a switch that fails halfway can also be undone.
  remembered_ = active;
  std::exception_ptr failure;
  try {
    switch (kitchen->transport) {
      case PrinterTransport::system:
      // applyProfile() gives no answer to check here, so for these two transports a failure shows
      // only as an exception.
      case PrinterTransport::usb: co_await printer_->applyProfile(*kitchen); break;
      case PrinterTransport::network: {
        const std::optional<QString> host = kitchen->host;
        const std::optional<int> port = kitchen->port;
        const bool connected = co_await printer_->connectNetwork(host, port);
        if (!connected) throw kitchenNoAnswer();
        break;
      }
      case PrinterTransport::bluetooth: {
        const QString mac = kitchen->macAddress.value_or(QString());
        const bool connected = co_await printer_->connectPrinter(mac);
        if (!connected) throw kitchenNoAnswer();
        break;
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // co_await is not allowed inside a catch handler, so the error is kept, the former profile is
  // restored out here, and only then is the error thrown on.
  if (failure) {
    co_await restore();
    std::rethrow_exception(failure);
  }
}

QCoro::Task<void> KitchenPrinterSwitch::printBytes(QByteArray pdf, PrinterPaperSize paper, PrintPdfOptions options) {
  std::exception_ptr failure;
  try {
    co_await printer_->printPdfBytesCopies(pdf, options, 1);
  } catch (...) {
    failure = std::current_exception();
  }
  // Runs after a failed print as well, so later receipts do not go to the kitchen printer.
  co_await restore();
  Q_UNUSED(paper);
  if (failure) std::rethrow_exception(failure);
}

// For callers without options of their own: takes the printer service's defaults for this paper
// size.
QCoro::Task<void> KitchenPrinterSwitch::printBytes(QByteArray pdf, PrinterPaperSize paper) {
  const PrintPdfOptions options = printer_->defaultPrintOptions(paper);
  co_await printBytes(pdf, paper, options);
}

// Goes straight to the label printer and neither uses nor changes the remembered profile.
QCoro::Task<void> KitchenPrinterSwitch::printTsplLabel(PrinterProfile profile, QByteArray pdf,
                                                       std::optional<QString> labelTemplate) {
  co_await labels_->printQueuedLabel(profile, pdf, labelTemplate);
}

QCoro::Task<void> KitchenPrinterSwitch::restore() {
  std::optional<PrinterProfile> back = std::move(remembered_);
  // A moved-from std::optional still counts as holding a value, so the reset is what empties it.
  // It happens before the await, so a second restore() finds nothing to apply.
  remembered_.reset();
  if (!back) co_return;
  try {
    // A failure here is dropped, so that it cannot replace the result of the print itself.
    co_await printer_->applyProfile(*back);
  } catch (...) {
  }
}

// ---------------------------------------------------------------- the service

KitchenTicketPrintService::KitchenTicketPrintService(std::shared_ptr<BluetoothPosPrinterService> printer,
                                                     ReceiptSettingsStore& settings, PendingPrintQueue& queue,
                                                     std::shared_ptr<KitchenPrinterSwitch> printerSwitch)
    : printer_(std::move(printer)), settings_(settings), queue_(queue), switch_(std::move(printerSwitch)) {}

// Printers with a product list take their own products first; what no list claims goes to every
// kitchen printer without a list. With A listing product 1, C listing 1 and 2, and B listing none,
// an order of 1, 2 and 3 gives A the 1, C the 1 and 2, and B the 3. A product on two lists prints
// on both.
std::vector<KitchenTicketRoute> KitchenTicketPrintService::route(const std::vector<KitchenTicketLine>& lines,
                                                                 const QList<PrinterProfile>& profiles) {
  QList<PrinterProfile> kitchens;
  for (const PrinterProfile& p : profiles)
    if (p.takesKitchenTickets()) kitchens.append(p);
  // No kitchen printer is set up: the whole order makes one ticket without a profile, which prints
  // on the default connection.
  if (kitchens.isEmpty()) return {KitchenTicketRoute{std::nullopt, lines}};

  std::vector<KitchenTicketRoute> routes;
  // Marks lines that at least one list has taken. It is consulted only after the loop, so an
  // earlier printer's match does not keep a later one from getting the same line.
  std::vector<bool> placed(lines.size(), false);
  for (const PrinterProfile& p : kitchens) {
    if (!p.productIds || p.productIds->isEmpty()) continue;
    KitchenTicketRoute r{p, {}};
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].productId || !p.productIds->contains(*lines[i].productId)) continue;
      r.lines.push_back(lines[i]);
      placed[i] = true;
    }
    if (!r.lines.empty()) routes.push_back(std::move(r));
  }
  std::vector<KitchenTicketLine> rest;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!placed[i]) rest.push_back(lines[i]);
  if (rest.empty()) return routes;
  bool anyCatchAll = false;
  for (const PrinterProfile& p : kitchens) {
    if (p.productIds && !p.productIds->isEmpty()) continue;
    anyCatchAll = true;
    routes.push_back(KitchenTicketRoute{p, rest});
  }
  // Every kitchen printer has a list and some lines are on none of them. They go out on the
  // default connection so that they are not lost.
  if (!anyCatchAll) routes.push_back(KitchenTicketRoute{std::nullopt, rest});
  return routes;
}

// A printer with both roles counts as kitchen, and so does a share without a profile.
bool KitchenTicketPrintService::isBarTicket(const std::optional<PrinterProfile>& profile) {
  return profile && kitchenHasRole(*profile, PrinterRole::bar) && !kitchenHasRole(*profile, PrinterRole::kitchen);
}

QCoro::Task<void> KitchenTicketPrintService::print(KitchenTicketOrder order) {
  const ReceiptSettings settings = settings_.load();
  QList<PrinterProfile> profiles;
  // Without readable profiles the list is empty, and route() then makes a single ticket for the
  // default printer.
  try {
    profiles = co_await printer_->loadProfiles();
  } catch (...) {
    profiles.clear();
  }
  const std::vector<KitchenTicketRoute> routes = route(order.lines, profiles);
  const QString key = order.key.value_or(QString()).trimmed();

  std::exception_ptr firstError;
  int failed = 0;
  int queued = 0;
  for (size_t n = 0; n < routes.size(); ++n) {
    const KitchenTicketRoute& r = routes[n];
    const PrinterPaperSize paper = r.profile ? r.profile->paperSize : settings.paperSize;
    const bool bar = isBarTicket(r.profile);
    QByteArray pdf;
    std::exception_ptr error;
    try {
      // Filled by position, so the values must follow the member order of KitchenTicketPage.
      // Several are plain strings, and a swap among those would compile.
      KitchenTicketPage page{bar,        order.deliveryNote, order.header, order.infoLines, order.arabic,
                             paper == PrinterPaperSize::mm58 ? 58.0 : 80.0,   r.lines,      order.label,
                             order.note, order.orderType};
      // Drawn before the turn on the connection is taken, so receipts do not wait for the drawing.
      // If it throws, pdf stays empty and there is nothing to queue.
      pdf = co_await build(page);
      std::optional<QString> profileId;
      if (r.profile) profileId = r.profile->id;
      // The switch moves the printer service's one connection: no receipt
      // may print on it in between.
      const std::shared_ptr<BluetoothPosPrinterService> printer = printer_;
      // The turn is held to the end of the try block, so it also covers the switch back to the
      // former profile inside printBytes(). An exception releases it too.
      AsyncLane::Turn session = co_await printer->sessionLane().take();
      co_await switch_->connectFor(profileId);
      co_await switch_->printBytes(pdf, paper);
    } catch (...) {
      error = std::current_exception();
    }
    if (!error) continue;
    ++failed;
    if (!firstError) firstError = error;
    // Only an offline failure is queued, and only with a drawn ticket and an order key to build
    // the job key from.
    if (pdf.isEmpty() || key.isEmpty() || !PendingPrintQueue::isOfflineFailure(error)) continue;
    try {
      const QString label = (order.arabic ? QString::fromUtf8("مطبخ") : QStringLiteral("Kitchen")) +
                            QStringLiteral(" #") + order.label;
      PendingEnqueueOptions options;
      options.kitchen = true;
      if (r.profile) options.profileId = r.profile->id;
      // The route's number keeps one order's shares apart in the queue: key "auto:abc" and the
      // second route give "kitchen:auto:abc:k1".
      const QString jobKey = QStringLiteral("kitchen:") + key + QStringLiteral(":k") + QString::number(n);
      const bool kept = co_await queue_.enqueue(pdf, 1, false, label, paper, jobKey, options);
      if (kept) ++queued;
    } catch (...) {
    }
  }
  if (failed == 0) co_return;
  // Reported as queued only when every failed share was kept. With two failures and one kept, the
  // first error is thrown instead, so the caller learns that a ticket is missing.
  if (queued == failed) {
    throw PrintQueuedException(QStringLiteral("kitchen:") + order.key.value_or(QString()), printFailureText(firstError),
                               firstError);
  }
  std::rethrow_exception(firstError);
}

QCoro::Task<void> KitchenTicketPrintService::connectFor(std::optional<QString> profileId) {
  co_await switch_->connectFor(profileId);
}

// Ends with the switch back to the remembered profile, so another ticket for the same printer
// needs connectFor() again.
QCoro::Task<void> KitchenTicketPrintService::printBytes(QByteArray pdf, PrinterPaperSize paper,
                                                        std::optional<PrintPdfOptions> options) {
  const PrintPdfOptions given = options ? *options : printer_->defaultPrintOptions(paper);
  co_await switch_->printBytes(pdf, paper, given);
}

// ---------------------------------------------------------------- the page

std::optional<QString> KitchenTicketPrintService::allergyWarning(const KitchenTicketPage& page) {
  // The outer loop runs over the fixed code list, so each allergen appears once and in that order,
  // however many lines contain it. Named allergens take precedence; "read the note" is used only
  // when notes are the sole sign.
  QStringList present;
  for (const QString& code : Allergens::codes())
    for (const KitchenTicketLine& l : page.lines)
      if (l.allergens.contains(code)) {
        present.append(code);
        break;
      }
  bool noted = Allergens::noteMentions(page.note);
  for (const KitchenTicketLine& l : page.lines) noted = noted || Allergens::noteMentions(l.note);
  if (present.isEmpty() && !noted) return std::nullopt;
  if (present.isEmpty())
    return kitchenText(page.arabic, "حساسية — اقرا الملاحظة", "ALLERGY — read the note");
  return kitchenText(page.arabic, "حساسية", "ALLERGY") + QStringLiteral(": ") + Allergens::labels(present, page.arabic);
}

// Height in points, added up from the content. Two lines, one of them with allergens, and no notes
// or info lines give 140 + 60 + 46 + 22 + 46 = 314.
double KitchenTicketPrintService::pageHeight(const KitchenTicketPage& page) {
  double h = 140;
  if (allergyWarning(page)) h += 60;
  for (const KitchenTicketLine& l : page.lines) {
    h += 46;
    if (!l.allergens.isEmpty()) h += 22;
    if (!l.options.trimmed().isEmpty()) h += 22;
  }
  h += 22.0 * double(page.infoLines.size());
  if (!page.note.isEmpty()) h += 50;
  if (!page.deliveryNote.isEmpty()) h += 50;
  return h;
}

QByteArray KitchenTicketPrintService::render(const KitchenTicketPage& page) {
  const bool ar = page.arabic;
  // The time of drawing, in the till's time zone. A queued ticket is stored as finished PDF bytes,
  // so it keeps this time when it prints later.
  const QTime now = Clock::now().toLocalTime().time();
  const QString hhmm = QStringLiteral("%1:%2").arg(now.hour(), 2, 10, QLatin1Char('0')).arg(now.minute(), 2, 10, QLatin1Char('0'));
  const std::optional<QString> warning = allergyWarning(page);

  receiptpdf::PageSetup setup;
  setup.width = page.paperMm * kTicketPointsPerMm;
  setup.height = pageHeight(page);
  setup.left = setup.right = 10;
  setup.top = setup.bottom = 8;
  setup.rightToLeft = ar;
  setup.families = AppFonts::cairoFamilies();
  setup.title = QStringLiteral("Kitchen ") + page.label;
  setup.author = ReceiptPdfRenderer::kProductName;

  return receiptpdf::renderPages(setup, [&](receiptpdf::Page& p) {
    using receiptpdf::Block;
    using receiptpdf::TextSpec;
    const auto centred = [](QString text, double size) {
      TextSpec t;
      t.text = std::move(text);
      t.size = size;
      t.bold = true;
      t.align = Qt::AlignHCenter;
      return t;
    };
    const auto start = [ar](QString text, double size, bool bold) {
      TextSpec t;
      t.text = std::move(text);
      t.size = size;
      t.bold = bold;
      t.align = ar ? Qt::AlignRight : Qt::AlignLeft;
      return t;
    };
    QString header;
    // A header given by the order, such as the offline or add-on one, replaces the bar or kitchen
    // wording.
    if (page.header)
      header = *page.header;
    else if (page.bar)
      header = kitchenText(ar, "تذكرة البار · اتطبع ورق", "Bar ticket · printed on paper");
    else
      header = kitchenText(ar, "تذكرة المطبخ · اتطبع ورق", "Kitchen ticket · printed on paper");
    p.add(p.textBlock(centred(header, 11)));
    p.add(p.textBlock(centred(QStringLiteral("#") + page.label, 30)));
    p.add(p.textBlock(centred(page.orderType + QString::fromUtf8(" · ") + hhmm, 14)));
    for (const QString& info : page.infoLines)
      if (!info.trimmed().isEmpty()) p.add(p.textBlock(centred(info.trimmed(), 13)));
    if (warning) {
      // White on a black band, so the warning stands out on a printer that has only black.
      TextSpec banner = centred(QStringLiteral("!! ") + *warning + QStringLiteral(" !!"), 16);
      banner.color = Qt::white;
      p.add(Block::gap(6));
      p.add(p.filledBand(banner, Qt::black, 6));
    }
    p.add(Block::gap(4));
    p.add(Block::rule(1.5));
    p.add(Block::gap(4));
    for (const KitchenTicketLine& l : page.lines) {
      const QString name = (kitchenLineFlagged(l) ? QStringLiteral("!! ") : QString()) + l.displayName(ar);
      p.add(p.fixedStart(start(QString::number(l.quantity) + QStringLiteral(" x"), 16, true), kTicketQuantityWidth,
                         start(name, 16, true), 2));
      if (!l.allergens.isEmpty())
        p.add(p.indented(start(kitchenText(ar, "حساسية", "Allergy") + QStringLiteral(": ") +
                                   Allergens::labels(l.allergens, ar),
                               13, true),
                         kTicketQuantityWidth, ar, 2));
      if (!l.options.trimmed().isEmpty())
        p.add(p.indented(start(QStringLiteral("+ ") + l.options.trimmed(), 13, false), kTicketQuantityWidth, ar, 2));
      if (!l.note.trimmed().isEmpty())
        p.add(p.indented(start(QString::fromUtf8("» ") + l.note.trimmed(), 13, true), kTicketQuantityWidth, ar, 2));
      p.add(Block::gap(4));
    }
    // A blank note draws nothing, not even its rule and gaps.
    const auto noteBlock = [&](const QString& note, const char* arLabel, const char* enLabel) {
      if (note.trimmed().isEmpty()) return;
      p.add(Block::gap(4));
      p.add(Block::rule(1.5));
      p.add(Block::gap(4));
      p.add(p.textBlock(start(kitchenText(ar, arLabel, enLabel) + QStringLiteral(": ") + note.trimmed(), 13, true)));
    };
    noteBlock(page.note, "ملاحظة الطلب", "Order note");
    noteBlock(page.deliveryNote, "ملاحظة التوصيل", "Delivery note");
  });
}

QCoro::Task<QByteArray> KitchenTicketPrintService::build(KitchenTicketPage page) {
  // Checked before drawing, because render() sets its text in the Cairo families. The exception
  // reaches print(), which counts the share as failed.
  if (!ReceiptPdfRenderer::ensureFonts()) throw std::runtime_error("the ticket fonts could not be loaded");
  co_return render(page);
}

}  // namespace vel
