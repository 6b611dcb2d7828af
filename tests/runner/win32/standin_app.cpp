// A stand-in for the app library: its entry routine writes the arguments it
// was given, one a line, to its first argument's path with ".args" added.
#include "velmora_engine.h"

#include <cstdio>
#include <string>

extern "C" VEL_APP_EXPORT int velmora_app_main(VelAppContext*, int argc, const char** argv) {
  if (argc < 1) return 0;
  FILE* f = std::fopen((std::string(argv[0]) + ".args").c_str(), "wb");
  if (!f) return 1;
  for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return 0;
}
