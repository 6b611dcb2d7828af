#pragma once
// Printers that announce themselves by multicast DNS service discovery:
// raw-port ("_pdl-datastream._tcp.local"), LPD ("_printer._tcp.local") and
// IPP ("_ipp._tcp.local") printers. A small client of its own: one query
// from each of the till's addresses (and once more after 400 ms), answers
// gathered for a fixed window, the records read by hand with every read
// checked against the packet's end. The group, ports and window are the
// caller's: a test points them at a responder on 127.0.0.1.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <QCoroTask>

#include <optional>
#include <utility>

namespace vel {

struct MdnsSettings {
  // Where the query goes.
  QString group = QStringLiteral("224.0.0.251");
  int port = 5353;
  // Where the shared listener binds (joined to the group when it is one).
  QString listenAddress = QStringLiteral("0.0.0.0");
  int listenPort = 5353;
  qint64 windowMs = 1'800;
  qint64 resendMs = 400;
};

struct MdnsPrinter {
  QString instance;  // as first announced
  QString service;   // lower case
  std::optional<QString> target;
  std::optional<int> srvPort;
  QStringList addresses;  // insertion-ordered, no repeats
  QHash<QString, QString> txt;  // keys in lower case

  // The instance before its service, "\032" as a blank.
  QString displayName() const;
  // "mdl", "ty" or "product" (no brackets), led by the maker ("mfg",
  // "usb_mfg") when the model text does not already name it.
  std::optional<QString> model() const;
};

// The printers of one browse, keyed by the lower-case instance, in the
// order first seen.
struct MdnsPrinters {
  QList<MdnsPrinter> list;
  QHash<QString, qsizetype> index;
};

class MdnsProbe {
 public:
  explicit MdnsProbe(MdnsSettings settings) : s_(std::move(settings)) {}

  // The printers with at least one address; never fails.
  QCoro::Task<QList<MdnsPrinter>> browse(QStringList addresses);

  // The 90-byte PTR query for the three services.
  static QByteArray buildQuery();
  // Reads one packet into `printers`; a malformed packet is read as far as
  // it goes and never past its end.
  static void parse(const QByteArray& packet, const QString& sender, MdnsPrinters& printers);
  // A (possibly compressed) name at `offset`: the dotted name and the offset
  // after it.
  static std::pair<QString, int> name(const QByteArray& packet, int offset);

 private:
  MdnsSettings s_;
};

}  // namespace vel
