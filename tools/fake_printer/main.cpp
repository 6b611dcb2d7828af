// velmora-fake-printer: the fake receipt printer as a program, for local
// runs. Listens on 127.0.0.1 and prints how many bytes each connection sent;
// with --out DIR it writes a picture of each job's paper into DIR.
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "fake_printer.h"

int main(int argc, char** argv) {
  // Drawing text needs the GUI library, never a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption portOption("port", "Port on 127.0.0.1 (0 lets the system choose).", "port", "0");
  QCommandLineOption outOption("out", "Folder to write a PNG picture of each received job into.", "folder");
  parser.addOption(portOption);
  parser.addOption(outOption);
  parser.process(app);

  vtest::FakePrinter printer;
  if (parser.isSet(outOption) && !printer.writePicturesTo(parser.value(outOption))) {
    QTextStream(stderr) << "cannot write pictures into " << parser.value(outOption) << "\n";
    return 1;
  }
  if (!printer.start(quint16(parser.value(portOption).toUInt()))) {
    QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
    return 1;
  }
  QTextStream(stdout) << "fake printer on 127.0.0.1:" << printer.port() << Qt::endl;
  if (parser.isSet(outOption))
    QTextStream(stdout) << "pictures of its jobs in " << QDir(parser.value(outOption)).absolutePath() << Qt::endl;
  QObject::connect(&printer, &vtest::FakePrinter::connectionClosed, [&printer](int connection) {
    QTextStream(stdout) << "connection " << connection << ": " << printer.bytes(connection).size() << " bytes"
                        << Qt::endl;
  });
  QObject::connect(&printer, &vtest::FakePrinter::pictureWritten,
                   [](const QString& path) { QTextStream(stdout) << "picture " << path << Qt::endl; });
  return app.exec();
}
