// Writes a set of description files for the benchmark into a directory, with list.lst naming
// every file once and list10.lst naming every file ten times (support/generated_descriptions.h).
#include <cstdio>
#include <string>

#include "support/generated_descriptions.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIRECTORY COUNT\n", argv[0]);
    return 2;
  }
  return wadroll::testing::writeGeneratedCollection(argv[1], std::stoi(argv[2])).empty() ? 1 : 0;
}
