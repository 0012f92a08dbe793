#pragma once

#include "tools/script.h"

#include <functional>

namespace tools {

// The script driver as a program, the same in every build: its options, its
// script file or standard input, its messages and its exit code. `prepare`
// runs once the options and the file are known good, just before the script:
// it starts what the build needs (Qt, for png) and gives the hooks.
int runScriptProgram(int argc, char* argv[], const std::function<ScriptHooks()>& prepare);

} // namespace tools
