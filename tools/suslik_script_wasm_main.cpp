// suslik-script for WebAssembly: the same driver as suslik_script_main.cpp,
// run under Node. It has no Qt, so `png` stops the run with a clear message
// and captions are measured by estimate.

#include "tools/script.h"

#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc > 2) {
        std::cerr << "usage: suslik-script [FILE | -]\n";
        return 2;
    }
    tools::ScriptHooks hooks;
    hooks.png = [](const game::TForm1&, const std::string&) -> std::string {
        return "png is not available in the WebAssembly build of the driver: drawing the scene needs Qt "
               "(use the native build/suslik-script)";
    };

    if (argc < 2 || std::strcmp(argv[1], "-") == 0)
        return tools::runScript(std::cin, std::cout, std::cerr, hooks);
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "suslik-script: cannot open " << argv[1] << '\n';
        return 2;
    }
    return tools::runScript(file, std::cout, std::cerr, hooks);
}
