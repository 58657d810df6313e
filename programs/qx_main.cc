// The wrapper qx: runs the launcher, and the programs it launches, until the user quits.
#include "wrapper/qx_wrapper.h"

int main(int argc, char** argv) { return RunWrapper(argc, argv); }
