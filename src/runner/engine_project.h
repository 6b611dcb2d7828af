#pragma once
// What the engine is started with: where the app and its files are, and the
// arguments handed on to the app.
#include <cstdint>
#include <string>
#include <vector>

struct VelEngineProperties;

struct EngineProject {
  std::string assetsPath;
  std::string icuDataPath;
  std::string appLibraryPath;
  std::string entryPoint;                   // empty: the app's default entry routine
  std::vector<std::string> entryArguments;  // UTF-8, in order, program name left out
  int32_t option1 = 0;
  int32_t option2 = 0;

  // The layout of the install folder: everything the engine needs sits in
  // dataFolder beside the program. Paths stay relative; the engine resolves
  // them against the program's folder.
  static EngineProject forDataFolder(const std::string& dataFolder);

  // What the engine is created with; `argv` holds the arguments' pointers
  // and must outlive the call that takes the result.
  VelEngineProperties engineProperties(std::vector<const char*>& argv) const;
};

// A start that only runs a tool of the app and opens no till (the print test)
// is no second till.
bool opensTheTill(const std::vector<std::string>& arguments);

#if !defined(_WIN32)
// The command-line arguments after the program name as UTF-8 texts; one that
// cannot be read as text becomes an empty one in its place.
std::vector<std::string> commandLineArguments(int argc, char** argv);
#endif
