#pragma once

#include <optional>

// What the program "doxarel" prints for --help, --version and --help-man (its manual page): it
// prints it and ends before a window is made, so it needs no display.
namespace ProgramUsage {

// The exit status when the arguments ask for one of those texts (printed on stdout); nothing
// when the program is to start.
std::optional<int> printRequested(int argc, char** argv);

} // namespace ProgramUsage
