// velmora-fake-printer: the fake receipt printer as a program, for local
// runs. Listens on 127.0.0.1 and prints how many bytes each connection sent.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "fake_printer.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption portOption("port", "Port on 127.0.0.1 (0 lets the system choose).", "port", "0");
  parser.addOption(portOption);
  parser.process(app);

  vtest::FakePrinter printer;
  if (!printer.start(quint16(parser.value(portOption).toUInt()))) {
    QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
    return 1;
  }
  QTextStream(stdout) << "fake printer on 127.0.0.1:" << printer.port() << Qt::endl;
  QObject::connect(&printer, &vtest::FakePrinter::connectionClosed, [&printer](int connection) {
    QTextStream(stdout) << "connection " << connection << ": " << printer.bytes(connection).size() << " bytes"
                        << Qt::endl;
  });
  return app.exec();
}
