// velmora-fake-realtime: the fake realtime channel server as a program, for
// running the till and the fake back end against it on one machine. Prints
// its address on one line ("ws://127.0.0.1:PORT"), then logs to stderr.
// The application's id, key and secret are the environment's
// (FakeRealtimeCredentials); the secret is never printed.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "fake_realtime.h"
#include "pusher_auth.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("velmora-fake-realtime"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Fake Velmora realtime channel server on 127.0.0.1"));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                      QStringLiteral("N"), QStringLiteral("0"));
  parser.addOption(portOption);
  parser.process(app);

  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  if (!ok || port > 65535) {
    std::fprintf(stderr, "invalid --port: %s\n", qPrintable(parser.value(portOption)));
    return 2;
  }

  const vtest::FakeRealtimeCredentials creds = vtest::FakeRealtimeCredentials::fromEnvironment();
  vtest::FakeRealtimeServer server(creds.key, creds.secret);
  server.setAppId(creds.appId);
  if (!server.start(quint16(port))) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u: %s\n", port, qPrintable(server.listenError()));
    return 1;
  }

  QObject::connect(&server, &vtest::FakeRealtimeServer::subscribed, [](const QString& channel) {
    std::fprintf(stderr, "subscribed %s\n", qPrintable(channel));
    std::fflush(stderr);
  });
  QObject::connect(&server, &vtest::FakeRealtimeServer::eventPushed, [](const vtest::FakeRealtimeEvent& e) {
    std::fprintf(stderr, "event %s on %s %s\n", qPrintable(e.event), qPrintable(e.channel), qPrintable(e.data));
    std::fflush(stderr);
  });

  std::printf("%s\n", qPrintable(server.url()));
  std::fflush(stdout);
  return app.exec();
}
