// vkrb: the command-line host of the Vekra import and export plugins. All of
// its work is done by the tool library (CommandLine.h).
#include "CommandLine.h"

int main(int argc, char** argv) { return vkrb::runCommandLine(argc, argv); }
