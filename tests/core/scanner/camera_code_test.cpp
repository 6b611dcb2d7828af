// The camera's frames read for codes: libzbar finds the code a printed
// EAN-13 or Code 128 holds, nothing in a blank or a null picture, and the
// camera source reports each code once however many frames show it.
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include "core/barcode/barcode_bars.h"
#include "core/scanner/camera_code_source.h"
#include "core/scanner/zbar_code_decoder.h"
#include "test_support.h"

namespace vel {
namespace {

// The code as a camera would see a label: bars on white, a margin around,
// the picture larger than the label.
QImage photoOf(BarcodeSymbology symbology, const QString& code)
{
  const QImage bars = BarcodeEncoder::render(BarcodeEncoder::encode(symbology, code), 3, 120);
  QImage photo(bars.width() + 160, bars.height() + 160, QImage::Format_RGB32);
  photo.fill(Qt::white);
  QPainter p(&photo);
  p.drawImage(80, 80, bars);
  return photo;
}

TEST(ZbarCodeDecoder, ReadsWhatALabelHoldsAndNothingFromABlankOrNullPicture)
{
  EXPECT_EQ(ZbarCodeDecoder::decode(photoOf(BarcodeSymbology::ean13, QStringLiteral("628100020001"))),
            QStringList{QStringLiteral("6281000200018")})
      << "the check digit is the label's";
  EXPECT_EQ(ZbarCodeDecoder::decode(photoOf(BarcodeSymbology::code128, QStringLiteral("AB-12 34x5"))),
            QStringList{QStringLiteral("AB-12 34x5")});
  QImage blank(400, 300, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_TRUE(ZbarCodeDecoder::decode(blank).isEmpty());
  EXPECT_TRUE(ZbarCodeDecoder::decode(QImage()).isEmpty());
  // A picture whose rows are padded in memory (odd width, 8 bits a pixel)
  // reads as well as one without.
  const QImage odd = photoOf(BarcodeSymbology::ean13, QStringLiteral("628100020002"))
                         .copy(0, 0, 401, 280)
                         .convertToFormat(QImage::Format_Grayscale8);
  ASSERT_NE(odd.bytesPerLine(), odd.width());
  EXPECT_EQ(ZbarCodeDecoder::decode(odd), QStringList{QStringLiteral("6281000200025")});
}

TEST(CameraCodeSource, EachCodeIsReportedOnceAndAFrameThatComesWhileOneIsReadIsSkipped)
{
  CameraCodeSource source{QCameraDevice()};
  EXPECT_TRUE(source.available());
  QSignalSpy detected(&source, &CodeDetectionSource::detected);
  const QImage label = photoOf(BarcodeSymbology::ean13, QStringLiteral("628100020004"));
  source.takePicture(label);
  ASSERT_TRUE(source.reading());
  source.takePicture(photoOf(BarcodeSymbology::ean13, QStringLiteral("628100020001")));
  ASSERT_TRUE(vtest::waitUntil([&] { return detected.count() == 1 && !source.reading(); }));
  EXPECT_EQ(detected.at(0).at(0).toStringList(), QStringList{QStringLiteral("6281000200049")});

  // The same label again, then another: only the new one is told.
  source.takePicture(label);
  ASSERT_TRUE(source.reading());
  ASSERT_TRUE(vtest::waitUntil([&] { return !source.reading(); }));
  EXPECT_EQ(detected.count(), 1);
  source.takePicture(photoOf(BarcodeSymbology::ean13, QStringLiteral("628100020003")));
  ASSERT_TRUE(vtest::waitUntil([&] { return detected.count() == 2; }));
  EXPECT_EQ(detected.at(1).at(0).toStringList(), QStringList{QStringLiteral("6281000200032")});
}

}  // namespace
}  // namespace vel
