#include "desktop/display.h"

#include <QString>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#endif

namespace desktop {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
namespace {

std::string environment(const char* name) { return qEnvironmentVariable(name).toStdString(); }

// The value of one of Qt's own options (`-platform NAME`, also `--platform NAME`).
std::optional<std::string> qtOption(int argc, const char* const argv[], std::string_view name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == name)
            return std::string(argv[i + 1]);
    }
    return std::nullopt;
}

// Whether an X server answers at `name`, asked as Qt's xcb platform asks it
// (libxcb, loaded only for the question). Without libxcb Qt's platform cannot
// load either, and Qt's own message says so.
bool xDisplayAnswers(const std::string& name)
{
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(name.c_str(), nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

// Whether a Wayland compositor listens at `name` (wayland-0 if empty), a
// socket in XDG_RUNTIME_DIR unless it is an absolute path.
bool waylandDisplayAnswers(const std::string& name)
{
    if (!environment("WAYLAND_SOCKET").empty())
        return true; // a connection handed down by the compositor itself
    std::string path = name.empty() ? std::string("wayland-0") : name;
    if (path.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return true; // cannot ask: let Qt try
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

} // namespace
#endif

std::optional<std::string> displayProblem(int argc, const char* const argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The platforms Qt would try: -platform, else QT_QPA_PLATFORM, else its
    // default, Wayland where there is a Wayland session or display, and X11.
    const std::string platforms = qtOption(argc, argv, "-platform").value_or(environment("QT_QPA_PLATFORM"));
    const std::optional<std::string> displayOption = qtOption(argc, argv, "-display");
    const std::string xName = displayOption.value_or(environment("DISPLAY"));
    const std::string waylandName = environment("WAYLAND_DISPLAY");

    bool triesX = false;
    bool triesWayland = false;
    if (platforms.empty()) {
        triesX = true;
        triesWayland = !waylandName.empty() || environment("XDG_SESSION_TYPE") == "wayland";
    } else {
        std::string_view rest = platforms;
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(';'));
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            const std::string_view plugin = entry.substr(0, entry.find(':'));
            if (plugin == "xcb")
                triesX = true;
            else if (plugin.starts_with("wayland"))
                triesWayland = true;
            else if (!plugin.empty())
                return std::nullopt; // offscreen, minimal, vnc…: no display needed, or Qt's own to check
        }
    }
    if (triesWayland && waylandDisplayAnswers(waylandName))
        return std::nullopt;
    if (triesX && !xName.empty() && xDisplayAnswers(xName))
        return std::nullopt;

    std::vector<std::string> silent;
    if (triesWayland && !waylandName.empty())
        silent.push_back("the Wayland display \"" + waylandName + "\" (WAYLAND_DISPLAY)");
    if (triesX && !xName.empty())
        silent.push_back("the X display \"" + xName + "\" (" + (displayOption ? "-display" : "DISPLAY") +
                         ")");
    if (silent.empty()) {
        const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "suslik";
        return "suslik: no display to open a window on; run it in a desktop session, or headless as: "
               "xvfb-run -a " +
               program + '\n';
    }
    std::string problem = "suslik: cannot connect to " + silent.front();
    for (std::size_t i = 1; i < silent.size(); ++i)
        problem += " nor to " + silent[i];
    return problem + ": nothing answers there\n";
#else
    static_cast<void>(argc);
    static_cast<void>(argv);
    return std::nullopt;
#endif
}

} // namespace desktop
