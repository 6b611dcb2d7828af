/*
 * Turns a data folder into the paths the engine starts with, then lends them to the engine as a C
 * struct. Separate helpers read the command line as UTF-8 and tell whether those arguments open a
 * till.
 */
#include "engine_project.h"

#include "velmora_engine.h"

#if !defined(_WIN32)
#include <QString>
#include <QStringDecoder>
#endif

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
// The name the engine host's Windows packaging gives the app library.
constexpr const char* kAppLibrary = "app.so";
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

// The result only borrows: its pointers lead into this project's strings and into argv, so neither
// may change or go away before the engine has taken it.
VelEngineProperties EngineProject::engineProperties(std::vector<const char*>& argv) const {
  argv.clear();
  for (const auto& a : entryArguments) argv.push_back(a.c_str());
  VelEngineProperties properties{};
  properties.assets_path = assetsPath.c_str();
  properties.icu_data_path = icuDataPath.c_str();
  properties.app_library_path = appLibraryPath.c_str();
  properties.entry_point = entryPoint.c_str();
  properties.entry_argc = static_cast<int>(argv.size());
  properties.entry_argv = argv.data();
  properties.option1 = option1;
  properties.option2 = option2;
  return properties;
}

bool opensTheTill(const std::vector<std::string>& arguments) {
  // Matches at the start only: "--print-test-receipt=2" counts, "x--print-test-receipt" does not.
  for (const auto& a : arguments)
    if (a.rfind("--print-test-receipt", 0) == 0) return false;
  return true;
}

#if !defined(_WIN32)
std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    // A fresh decoder for each argument keeps one's error from marking the next. Decoding happens
    // on conversion to QString, so hasError() must be asked after it.
    QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    const QString text = decode(QByteArrayView(argv[i] ? argv[i] : ""));
    args.push_back(decode.hasError() ? std::string() : text.toStdString());
  }
  return args;
}
#endif
