#include "platform/x11/testing/TestDesktop.h"

#include "platform/os/Environment.h"
#include "platform/os/Process.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/x11/Connection.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/WindowManager.h"
#include "tests/support/SessionBus.h"

#include <filesystem>
#include <list>

namespace Kelm::Testing {

namespace {

using namespace std::chrono_literals;

constexpr auto StartLimit = 20s;

TProcessResult AskBus(const std::vector<std::string>& AEnvironment, std::vector<std::string> AArguments)
{
    AArguments.insert(AArguments.begin(), {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"});
    return RunAndCapture({.Program = "dbus-send", .Arguments = std::move(AArguments), .Environment = AEnvironment},
                         {.Timeout = 5s});
}

/// Openbox names itself before it takes up the windows that are mapped, so only a window that it frames shows that
/// it is ready.
bool FramesAProbe(X11::TConnection& x)
{
    const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(x.X())).data;
    const auto probe = xcb_generate_id(x.X());
    xcb_create_window(x.X(), XCB_COPY_FROM_PARENT, probe, x.Root(), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_map_window(x.X(), probe);
    x.Flush();
    const bool framed = SleepUntil([&] { return x.Parent(probe) != x.Root(); }, 2s);
    xcb_destroy_window(x.X(), probe);
    x.Flush();
    // The window manager lets go of a window after it is gone, and would then move a window of the same id that a
    // later connection has made; the caller keeps this connection, and so its ids, for as long as the desktop lives.
    return SleepUntil([&] { return std::ranges::count(x.Numbers(x.Root(), "_NET_CLIENT_LIST"), probe) == 0; }, 2s) &&
           framed;
}

} // namespace

struct TTestDesktop::TImpl
{
    TScratchFolder Folder;
    std::string Display;
    std::string BusAddress;
    std::list<TChildProcess> Programs;
    std::optional<TSessionBus> Bus;
    std::list<TScopedEnvironmentVariable> Variables;
    std::optional<X11::TConnection> Probe;

    std::vector<std::string> Environment() const
    {
        std::vector<std::string> variables{"DISPLAY=" + Display, "XDG_RUNTIME_DIR=" + Folder.Path("run")};
        variables.push_back(BusAddress.empty() ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS=" + BusAddress);
        return variables;
    }

    /// What the desktop's own programs get: also folders of their own for settings and caches.
    std::vector<std::string> ProgramEnvironment() const
    {
        auto variables = Environment();
        variables.push_back("HOME=" + Folder.Path());
        variables.push_back("XDG_CONFIG_HOME=" + Folder.Path("config"));
        variables.push_back("XDG_CACHE_HOME=" + Folder.Path("cache"));
        return variables;
    }

    TChildProcess& Start(TProcessOptions AOptions)
    {
        AOptions.Environment = ProgramEnvironment();
        return Programs.emplace_back(AOptions);
    }

    void StartServer()
    {
        // Without -noreset the server starts anew when its last client leaves, and turns away whoever connects then.
        auto& server =
            Start({.Program = "Xvfb",
                   .Arguments = {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24"},
                   .SeparateErrors = true});
        Display = ":" + FirstLine(server, "Xvfb");
        Variables.emplace_back("DISPLAY", Display);
    }

    void StartWindowManager()
    {
        Start({.Program = "openbox", .Arguments = {"--sm-disable"}});
        if (!SleepUntil([&] { return WindowManagerName().has_value() && FramesAProbe(Probe.emplace()); }, StartLimit))
            throw Exception("openbox did not take over the display " + Display);
    }

    void StartBuses()
    {
        std::filesystem::create_directories(Folder.Path("run"));
        std::filesystem::permissions(Folder.Path("run"), std::filesystem::perms::owner_all);
        Variables.emplace_back("XDG_RUNTIME_DIR", Folder.Path("run"));
        BusAddress = Bus.emplace(ProgramEnvironment()).Address();
        Variables.emplace_back("DBUS_SESSION_BUS_ADDRESS", BusAddress);

        Start({.Program = "/usr/libexec/at-spi-bus-launcher", .Arguments = {"--launch-immediately"}});
        if (!SleepUntil([&] { return AskBus(Environment(), {"org.a11y.Bus.GetAddress"}).Succeeded(); }, StartLimit))
            throw Exception("the accessibility bus did not come up");
        // Toolkits ask this switch before they offer their windows to assistive programs.
        const auto enabled = AskBus(Environment(), {"org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                                                    "string:IsEnabled", "variant:boolean:true"});
        if (!enabled.Succeeded())
            throw Exception("accessibility could not be switched on: " + enabled.Errors);
    }

    ~TImpl()
    {
        Variables.clear();
        // The bus launcher ends the buses it started; each program ends with the group it started.
        while (!Programs.empty()) {
            auto& program = Programs.back();
            program.Interrupt();
            (void)program.Wait(5s);
            // Also what it started and left behind, such as the bus of the launcher.
            program.Kill();
            (void)program.Wait(5s);
            Programs.pop_back();
        }
    }
};

TTestDesktop::TTestDesktop(const TDesktopOptions& AOptions) : FImpl(std::make_unique<TImpl>())
{
    FImpl->StartServer();
    if (AOptions.WindowManager)
        FImpl->StartWindowManager();
    if (AOptions.Accessibility)
        FImpl->StartBuses();
}

TTestDesktop::~TTestDesktop() = default;

const std::string& TTestDesktop::Display() const
{
    return FImpl->Display;
}

std::vector<std::string> TTestDesktop::Environment() const
{
    return FImpl->Environment();
}

std::optional<TRect> ShownWindowPlace(int AProcessId, const std::string& ATitle)
{
    std::optional<TRect> found;
    (void)WaitUntil([&] {
        for (const auto& window : ListProcessWindows(AProcessId))
            if (window.Title == ATitle && !window.Rect.IsEmpty())
                found = window.Rect;
        return found.has_value();
    });
    return found;
}

} // namespace Kelm::Testing
