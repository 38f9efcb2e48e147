/*
 * Talks D-Bus to the desktop's accessibility bus to find a program's window, read its objects and
 * act on them. The constructor asks the session bus for the address of the accessibility bus and
 * keeps one connection to the latter. A query builds a message, sends it as a TPending, waits for
 * the reply until a deadline and decodes it with TReader; a failure on the way becomes an
 * EAccessibility. FindWindow may store how a program's coordinates map to the screen, and Describe
 * applies that to the objects it reads later, so a find by place has to come first.
 */
#include "platform/atspi/Accessibility.h"

#include "platform/os/DBusHandles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace Kelm {

namespace {

using namespace std::chrono;

constexpr char RegistryBus[] = "org.a11y.atspi.Registry";
constexpr char RegistryRoot[] = "/org/a11y/atspi/accessible/root";
constexpr char AccessibleInterface[] = "org.a11y.atspi.Accessible";
constexpr char ComponentInterface[] = "org.a11y.atspi.Component";
constexpr char ActionInterface[] = "org.a11y.atspi.Action";
constexpr char EditableTextInterface[] = "org.a11y.atspi.EditableText";
constexpr char SelectionInterface[] = "org.a11y.atspi.Selection";
constexpr char TextInterface[] = "org.a11y.atspi.Text";
constexpr uint32_t ScreenCoordinates = 0;
/// What the bus library waits when told to use its default.
constexpr int DefaultTimeoutMs = 25000;

using DBus::TConnectionPtr;
using DBus::TError;
using DBus::TMessage;

// The name may be null, since it is taken from whatever error reply arrived.
bool IsTimeout(const char* AErrorName)
{
    return AErrorName &&
           (std::string_view(AErrorName) == DBUS_ERROR_NO_REPLY || std::string_view(AErrorName) == DBUS_ERROR_TIMEOUT);
}

// Throws instead of returning an empty message, so callers append arguments without checking.
TMessage MethodCall(const std::string& ABus, const std::string& APath, const char* AInterface, const char* AMethod)
{
    TMessage message(dbus_message_new_method_call(ABus.c_str(), APath.c_str(), AInterface, AMethod));
    if (!message)
        throw EAccessibility("the bus library is out of memory", false);
    return message;
}

void AppendString(DBusMessage* AMessage, const std::string& AText)
{
    // The library wants the address of a char pointer for a string, so the pointer needs a
    // variable of its own.
    const char* text = AText.c_str();
    dbus_message_append_args(AMessage, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
}

void AppendInt(DBusMessage* AMessage, int32_t AValue)
{
    dbus_message_append_args(AMessage, DBUS_TYPE_INT32, &AValue, DBUS_TYPE_INVALID);
}

void AppendUInt(DBusMessage* AMessage, uint32_t AValue)
{
    dbus_message_append_args(AMessage, DBUS_TYPE_UINT32, &AValue, DBUS_TYPE_INVALID);
}

// The call takes the interface first and the property second. The answer comes wrapped in a
// variant, so readers of it go through TReader::Value.
TMessage PropertyRequest(const TAccessibleRef& AObject, const char* AInterface, const char* AProperty)
{
    auto message = MethodCall(AObject.Bus, AObject.Path, DBUS_INTERFACE_PROPERTIES, "Get");
    AppendString(message.get(), AInterface);
    AppendString(message.get(), AProperty);
    return message;
}

/// Reading a reply: each step checks the type it expects and throws a readable reason otherwise.
class TReader
{
public:
    // The iterator points into the message and does not keep it alive, so the message must outlive
    // the reader and the readers made from it by Enter. A message without arguments starts AtEnd,
    // and reading from it throws.
    explicit TReader(DBusMessage* AMessage) { dbus_message_iter_init(AMessage, &FIter); }
    explicit TReader(const DBusMessageIter& AIter) : FIter(AIter) {}

    // Returns a reader for the inside of the container and moves this one past it. The step inside
    // has to come before the move, which leaves the container behind. That is how loops over an
    // array advance: each Enter on the array's reader consumes one element, however much of the
    // element is then read.
    TReader Enter()
    {
        if (!IsContainer(Type()))
            throw EAccessibility("the program answered in a form that was not expected", false);
        DBusMessageIter inner;
        dbus_message_iter_recurse(&FIter, &inner);
        dbus_message_iter_next(&FIter);
        return TReader(inner);
    }
    /// Steps into a variant when there is one.
    TReader Value() { return Type() == DBUS_TYPE_VARIANT ? Enter() : *this; }
    bool AtEnd() const { return Type() == DBUS_TYPE_INVALID; }

    std::string String()
    {
        // The text belongs to the message, so it is copied into the result.
        const char* text = nullptr;
        Basic(DBUS_TYPE_STRING, &text);
        return text ? text : "";
    }
    std::string ObjectPath()
    {
        const char* text = nullptr;
        Basic(DBUS_TYPE_OBJECT_PATH, &text);
        return text ? text : "";
    }
    int32_t Int()
    {
        int32_t value = 0;
        Basic(DBUS_TYPE_INT32, &value);
        return value;
    }
    uint32_t UInt()
    {
        uint32_t value = 0;
        Basic(DBUS_TYPE_UINT32, &value);
        return value;
    }
    bool Boolean()
    {
        // The library writes a 32-bit dbus_bool_t, which would overrun a plain bool.
        dbus_bool_t value = false;
        Basic(DBUS_TYPE_BOOLEAN, &value);
        return value != 0;
    }
    // A reference travels as a structure of two strings, the bus name and then the object path;
    // other contents throw.
    TAccessibleRef Ref()
    {
        auto inner = Enter();
        auto bus = inner.String();
        return {std::move(bus), inner.ObjectPath()};
    }

private:
    // The library's function takes a non-const iterator though it only looks at it.
    int Type() const { return dbus_message_iter_get_arg_type(const_cast<DBusMessageIter*>(&FIter)); }
    static bool IsContainer(int AType)
    {
        return AType == DBUS_TYPE_VARIANT || AType == DBUS_TYPE_STRUCT || AType == DBUS_TYPE_ARRAY ||
               AType == DBUS_TYPE_DICT_ENTRY;
    }
    // The type is checked before reading, because the library writes a value of the type it finds,
    // whatever the size of the caller's variable. Past the last argument the type is
    // DBUS_TYPE_INVALID, so a reply that is too short throws as well.
    void Basic(int AType, void* AValue)
    {
        if (Type() != AType)
            throw EAccessibility("the program answered in a form that was not expected", false);
        dbus_message_iter_get_basic(&FIter, AValue);
        dbus_message_iter_next(&FIter);
    }

    DBusMessageIter FIter{};
};

// Each Ref consumes one element, so the loop ends with the array. A single malformed element
// throws and gives up the whole list.
std::vector<TAccessibleRef> ReadRefs(TReader AReply)
{
    std::vector<TAccessibleRef> refs;
    for (auto items = AReply.Enter(); !items.AtEnd();)
        refs.push_back(items.Ref());
    return refs;
}

/// Two words of 32 state bits.
uint64_t ReadStates(TReader AReply)
{
    auto words = AReply.Enter();
    // Missing words count as no states set. The first word holds states 0 to 31 and the second 32
    // to 63: Sensitive (24) is bit 24 of the first, Indeterminate (32) is bit 0 of the second.
    uint64_t bits = words.AtEnd() ? 0 : words.UInt();
    if (!words.AtEnd())
        bits |= uint64_t(words.UInt()) << 32;
    return bits;
}

// The library shares state between connections, so its locking must be set up before several
// threads use it, even though each bus object stays on one thread.
void InitThreadsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { dbus_threads_init_default(); });
}

} // namespace

/// How a program's places on the bus lie on the screen. Toolkits give the bus their own logical pixels, which under
/// a display scale (a high-density screen) span several of the screen's device pixels; the screen's are what every
/// other program, its input and its images count.
struct TPlacement
{
    // The defaults leave a rectangle as it is.
    double Ratio = 1.0;
    double OffsetX = 0;
    double OffsetY = 0;

    // Corner and size are scaled and rounded separately, so the size does not depend on where the
    // rectangle lies, and the offset moves only the corner. With Ratio 1.5 and no offset, Left 101
    // becomes 151.5 and rounds to 152, while a width of 33 becomes 49.5 and rounds to 50.
    TRect OnScreen(const TRect& AOnBus) const
    {
        const auto scaled = [&](double AValue) { return static_cast<int>(std::lround(AValue)); };
        return TRect::At({scaled(AOnBus.Left * Ratio + OffsetX), scaled(AOnBus.Top * Ratio + OffsetY)},
                         {scaled(AOnBus.Width() * Ratio), scaled(AOnBus.Height() * Ratio)});
    }
};

/// The placement under which the window that the bus has at AOnBus lies at AOnScreen: the same place, or the same
/// place scaled alike in both directions. Nothing for another window.
std::optional<TPlacement> PlacementOnto(const TRect& AOnBus, const TRect& AOnScreen)
{
    if (AOnBus == AOnScreen)
        return TPlacement();
    // The ratio below divides by the width on the bus, so an empty rectangle has to leave before
    // it.
    if (AOnBus.IsEmpty() || AOnScreen.IsEmpty())
        return std::nullopt;
    // The widths give the ratio and the corners give the offsets. A window at (10, 20) of 400 x
    // 300 on the bus and at (120, 40) of 800 x 600 on the screen has Ratio 2, OffsetX 120 - 20 =
    // 100 and OffsetY 40 - 40 = 0.
    TPlacement placement{double(AOnScreen.Width()) / AOnBus.Width()};
    placement.OffsetX = AOnScreen.Left - AOnBus.Left * placement.Ratio;
    placement.OffsetY = AOnScreen.Top - AOnBus.Top * placement.Ratio;
    // Each side is rounded on its own, by the toolkit and here.
    constexpr int Rounding = 1;
    // Corner and width fit by construction, so the height is the only independent evidence that
    // this is the same window. With Ratio 2, a height of 300 gives 600 and matches 600; a height
    // of 310 gives 620 and is turned down.
    const auto placed = placement.OnScreen(AOnBus);
    if (std::abs(placed.Height() - AOnScreen.Height()) > Rounding)
        return std::nullopt;
    return placement;
}

// One connection with its time-out and what was learned over it. Open and the constructor also use
// short-lived ones, so that setup goes through the same Call and deadline as later requests.
struct TAccessibilityBus::TImpl
{
    TConnectionPtr Connection;
    // Negative, which both the library and TPending take to mean the default time.
    int RequestTimeoutMs = DBUS_TIMEOUT_USE_DEFAULT;
    /// Of each program whose window was found by its place on the screen, by its name on the bus.
    std::map<std::string, TPlacement> Placements;

    /// A pending request; destroying it forgets the answer.
    class TPending
    {
    public:
        // Takes over the reference to ACall but only borrows the connection, which must outlive
        // it. The deadline runs from the sending, not from Wait, so requests sent together share
        // their waiting time: five with 2 s each, waited for in turn, take about 2 s in total and
        // not 10.
        TPending(DBusConnection* AConnection, DBusPendingCall* ACall, int ATimeoutMs)
            : FConnection(AConnection), FCall(ACall),
              FDeadline(steady_clock::now() + milliseconds(ATimeoutMs < 0 ? DefaultTimeoutMs : ATimeoutMs))
        {}
        // The source gives up its call, so only one destructor cancels it. This lets pending
        // requests live in a vector and be returned from Send.
        TPending(TPending&& AOther) noexcept
            : FConnection(AOther.FConnection), FCall(std::exchange(AOther.FCall, nullptr)), FDeadline(AOther.FDeadline)
        {}
        ~TPending()
        {
            if (FCall) {
                // Cancelling first makes the connection stop tracking the call; dropping our
                // reference alone would leave it waiting for the reply.
                dbus_pending_call_cancel(FCall);
                dbus_pending_call_unref(FCall);
            }
        }

        /// The reply; throws EAccessibility for an error or when the time ran out.
        TMessage Wait(const char* AWhat)
        {
            // The bus library's own blocking wait ignores the time-out while it still greets the bus, so a bus that
            // hangs would hang us: we read in slices until the deadline.
            while (!dbus_pending_call_get_completed(FCall)) {
                const auto left = duration_cast<milliseconds>(FDeadline - steady_clock::now()).count();
                if (left <= 0)
                    throw EAccessibility(std::string(AWhat) + ": no answer in time", true, AWhat);
                // With 120 ms left the slices are at most 50, 50 and 20 ms. Dispatching may
                // complete other pending requests first, so the loop asks again about its own.
                if (!dbus_connection_read_write_dispatch(FConnection, static_cast<int>(std::min<long>(left, 50))))
                    throw EAccessibility(std::string(AWhat) + ": the bus closed the connection", false);
            }
            TMessage reply(dbus_pending_call_steal_reply(FCall));
            // Clearing FCall leaves the destructor nothing to cancel. It also means that Wait may
            // be called only once on a request.
            dbus_pending_call_unref(std::exchange(FCall, nullptr));
            if (!reply)
                throw EAccessibility(std::string(AWhat) + ": no answer", true, AWhat);
            if (dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_ERROR) {
                const char* text = nullptr;
                // An error reply need not carry a text; text then stays null and the name of the
                // error is shown instead.
                dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
                const char* name = dbus_message_get_error_name(reply.get());
                throw EAccessibility(std::string(AWhat) + ": " +
                                         (text   ? text
                                          : name ? name
                                                 : "failed"),
                                     IsTimeout(name));
            }
            return reply;
        }

    private:
        DBusConnection* FConnection;
        DBusPendingCall* FCall;
        steady_clock::time_point FDeadline;
    };

    TPending Send(TMessage AMessage, int ATimeoutMs) const
    {
        DBusPendingCall* call = nullptr;
        // On a closed connection the library can report success and still hand back no call, so
        // both are checked.
        if (!dbus_connection_send_with_reply(Connection.get(), AMessage.get(), &call, ATimeoutMs) || !call)
            throw EAccessibility("the accessibility bus closed the connection", false);
        return TPending(Connection.get(), call, ATimeoutMs);
    }
    TPending Send(TMessage AMessage) const { return Send(std::move(AMessage), RequestTimeoutMs); }

    // Sends one request and blocks for its reply. Use Send directly to let several requests
    // overlap.
    TMessage Call(TMessage AMessage, const char* AWhat) const { return Send(std::move(AMessage)).Wait(AWhat); }

    // Opens a connection of our own and greets the bus by hand, so that the time-out covers the
    // greeting too. Hello has to be the first message, as a bus serves nobody who has not sent it.
    static TConnectionPtr Open(const std::string& AAddress, int ATimeoutMs)
    {
        TError error;
        TConnectionPtr connection(dbus_connection_open_private(AAddress.c_str(), &error));
        if (!connection)
            throw EAccessibility("the bus at " + AAddress + " cannot be reached: " + error.Text(), false);
        // Losing the bus must reach the caller as an error, not end the process.
        dbus_connection_set_exit_on_disconnect(connection.get(), false);
        // The bus library's own greeting waits without a limit, so a bus that hangs would hang us.
        TImpl greeting{std::move(connection), ATimeoutMs};
        const auto reply = greeting.Call(MethodCall(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"),
                                         "the bus did not greet");
        // The reply to Hello carries our name on the bus. The library learns it only from here,
        // because its own greeting was not used.
        dbus_bus_set_unique_name(greeting.Connection.get(), TReader(reply.get()).String().c_str());
        return std::move(greeting.Connection);
    }
};

TAccessibilityBus::TAccessibilityBus(milliseconds ASetupTimeout, std::optional<milliseconds> ARequestTimeout)
    : FImpl(std::make_unique<TImpl>())
{
    InitThreadsOnce();
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A variable that is set but empty counts as not set.
    if (!session || !*session)
        throw EAccessibility("there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)", false);
    const int setupMs = static_cast<int>(ASetupTimeout.count());
    // Needed only to ask for the address; it goes away at the end of the constructor.
    TImpl sessionBus{TImpl::Open(session, setupMs), setupMs};
    const auto address = sessionBus.Call(MethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
                                         "the session bus gave no address of the accessibility bus");
    FImpl->Connection = TImpl::Open(TReader(address.get()).String(), setupMs);
    // Set last, so that it applies to requests to programs and not to the setup.
    if (ARequestTimeout)
        FImpl->RequestTimeoutMs = static_cast<int>(ARequestTimeout->count());
}

// Defined here because destroying the pointer needs the complete TImpl.
TAccessibilityBus::~TAccessibilityBus() = default;

// Lists the programs known to the registry, keeps those whose connection belongs to AProcessId,
// and looks through their top-level objects. A matching title and place wins, then a matching
// title, then the program's only window. A failure while listing the programs or reading the
// matching program's windows is thrown to the caller.
std::optional<TAccessibleRef> TAccessibilityBus::FindWindow(uint32_t AProcessId, const std::string& ATitle,
                                                            const std::optional<TRect>& APlace)
{
    const auto applications = ReadRefs(TReader(
        FImpl->Call(MethodCall(RegistryBus, RegistryRoot, AccessibleInterface, "GetChildren"), "listing the programs")
            .get()));
    // The questions are all sent before the first answer is awaited, so many programs cost about
    // one round trip. The order matches applications, and the loop below pairs them by index.
    std::vector<TImpl::TPending> owners;
    for (const auto& application : applications) {
        auto request = MethodCall(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetConnectionUnixProcessID");
        AppendString(request.get(), application.Bus);
        owners.push_back(FImpl->Send(std::move(request)));
    }
    for (size_t index = 0; index < applications.size(); ++index) {
        uint32_t owner = 0;
        try {
            owner = TReader(owners[index].Wait("asking for a program's process").get()).UInt();
        } catch (const EAccessibility&) {
            continue; // gone in the meantime
        }
        if (owner != AProcessId)
            continue;
        const auto windows = Children(applications[index]);
        std::optional<TAccessibleRef> titled;
        for (const auto& window : windows)
            if (Name(window) == ATitle) {
                if (!APlace)
                    return window;
                // The window's place as the program gives it, apart from what an earlier find made of it.
                auto earlier = FImpl->Placements.extract(window.Bus);
                // Describe would apply a stored placement. With Ratio 2 still in the map, a window
                // 400 wide on the bus would come back as 800, match the screen exactly and replace
                // the right ratio with 1.
                const auto onBus = Describe(window).Extents;
                if (const auto placement = onBus ? PlacementOnto(*onBus, *APlace) : std::nullopt) {
                    FImpl->Placements[window.Bus] = *placement;
                    return window;
                }
                // This window did not match, so what an earlier find learned about the program
                // stays in force.
                if (earlier)
                    FImpl->Placements.insert(std::move(earlier));
                // Keeps the first window with the title as the fallback, in case none lies at
                // APlace.
                titled = titled.value_or(window);
            }
        if (titled)
            return titled;
        // A lone window is taken even when its title differs. With several and no matching title,
        // the search goes on, as a process can have more than one connection.
        if (windows.size() == 1)
            return windows.front();
    }
    return std::nullopt;
}

TAccessibleFacts TAccessibilityBus::Describe(const TAccessibleRef& AObject)
{
    auto extents = MethodCall(AObject.Bus, AObject.Path, ComponentInterface, "GetExtents");
    AppendUInt(extents.get(), ScreenCoordinates);
    // The five requests go out before the first wait, so an object costs about one round trip and
    // a hanging program about one time-out.
    auto name = FImpl->Send(PropertyRequest(AObject, AccessibleInterface, "Name"));
    auto role = FImpl->Send(MethodCall(AObject.Bus, AObject.Path, AccessibleInterface, "GetRole"));
    auto place = FImpl->Send(std::move(extents));
    auto states = FImpl->Send(MethodCall(AObject.Bus, AObject.Path, AccessibleInterface, "GetState"));
    auto children = FImpl->Send(MethodCall(AObject.Bus, AObject.Path, AccessibleInterface, "GetChildren"));

    TAccessibleFacts facts;
    // Each reply is read on its own, so one failure empties only its member: an object without the
    // Component interface still gets its name and role but no extents. TimedOut stays set once any
    // of them timed out.
    const auto read = [&](TImpl::TPending& APending, auto AFill) {
        try {
            const auto reply = APending.Wait("describing an object");
            AFill(TReader(reply.get()));
        } catch (const EAccessibility& AError) {
            facts.TimedOut = facts.TimedOut || AError.TimedOut;
        }
    };
    read(name, [&](TReader AReply) { facts.Name = AReply.Value().String(); });
    read(role, [&](TReader AReply) { facts.Role = AReply.UInt(); });
    read(place, [&](TReader AReply) {
        auto box = AReply.Enter();
        // Braces evaluate from left to right, which the order x, y, width, height in the reply
        // relies on.
        const TPoint corner{box.Int(), box.Int()};
        const TSize size{box.Int(), box.Int()};
        facts.Extents = TRect::At(corner, size);
        // Looked up by bus name, so controls are converted like the window that was matched. With
        // Ratio 2 and no offset, a button at (10, 20) of 80 x 30 comes out at (20, 40) of 160 x
        // 60.
        if (const auto placement = FImpl->Placements.find(AObject.Bus); placement != FImpl->Placements.end())
            facts.Extents = placement->second.OnScreen(*facts.Extents);
    });
    read(states, [&](TReader AReply) { facts.States = ReadStates(AReply); });
    read(children, [&](TReader AReply) { facts.Children = ReadRefs(AReply); });
    return facts;
}

std::string TAccessibilityBus::Name(const TAccessibleRef& AObject)
{
    return TReader(FImpl->Call(PropertyRequest(AObject, AccessibleInterface, "Name"), "reading a name").get())
        .Value()
        .String();
}

std::vector<TAccessibleRef> TAccessibilityBus::Children(const TAccessibleRef& AObject)
{
    return ReadRefs(TReader(
        FImpl->Call(MethodCall(AObject.Bus, AObject.Path, AccessibleInterface, "GetChildren"), "listing children")
            .get()));
}

uint64_t TAccessibilityBus::States(const TAccessibleRef& AObject)
{
    return ReadStates(
        TReader(FImpl->Call(MethodCall(AObject.Bus, AObject.Path, AccessibleInterface, "GetState"), "reading the state")
                    .get()));
}

std::vector<std::string> TAccessibilityBus::Interfaces(const TAccessibleRef& AObject)
{
    std::vector<std::string> names;
    const auto reply =
        FImpl->Call(MethodCall(AObject.Bus, AObject.Path, AccessibleInterface, "GetInterfaces"), "listing interfaces");
    for (auto items = TReader(reply.get()).Enter(); !items.AtEnd();)
        names.push_back(items.String());
    return names;
}

std::vector<std::string> TAccessibilityBus::ActionNames(const TAccessibleRef& AObject)
{
    std::vector<std::string> names;
    const auto reply =
        FImpl->Call(MethodCall(AObject.Bus, AObject.Path, ActionInterface, "GetActions"), "listing actions");
    // Only the first string of each entry, the name, is read; Enter has already moved on to the
    // next entry. A name's position in the result is the index that DoAction takes.
    for (auto items = TReader(reply.get()).Enter(); !items.AtEnd();)
        names.push_back(items.Enter().String());
    return names;
}

bool TAccessibilityBus::DoAction(const TAccessibleRef& AObject, int AIndex)
{
    auto request = MethodCall(AObject.Bus, AObject.Path, ActionInterface, "DoAction");
    AppendInt(request.get(), AIndex);
    return TReader(FImpl->Call(std::move(request), "carrying out the action").get()).Boolean();
}

bool TAccessibilityBus::SetText(const TAccessibleRef& AObject, const std::string& AText)
{
    auto request = MethodCall(AObject.Bus, AObject.Path, EditableTextInterface, "SetTextContents");
    AppendString(request.get(), AText);
    return TReader(FImpl->Call(std::move(request), "setting the text").get()).Boolean();
}

std::string TAccessibilityBus::Text(const TAccessibleRef& AObject)
{
    auto request = MethodCall(AObject.Bus, AObject.Path, TextInterface, "GetText");
    // From the first character to -1, which stands for the end of the text.
    AppendInt(request.get(), 0);
    AppendInt(request.get(), -1);
    return TReader(FImpl->Call(std::move(request), "reading the text").get()).String();
}

TAccessibleRef TAccessibilityBus::Parent(const TAccessibleRef& AObject)
{
    return TReader(FImpl->Call(PropertyRequest(AObject, AccessibleInterface, "Parent"), "reading the parent").get())
        .Value()
        .Ref();
}

int TAccessibilityBus::IndexInParent(const TAccessibleRef& AObject)
{
    return TReader(FImpl
                       ->Call(MethodCall(AObject.Bus, AObject.Path, AccessibleInterface, "GetIndexInParent"),
                              "reading the place in the parent")
                       .get())
        .Int();
}

// The request goes to the container, not to the child; AIndex is the child's place in it, as
// IndexInParent gives it.
bool TAccessibilityBus::SelectChild(const TAccessibleRef& AParent, int AIndex)
{
    auto request = MethodCall(AParent.Bus, AParent.Path, SelectionInterface, "SelectChild");
    AppendInt(request.get(), AIndex);
    return TReader(FImpl->Call(std::move(request), "selecting").get()).Boolean();
}

} // namespace Kelm
