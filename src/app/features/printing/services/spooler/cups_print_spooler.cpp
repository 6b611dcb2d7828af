#include "features/printing/services/spooler/cups_print_spooler.h"

#ifndef _WIN32

#include <QtCore/QStringList>

#include <cups/cups.h>
#include <cups/ipp.h>

#include <utility>

namespace vel {

namespace {

// One connection to the scheduler, closed on every path.
class CupsLink {
 public:
  explicit CupsLink(const QString& server) {
    QByteArray host;
    int port = ippPort();
    if (server.isEmpty()) {
      host = cupsServer();
    } else {
      const int colon = server.lastIndexOf(QLatin1Char(':'));
      bool ok = false;
      const int given = colon > 0 ? server.mid(colon + 1).toInt(&ok) : 0;
      host = (ok ? server.left(colon) : server).toUtf8();
      if (ok)
        port = given;
    }
    http_ = httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
  }
  ~CupsLink() {
    if (http_)
      httpClose(http_);
  }
  CupsLink(const CupsLink&) = delete;
  CupsLink& operator=(const CupsLink&) = delete;

  http_t* http() const { return http_; }

 private:
  http_t* http_ = nullptr;
};

QString cupsLastText() { return QString::fromUtf8(cupsLastErrorString()); }

QString cupsText(ipp_attribute_t* attribute) {
  if (!attribute)
    return {};
  const char* text = ippGetString(attribute, 0, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

// A keyword stripped of its severity; warnings do not stop a printer.
bool cupsReasonIs(const QString& reason, const char* keyword) {
  const QString base = QString::fromLatin1(keyword);
  return reason == base || reason == base + QLatin1String("-report") || reason == base + QLatin1String("-error");
}

// Create-Job on the queue itself. (cupsCreateJob looks the queue up as a
// destination and then addresses the job to the queue's device URI when
// that is not an IPP one, which for a socket:// queue is the printer.)
int cupsCreateQueueJob(http_t* http, const QByteArray& queue, const QByteArray& title) {
  char uri[HTTP_MAX_URI];
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                       queue.constData()) != HTTP_URI_STATUS_OK)
    return 0;
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
  const QByteArray resource = "/printers/" + QByteArray(queue).toPercentEncoding();
  ipp_t* response = cupsDoRequest(http, request, resource.constData());
  int id = 0;
  if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
    if (ipp_attribute_t* job = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
      id = ippGetInteger(job, 0);
  }
  ippDelete(response);
  return id;
}

// A job of one document sent in one stream; answers the failure, or empty.
// `started` tells whether the document had been opened before it failed.
QString cupsSendDocument(const QString& server, const QString& name, const QByteArray& bytes, const QString& job,
                         const char* format, bool* started = nullptr) {
  if (started) *started = false;
  CupsLink link(server);
  if (!link.http())
    return QStringLiteral("CUPS server not reachable (%1)").arg(cupsLastText());
  const QByteArray queue = name.toUtf8();
  const QByteArray title = job.toUtf8();
  const int id = cupsCreateQueueJob(link.http(), queue, title);
  if (id <= 0)
    return QStringLiteral("Create-Job failed (%1)").arg(cupsLastText());
  if (cupsStartDocument(link.http(), queue.constData(), id, title.constData(), format, 1) != HTTP_STATUS_CONTINUE) {
    const QString failure = QStringLiteral("cupsStartDocument failed (%1)").arg(cupsLastText());
    cupsCancelJob2(link.http(), queue.constData(), id, 0);
    return failure;
  }
  if (started) *started = true;
  if (!bytes.isEmpty() &&
      cupsWriteRequestData(link.http(), bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
    const QString failure = QStringLiteral("cupsWriteRequestData failed (%1)").arg(cupsLastText());
    cupsFinishDocument(link.http(), queue.constData());
    cupsCancelJob2(link.http(), queue.constData(), id, 0);
    return failure;
  }
  if (cupsFinishDocument(link.http(), queue.constData()) != IPP_STATUS_OK)
    return QStringLiteral("cupsFinishDocument failed (%1)").arg(cupsLastText());
  return {};
}

}  // namespace

CupsPrintSpooler::CupsPrintSpooler(QString server) : server_(std::move(server)) {}

void CupsPrintSpooler::readState(int printerState, const QStringList& reasons, quint32& status, quint32& attributes) {
  using namespace printer_bits;
  status = 0;
  attributes = 0;
  if (printerState == IPP_PSTATE_STOPPED)
    status |= statusOffline;
  for (const QString& reason : reasons) {
    if (cupsReasonIs(reason, "offline"))
      status |= statusOffline;
    else if (cupsReasonIs(reason, "paused"))
      attributes |= attributeWorkOffline;
    else if (cupsReasonIs(reason, "media-empty"))
      status |= statusPaperOut;
    else if (cupsReasonIs(reason, "media-jam"))
      status |= statusPaperJam;
    else if (cupsReasonIs(reason, "door-open") || cupsReasonIs(reason, "cover-open"))
      status |= statusDoorOpen;
  }
}

QList<WindowsPrinterInfo> CupsPrintSpooler::list() {
  CupsLink link(server_);
  if (!link.http())
    return {};
  static const char* const wanted[] = {"printer-name", "device-uri", "printer-make-and-model", "printer-state",
                                       "printer-state-reasons"};
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                int(sizeof(wanted) / sizeof(wanted[0])), nullptr, wanted);
  ipp_t* response = cupsDoRequest(link.http(), request, "/");
  QList<WindowsPrinterInfo> out;
  if (!response)
    return out;
  if (ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
    ippDelete(response);
    return out;
  }
  WindowsPrinterInfo info;
  int state = IPP_PSTATE_IDLE;
  QStringList reasons;
  bool open = false;
  auto close = [&]() {
    if (open && !info.name.isEmpty()) {
      readState(state, reasons, info.status, info.attributes);
      out.append(info);
    }
    info = WindowsPrinterInfo();
    state = IPP_PSTATE_IDLE;
    reasons.clear();
    open = false;
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !ippGetName(a)) {
      close();
      continue;
    }
    open = true;
    const QByteArray attribute = ippGetName(a);
    if (attribute == "printer-name") {
      info.name = cupsText(a);
    } else if (attribute == "device-uri") {
      info.port = cupsText(a);
    } else if (attribute == "printer-make-and-model") {
      info.driver = cupsText(a);
    } else if (attribute == "printer-state") {
      state = ippGetInteger(a, 0);
    } else if (attribute == "printer-state-reasons") {
      for (int i = 0; i < ippGetCount(a); ++i) {
        if (const char* reason = ippGetString(a, i, nullptr))
          reasons.append(QString::fromUtf8(reason));
      }
    }
  }
  close();
  ippDelete(response);
  return out;
}

QString CupsPrintSpooler::defaultName() {
  CupsLink link(server_);
  if (!link.http())
    return {};
  const char* name = cupsGetDefault2(link.http());
  return name ? QString::fromUtf8(name) : QString();
}

bool CupsPrintSpooler::canOpen(const QString& name) {
  CupsLink link(server_);
  if (!link.http())
    return false;
  char uri[HTTP_MAX_URI];
  const QByteArray queue = name.toUtf8();
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                       "/printers/%s", queue.constData()) != HTTP_URI_STATUS_OK)
    return false;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* response = cupsDoRequest(link.http(), request, "/");
  const bool found = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
  ippDelete(response);
  return found;
}

bool CupsPrintSpooler::portExists(const QString&) { return true; }

void CupsPrintSpooler::writeRaw(const QString& name, const QByteArray& bytes, const QString& job) {
  // The scheduler refuses a document of no bytes ("No file in print
  // request."); an empty stream prints nothing anyway, so it only has to
  // reach a queue that exists.
  if (bytes.isEmpty()) {
    if (!canOpen(name))
      throw PrintSpoolerError(QStringLiteral("Create-Job failed (no queue named %1)").arg(name));
    return;
  }
  bool started = false;
  const QString failure = cupsSendDocument(server_, name, bytes, job, CUPS_FORMAT_RAW, &started);
  if (!failure.isEmpty())
    throw PrintSpoolerError(failure, started);
}

void CupsPrintSpooler::writeDevice(const QString& path, const QByteArray&) {
  throw PrintSpoolerError(QStringLiteral("Device paths cannot be written on this system (%1)").arg(path));
}

bool CupsPrintSpooler::printPdf(const QString& name, const QByteArray& pdf, const QString& job) {
  // Accepted means a job id and a finished document; anything else is a
  // job the print system did not take.
  return cupsSendDocument(server_, name, pdf, job, CUPS_FORMAT_PDF).isEmpty();
}

}  // namespace vel

#endif
