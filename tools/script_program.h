#pragma once

#include "script/interpreter.h"

#include <functional>
#include <string>

namespace tools {

// What the driver's command line asks of the build that runs it.
struct DriverSetup {
    // --pictures DIR: the folder `png` writes into; empty: `png` writes
    // nothing.
    std::string picturesFolder;
};

// The script driver as a program, the same in every build: its options, its
// script file or standard input, its messages and its exit code. `prepare`
// runs once the options and the file are known good, just before the script:
// it starts what the build needs (Qt, for png) and gives the hooks.
int runScriptProgram(int argc, char* argv[], const std::function<script::Hooks(const DriverSetup&)>& prepare);

} // namespace tools
