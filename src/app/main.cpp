// The program entry: builds the real platform and hands the arguments to run.
#include "app/run.h"

int main(int argc, char** argv) { return wadroll::runOnPlatform(argc, argv); }
