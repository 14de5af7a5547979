/*
 * Hands the command line to karvel::main and returns its exit status.
 */
#include "karvel.h"

int main(int argc, char** argv) {
  return karvel::main(argc, argv);
}
