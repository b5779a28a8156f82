/*
 * Drops the program name and returns Run's result as exit code.
 */
#include <iostream>

#include "host/commands.h"

int main(int argc, char** argv) {
  return kapro::host::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
