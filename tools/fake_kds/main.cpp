// velmora-fake-kds: the fake kitchen screen as a program, for the run
// script's till on one machine. It listens for the till's beacon on
// 127.0.0.1, reads the pairing code from the file it is given (typed there
// by the person, from Devices, Kitchen screens on the LAN), fetches the
// tickets every poll, prints each new one, and reports it "preparing" at
// once and "ready" a while later. Everything stays on 127.0.0.1.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "fake_kds.h"

namespace {

// Flushed line by line because stdout is buffered in blocks when it goes to a file or pipe, and
// the lines would otherwise show up late.
void kdsSay(const QString& line)
{
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// Two lines might read "2x Tea, 1x Soup". A line without "qty" counts as 1, and a ticket without
// "lines" gives an empty string.
QString kdsLines(const nlohmann::ordered_json& ticket)
{
  QStringList out;
  for (const auto& l : ticket.value("lines", nlohmann::ordered_json::array()))
    out << QStringLiteral("%1x %2").arg(l.value("qty", 1)).arg(QString::fromStdString(l.value("name", std::string())));
  return out.join(QStringLiteral(", "));
}

}  // namespace

// Checks the options, binds the beacon socket, then leaves the work to three signal handlers and
// one timer. Exit code 2 means a bad or missing option, 1 a port that could not be bound. The
// handlers capture main's locals by reference, which holds because those outlive app.exec().
int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("velmora-fake-kds"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Fake Velmora kitchen screen on 127.0.0.1"));
  parser.addHelpOption();
  const QCommandLineOption beaconOption(QStringLiteral("beacon-port"), QStringLiteral("UDP port the till's beacon comes to."),
                                        QStringLiteral("N"), QStringLiteral("47801"));
  const QCommandLineOption codeOption(QStringLiteral("code-file"), QStringLiteral("File holding the pairing code."),
                                      QStringLiteral("PATH"));
  const QCommandLineOption pollOption(QStringLiteral("poll-ms"), QStringLiteral("Milliseconds between polls."),
                                      QStringLiteral("MS"), QStringLiteral("2000"));
  const QCommandLineOption readyOption(QStringLiteral("ready-after-ms"),
                                       QStringLiteral("Milliseconds from a new ticket to its \"ready\" (0: never)."),
                                       QStringLiteral("MS"), QStringLiteral("8000"));
  const QCommandLineOption idOption(QStringLiteral("device-id"), QStringLiteral("The screen's own id."),
                                    QStringLiteral("ID"), QStringLiteral("fake-kds"));
  parser.addOptions({beaconOption, codeOption, pollOption, readyOption, idOption});
  parser.process(app);

  bool ok = false;
  const uint beaconPort = parser.value(beaconOption).toUInt(&ok);
  // The upper bound matters because the port is narrowed to 16 bits below: 70000 would turn into
  // 4464.
  if (!ok || beaconPort > 65535) {
    std::fprintf(stderr, "invalid --beacon-port: %s\n", qPrintable(parser.value(beaconOption)));
    return 2;
  }
  if (!parser.isSet(codeOption)) {
    std::fprintf(stderr, "--code-file is needed\n");
    return 2;
  }
  const QString codeFile = parser.value(codeOption);
  // Text that is not a number reads as 0, so it ends up at the floor of 200 ms, as does a value
  // such as 50. The same reading makes --ready-after-ms 0, which turns "ready" off.
  const int pollMs = std::max(200, parser.value(pollOption).toInt());
  const int readyMs = std::max(0, parser.value(readyOption).toInt());

  vtest::FakeKds kds;
  kds.setDeviceId(parser.value(idOption));
  if (!kds.listen(quint16(beaconPort))) {
    std::fprintf(stderr, "cannot listen for the beacon on 127.0.0.1:%u\n", beaconPort);
    return 1;
  }
  kdsSay(QStringLiteral("Fake kitchen screen: waiting for the till's beacon on 127.0.0.1:%1").arg(beaconPort));
  kdsSay(QStringLiteral("Type the till's pairing code into %1").arg(codeFile));
  QObject::connect(&kds, &vtest::FakeKds::tillHeard, [&] {
    kdsSay(QStringLiteral("Heard the till on 127.0.0.1:%1 (store %2)").arg(kds.tillPort()).arg(kds.store()));
  });

  // Kept apart from the screen's own tickets, which a reset clears. A ticket served again after a
  // reset is thus neither printed nor reported a second time.
  QSet<QString> shown;
  QString lastRefusal;
  // Runs for the reply to every request, polls and statuses alike, and reacts to 401 alone. With a
  // wrong code each poll is refused, so a refusal is printed again only when its error word
  // differs from the last.
  QObject::connect(&kds, &vtest::FakeKds::answered, [&](int id) {
    const auto a = kds.answer(id);
    if (!a || a->status != 401) return;
    const QString word = QString::fromStdString(a->body.value("error", std::string()));
    if (word == lastRefusal) return;
    lastRefusal = word;
    kdsSay(QStringLiteral("The till refused the screen (%1): type the code it shows into %2").arg(word, codeFile));
  });
  QObject::connect(&kds, &vtest::FakeKds::ticketsChanged, [&] {
    // Tickets came in, so the till accepts the key; forgetting the word lets a later refusal with
    // the same word be printed.
    lastRefusal.clear();
    for (auto it = kds.tickets().cbegin(); it != kds.tickets().cend(); ++it) {
      const QString id = it.key();
      if (shown.contains(id)) continue;
      shown.insert(id);
      const auto& t = it.value();
      // The three values go into one arg() call, which fills all places in a single pass. A "%1"
      // inside an item's name is therefore printed as it is.
      kdsSay(QStringLiteral("Ticket %1%2: %3").arg(QString::fromStdString(t.value("number", std::string())),
                                                  t.value("offline", false) ? QStringLiteral(" (offline)") : QString(),
                                                  kdsLines(t)));
      // With "ready" turned off the ticket is printed but no status is posted, not even
      // "preparing".
      if (readyMs == 0) continue;
      // Posting leaves the ticket table alone, so the iterator of this loop stays valid.
      kds.postStatus(id, QStringLiteral("preparing"));
      // The id and number are copied because the table may have been cleared or refilled when the
      // timer fires. Passing kds as context drops the call if the screen is gone by then.
      QTimer::singleShot(readyMs, &kds, [&kds, id, number = QString::fromStdString(t.value("number", std::string()))] {
        kds.postStatus(id, QStringLiteral("ready"));
        kdsSay(QStringLiteral("Ticket %1 is ready").arg(number));
      });
    }
  });

  QTimer poll;
  // The file is read again on every tick, so the code can be typed or changed while the program
  // runs. A file that cannot be opened leaves the previous code in force; an empty one clears it,
  // and polling stops until digits appear.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QFile f(codeFile);
    if (f.open(QIODevice::ReadOnly)) {
      const QString typed = QString::fromUtf8(f.readAll()).trimmed();
      const QString before = kds.code();
      kds.typeCode(typed);
      if (kds.code() != before && !kds.code().isEmpty()) kdsSay(QStringLiteral("Code typed: %1").arg(kds.code()));
    }
    // A poll may span several pages. Starting another meanwhile would replace the request number
    // the screen waits for, and the page under way would be ignored.
    if (kds.heardTill() && !kds.code().isEmpty() && !kds.polling()) kds.poll();
  });
  poll.start(pollMs);
  return app.exec();
}
