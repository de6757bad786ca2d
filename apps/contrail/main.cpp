/*
 * Hands the arguments, without the program name, to RunContrail.
 */
#include <string>
#include <vector>

#include "contrail/Harness.h"

int main(int argc, char** argv) { return RunContrail(std::vector<std::string>(argv + 1, argv + argc)); }
