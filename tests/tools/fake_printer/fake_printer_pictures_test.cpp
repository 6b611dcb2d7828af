// The fake printer's pictures: each job it receives, up to a cut or the
// connection's close, becomes one PNG of its paper in the folder it is given.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include "escpos_paper.h"
#include "fake_printer.h"
#include "features/printing/services/escpos/escpos_payload.h"
#include "test_support.h"

namespace vtest {
namespace {

// A client of the printer on one connection.
struct PicturesClient {
  QTcpSocket socket;

  explicit PicturesClient(quint16 port) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
  }
  void send(const QByteArray& bytes) {
    socket.write(bytes);
    EXPECT_TRUE(socket.waitForBytesWritten(5000));
  }
  void close() {
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
      socket.waitForDisconnected(5000);
  }
};

const QByteArray kPicturesCut("\x1d\x56\x30", 3);

int picturesDarkPixels(const QImage& image, int top, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); ++x)
      dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  return dark;
}

class FakePrinterPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(printer.writePicturesTo(folder.path()));
    ASSERT_TRUE(printer.start());
  }
  QImage picture(int i) const { return QImage(printer.pictures().value(i)).convertToFormat(QImage::Format_RGB32); }

  QTemporaryDir folder;
  FakePrinter printer;
};

TEST_F(FakePrinterPictures, AJobOfTextAndRasterEndsAtItsCutAsOnePicture) {
  // A raster as wide as the paper with a pattern no font draws.
  QImage raster(EscPosPaper::kDefaultWidthDots, 30, QImage::Format_RGBA8888);
  raster.fill(Qt::white);
  for (int y = 0; y < raster.height(); ++y)
    for (int x = 0; x < raster.width(); ++x)
      if ((x * 7 + y * 3) % 11 == 0 || y == 0)
        raster.setPixelColor(x, y, Qt::black);
  const QByteArray job = QByteArray("\x1b@\x1b\x24\x00\x00", 6) + "TOTAL 12.50\n" + vel::gsV0Raster(raster) +
                         vel::escPosCut();

  PicturesClient client(printer.port());
  client.send(job);
  // The cut ends the job while the connection stays open.
  ASSERT_TRUE(printer.waitForPictures(1));
  EXPECT_EQ(printer.bytes(0), job) << "the bytes are kept as they came";

  const QString name = QFileInfo(printer.pictures()[0]).fileName();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}\\.\\d{3}-127\\.0\\.0\\.1-%1-job1\\.png$").arg(printer.port()))
                  .match(name)
                  .hasMatch())
      << name.toStdString();
  const QImage paper = picture(0);
  // One text line, the raster, the five line feeds before the cut.
  const int line = EscPosPaper::kLineDots;
  ASSERT_EQ(paper.size(), QSize(EscPosPaper::kDefaultWidthDots, line + raster.height() + 5 * line));
  EXPECT_GT(picturesDarkPixels(paper, 0, line), 40) << "the text is drawn";
  const QImage printed = raster.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < raster.height(); ++y)
    for (int x = 0; x < raster.width(); ++x)
      differing += paper.pixel(x, line + y) != printed.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0) << "the raster dot for dot";
  EXPECT_EQ(picturesDarkPixels(paper, line + raster.height(), paper.height()), 0) << "the feeds are blank paper";

  client.close();
  ASSERT_TRUE(printer.waitForClosed(1));
  EXPECT_EQ(printer.pictures().size(), 1) << "nothing printable after the cut";
}

TEST_F(FakePrinterPictures, EachCutEndsAJobAndACloseEndsTheLast) {
  PicturesClient client(printer.port());
  client.send("ONE\n" + kPicturesCut + "TWO\nTHREE\n" + kPicturesCut + "\x1b@" + "LAST");
  client.close();
  ASSERT_TRUE(printer.waitForPictures(3));
  const int line = EscPosPaper::kLineDots;
  EXPECT_EQ(picture(0).height(), line);
  EXPECT_EQ(picture(1).height(), 2 * line);
  EXPECT_EQ(picture(2).height(), line) << "the job closed without a cut";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(picture(i).width(), EscPosPaper::kDefaultWidthDots);
    EXPECT_TRUE(printer.pictures()[i].endsWith(QStringLiteral("-job%1.png").arg(i + 1)));
  }
}

TEST_F(FakePrinterPictures, AJobThatPrintsNothingOrALabelJobWritesNoPicture) {
  // A status query, feeds and a cut; then a TSPL label whose bitmap holds a
  // cut's bytes.
  const QByteArray nothing = QByteArray("\x1b@\x10\x04\x01\n\n", 7) + kPicturesCut + "   \n";
  const QByteArray label =
      "SIZE 50 mm,30 mm\r\nCLS\r\nBITMAP 0,0,2,2,0," + QByteArray("\x1d\x56\x30\xff", 4) + "\r\nPRINT 1,1\r\n";
  for (const QByteArray& bytes : {nothing, label}) {
    PicturesClient client(printer.port());
    client.send(bytes);
    client.close();
  }
  ASSERT_TRUE(printer.waitForClosed(2));
  // A job that prints comes after them; the pictures are written in order.
  PicturesClient last(printer.port());
  last.send("X\n" + kPicturesCut);
  ASSERT_TRUE(printer.waitForPictures(1));
  last.close();
  ASSERT_TRUE(printer.waitForClosed(3));
  ASSERT_EQ(printer.pictures().size(), 1);
  EXPECT_TRUE(printer.pictures()[0].endsWith(QStringLiteral("-job1.png")));
  EXPECT_EQ(picture(0).height(), EscPosPaper::kLineDots);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(printer.bytes(1), label);
}

// The program as the run script starts it: its address first, then where
// the pictures go, then a line for each picture written.
TEST(FakePrinterProgram, WritesAPictureOfEachJobIntoItsFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("jobs"));
  QProcess program;
  program.start(binDir() + QStringLiteral("/velmora-fake-printer"), {"--port", "0", "--out", folder});
  ASSERT_TRUE(program.waitForStarted(5000));
  QByteArray out;
  const auto lineStarting = [&](const char* start) {
    out += program.readAllStandardOutput();
    for (const QByteArray& line : out.split('\n'))
      if (line.startsWith(start) && out.contains(line + '\n')) return QString::fromUtf8(line.mid(qsizetype(strlen(start))));
    return QString();
  };
  ASSERT_TRUE(waitUntil([&] { return !lineStarting("fake printer on 127.0.0.1:").isEmpty(); })) << out.toStdString();
  const quint16 port = quint16(lineStarting("fake printer on 127.0.0.1:").toUInt());
  // The second line is a write of its own, and may come a moment later.
  ASSERT_TRUE(waitUntil([&] { return !lineStarting("pictures of its jobs in ").isEmpty(); })) << out.toStdString();
  EXPECT_EQ(lineStarting("pictures of its jobs in "), QDir(folder).absolutePath());

  PicturesClient client(port);
  client.send("RECEIPT\n" + kPicturesCut);
  client.close();
  ASSERT_TRUE(waitUntil([&] { return !lineStarting("picture ").isEmpty(); })) << out.toStdString();
  const QString path = lineStarting("picture ");
  EXPECT_TRUE(path.startsWith(QDir(folder).absolutePath() + u'/'));
  EXPECT_EQ(QImage(path).size(), QSize(EscPosPaper::kDefaultWidthDots, EscPosPaper::kLineDots));

  program.kill();
  program.waitForFinished(5000);
}

}  // namespace
}  // namespace vtest
