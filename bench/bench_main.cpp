#include "bench_main.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace vbench {

namespace {

std::map<std::string, Program>& programs()
{
  static std::map<std::string, Program> all;
  return all;
}

}  // namespace

bool addProgram(const char* name, Program run)
{
  programs()[name] = run;
  return true;
}

}  // namespace vbench

int main(int argc, char** argv)
{
  const auto& all = vbench::programs();
  const auto it = argc > 1 ? all.find(argv[1]) : all.end();
  if (it == all.end()) {
    std::fprintf(stderr, "usage: %s PART [benchmark options]\nparts:\n", argc > 0 ? argv[0] : "velmora_bench");
    for (const auto& [name, run] : all) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
  }
  // The part sees itself as the program: its name first, then its options.
  return it->second(argc - 1, argv + 1);
}
