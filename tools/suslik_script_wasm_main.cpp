// suslik-script for WebAssembly, run under Node: the same program as the
// native driver, without Qt. `png` stops the run with the driver's "png is
// not available in this build", and captions are measured by estimate.

#include "tools/script_program.h"

int main(int argc, char* argv[])
{
    return tools::runScriptProgram(argc, argv, [](const tools::DriverSetup&) { return script::Hooks{}; });
}
