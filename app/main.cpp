/*
 * Runs the program through runZephronProcess() and exits with its result.
 */
#include "wiring/startup.h"

int main(int argc, char* argv[]) { return zephron::runZephronProcess(argc, argv); }
