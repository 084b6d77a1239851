// render_bench: frame times under Xvfb + llvmpipe and entity sync cost.
//   render_bench            everything
//   render_bench terrain | reference | sync
#include <cstdio>
#include <cstring>

#include "window/testing/xvfb.h"

namespace bench {
void run_terrain();
void run_reference();
void run_sync();
}  // namespace bench

int main(int argc, char** argv) {
  const char* only = argc > 1 ? argv[1] : nullptr;
  auto want = [&](const char* name) { return !only || std::strcmp(only, name) == 0; };
  if (want("sync")) bench::run_sync();
  if (!want("terrain") && !want("reference")) return 0;
  korvan::testing::Xvfb x(1600, 1000);
  if (!x.ok()) {
    std::fprintf(stderr, "Xvfb: %s\n", x.error().c_str());
    return 1;
  }
  if (want("reference")) bench::run_reference();
  if (want("terrain")) bench::run_terrain();
  return 0;
}
