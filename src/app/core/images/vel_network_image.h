#pragma once
// Image sources decoded into a bounded pixel box, and their loading.
//
// A source is an address (fetched with a plain GET of its own, no app
// headers) or encoded bytes. Decoding is bounded twice: the file may not be
// larger than 8 MiB, and an image whose header claims more than
// kMaxSourcePixels is refused before any pixel is decoded; what is decoded
// is scaled down inside the box while reading (QImageReader::setScaledSize).
#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

class QNetworkAccessManager;
namespace QCoro { template <typename T> class Task; }

namespace vel {

struct VelImageSource {
  enum class Kind { network, memory };
  Kind kind = Kind::network;
  QString url;       // trimmed; network sources
  QByteArray bytes;  // memory sources
  // Fit-inside box in device pixels; a side <= 0 is unconstrained.
  QSize box{-1, -1};

  // Two sources of the same image in the same box decode to the same pixels.
  QString identity() const;
  bool operator==(const VelImageSource& o) const {
    return kind == o.kind && url == o.url && box == o.box && bytes == o.bytes;
  }
};

class VelNetworkImage {
 public:
  static constexpr int kMaxSide = 2048;
  static constexpr qint64 kMaxSourcePixels = 64LL * 1024 * 1024;
  static constexpr qint64 kMaxBytes = 8LL * 1024 * 1024;
  static constexpr qint64 kFetchTimeoutMs = 20000;

  // A requested side counts only when present and positive; it is clamped to
  // 1..2048. In cover mode with both sides usable each is doubled, then
  // clamped again. An unusable side stays unconstrained (-1).
  static QSize decodeBox(std::optional<int> width, std::optional<int> height, bool cover);

  static VelImageSource pixels(const QString& url, std::optional<int> width = {}, std::optional<int> height = {},
                               bool cover = false);
  // Nothing for an empty or "null" address; otherwise pixels() with the
  // logical sizes times the ratio, each only when finite and positive.
  static std::optional<VelImageSource> sized(const std::optional<QString>& url, double devicePixelRatio,
                                             double logicalHeight, std::optional<double> logicalWidth = {},
                                             bool cover = false);
  static VelImageSource memory(const QByteArray& bytes, std::optional<int> width = {},
                               std::optional<int> height = {}, bool cover = false);

  // Decodes inside the box, never enlarging; a null image when the bytes are
  // not an image, exceed 8 MiB, or claim more than kMaxSourcePixels.
  static QImage decodeBounded(const QByteArray& bytes, QSize box, QString* why = nullptr);

  // Fetches (network) and decodes in a worker; a null image on any failure.
  static QCoro::Task<QImage> load(VelImageSource source);
  // The plain GET behind network sources: nothing unless status 200 and at
  // most 8 MiB arrived within the time-out.
  static QCoro::Task<std::optional<QByteArray>> fetch(QString url);

  // The fetcher's own network manager (no cookies, no app headers).
  static QNetworkAccessManager* network();
};

}  // namespace vel
