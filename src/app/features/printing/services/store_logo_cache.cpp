#include "features/printing/services/store_logo_cache.h"

#include <QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include "core/helpers/cache_helper.h"
#include "core/images/vel_network_image.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {
struct LogoState {
  QString root;
  std::optional<QByteArray> bytes;
};
LogoState& logoState() {
  static LogoState s;
  return s;
}
}  // namespace

QString StoreLogoCache::logoFilePath() {
  const QString root = logoState().root.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           : logoState().root;
  return root + QStringLiteral("/receipt_logo/store_logo.bin");
}

std::optional<QByteArray> StoreLogoCache::bytes() { return logoState().bytes; }

void StoreLogoCache::resetForTesting(const QString& root) {
  logoState().root = root;
  logoState().bytes.reset();
}

void StoreLogoCache::precache(const std::optional<QString>& logoUrl) { precacheAsync(logoUrl); }

QCoro::Task<void> StoreLogoCache::precacheAsync(std::optional<QString> logoUrl) {
  try {
    if (!logoUrl) co_return;
    const QString url = logoUrl->trimmed();
    if (url.isEmpty()) co_return;
    const QString path = logoFilePath();
    if (url == CacheHelper::getDataString(kUrlKey).value_or(QString()) && QFileInfo::exists(path)) co_return;
    auto fetched = co_await VelNetworkImage::fetch(url);
    if (!fetched || fetched->isEmpty()) co_return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*fetched) != fetched->size() || !file.commit()) co_return;
    CacheHelper::putString(kUrlKey, url);
    logoState().bytes = *fetched;
  } catch (...) {
    reportCaught(u"caching the store logo for receipts");
  }
}

}  // namespace vel
