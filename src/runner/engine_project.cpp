#include "engine_project.h"

#include <QString>
#include <QStringDecoder>

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
constexpr const char* kAppLibrary = "app.dll";
#else
constexpr char kSeparator = '/';
constexpr const char* kAppLibrary = "libapp.so";
#endif

std::string inFolder(const std::string& folder, const char* name) { return folder + kSeparator + name; }

}  // namespace

EngineProject EngineProject::forDataFolder(const std::string& dataFolder) {
  EngineProject project;
  project.assetsPath = inFolder(dataFolder, "assets");
  project.icuDataPath = inFolder(dataFolder, "icudtl.dat");
  project.appLibraryPath = inFolder(dataFolder, kAppLibrary);
  return project;
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    const QString text = decode(QByteArrayView(argv[i] ? argv[i] : ""));
    args.push_back(decode.hasError() ? std::string() : text.toStdString());
  }
  return args;
}
