#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/WindowMirror.h"

#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <ranges>
#include <unordered_map>

namespace Kelm {
namespace {

constexpr char PersonOnlyMark[] = "Kelm.PersonOnly";

struct TEntry
{
    TWindowInfo Info;
    std::vector<TWindowHandle> Children;
    std::map<std::string, std::int64_t, TTextLess> Props;
    std::uint64_t RaisedAt = 0;
};

struct TWindows
{
    std::unordered_map<TWindowHandle, TEntry> Entries;
    std::vector<TWindowHandle> ModalStack;
    /// Forms that a person reaches while a modal form is shown (ModalExemption.h), with what they hold.
    std::vector<TWindowHandle> Exempt;
    TWindowHandle Main = 0;
    TWindowHandle LastHandle = FirstOwnWindowHandle;
    std::uint64_t LastRaise = 0;
    void (*CommandHandler)(TWindowHandle, WindowMirror::TCommand) = nullptr;

    TEntry* Find(TWindowHandle AWindow)
    {
        const auto found = Entries.find(AWindow);
        return found == Entries.end() ? nullptr : &found->second;
    }

    /// The top-level entry that holds the window.
    TEntry* RootEntry(TWindowHandle AWindow)
    {
        TEntry* root = nullptr;
        for (auto* entry = Find(AWindow); entry; entry = Find(entry->Info.Parent))
            root = entry;
        return root;
    }

    // A modal form blocks only while it is visible, so no reader finds windows disabled without a dialog to blame.
    TWindowHandle ActiveModal()
    {
        for (const auto window : ModalStack | std::views::reverse)
            if (const auto* entry = Find(window); entry && entry->Info.Visible)
                return window;
        return 0;
    }

    bool IsBlocked(const TEntry& ARoot)
    {
        const auto modal = ActiveModal();
        const auto* entry = &ARoot;
        // Forms that were shown at different times can own each other.
        for (auto steps = Entries.size(); entry && steps > 0; --steps, entry = Find(entry->Info.Owner))
            if (entry->Info.Handle == modal)
                return false;
        return modal != 0;
    }

    TWindowInfo Resolve(const TEntry& AEntry)
    {
        auto info = AEntry.Info;
        const auto* root = &AEntry;
        bool exempt = std::ranges::count(Exempt, AEntry.Info.Handle) > 0;
        while (const auto* parent = Find(root->Info.Parent)) {
            info.Rect = info.Rect.Moved(parent->Info.Rect.Left, parent->Info.Rect.Top);
            info.ClientRect = info.ClientRect.Moved(parent->Info.Rect.Left, parent->Info.Rect.Top);
            info.Enabled = info.Enabled && parent->Info.Enabled;
            exempt = exempt || std::ranges::count(Exempt, parent->Info.Handle) > 0;
            root = parent;
        }
        info.Enabled = info.Enabled && (exempt || !IsBlocked(*root));
        info.Minimized = root->Info.Minimized;
        info.Modal = std::ranges::count(ModalStack, info.Handle) > 0;
        return info;
    }

    void Collect(TWindowHandle AWindow, std::vector<TWindowInfo>& AResult)
    {
        const auto* entry = Find(AWindow);
        if (!entry)
            return;
        for (const auto child : entry->Children) {
            AResult.push_back(Resolve(Entries.at(child)));
            Collect(child, AResult);
        }
    }

    void Unlink(const TEntry& AEntry)
    {
        if (auto* parent = Find(AEntry.Info.Parent))
            std::erase(parent->Children, AEntry.Info.Handle);
    }
};

/// The windows, locked for as long as this lives.
class TLocked
{
public:
    TWindows* operator->() const { return &Shared().Windows; }

private:
    struct TShared
    {
        std::mutex Mutex;
        TWindows Windows;
    };

    // Never freed: worker threads may still ask while the process exits.
    static TShared& Shared()
    {
        static auto* shared = new TShared;
        return *shared;
    }

    std::lock_guard<std::mutex> FLock{Shared().Mutex};
};

bool Post(TWindowHandle AWindow, WindowMirror::TCommand ACommand)
{
    const auto handler = TLocked()->CommandHandler;
    if (!handler || !WindowRegistry::IsWindow(AWindow))
        return false;
    MainThread::Queue([=] { handler(AWindow, ACommand); });
    return true;
}

} // namespace

namespace WindowRegistry {

std::optional<TWindowInfo> Find(TWindowHandle AWindow)
{
    const TLocked windows;
    const auto* entry = windows->Find(AWindow);
    return entry ? std::optional(windows->Resolve(*entry)) : std::nullopt;
}

bool IsWindow(TWindowHandle AWindow)
{
    return TLocked()->Find(AWindow) != nullptr;
}

TWindowHandle RootOf(TWindowHandle AWindow)
{
    const TLocked windows;
    const auto* root = windows->RootEntry(AWindow);
    return root ? root->Info.Handle : 0;
}

std::optional<TWindowInfo> FindRoot(TWindowHandle AWindow)
{
    const TLocked windows;
    const auto* root = windows->RootEntry(AWindow);
    return root ? std::optional(windows->Resolve(*root)) : std::nullopt;
}

TWindowHandle MainWindow()
{
    const TLocked windows;
    return windows->Find(windows->Main) ? windows->Main : 0;
}

std::vector<TWindowInfo> TopLevelWindows()
{
    const TLocked windows;
    std::vector<TWindowInfo> result;
    for (const auto& [handle, entry] : windows->Entries)
        if (entry.Info.Role == wrForm && entry.Info.Parent == 0 && entry.Info.Visible)
            result.push_back(windows->Resolve(entry));
    // The main window owns the others, so it stays below them even when it was the last to be active.
    std::ranges::sort(result, std::greater(), [&](const TWindowInfo& info) {
        return std::tuple(info.Handle != windows->Main, info.Enabled, windows->Find(info.Handle)->RaisedAt);
    });
    return result;
}

std::vector<TWindowInfo> Descendants(TWindowHandle AWindow)
{
    std::vector<TWindowInfo> result;
    TLocked()->Collect(AWindow, result);
    return result;
}

TWindowContent ReadContent(TWindowHandle AWindow)
{
    auto controls = Descendants(AWindow);
    std::erase_if(controls, [](const TWindowInfo& control) { return !control.Visible; });
    TWindowContent content;
    for (const auto role : {wrText, wrLabel})
        for (const auto& control : controls)
            if (control.Role == role && !TrimView(control.Title).empty())
                content.Texts.push_back(control.Title);
    for (const auto& control : controls)
        if (control.Role == wrPushButton || control.Role == wrCheckBox || control.Role == wrRadioButton)
            content.Buttons.push_back(control);
    return content;
}

int ModalLevel()
{
    return static_cast<int>(TLocked()->ModalStack.size());
}

TWindowHandle ActiveModalWindow()
{
    return TLocked()->ActiveModal();
}

void SetProp(TWindowHandle AWindow, const std::string& AName, std::int64_t AValue)
{
    const TLocked windows;
    if (auto* entry = windows->Find(AWindow))
        entry->Props[AName] = AValue;
}

void RemoveProp(TWindowHandle AWindow, const std::string& AName)
{
    const TLocked windows;
    if (auto* entry = windows->Find(AWindow))
        entry->Props.erase(AName);
}

std::optional<std::int64_t> GetProp(TWindowHandle AWindow, const std::string& AName)
{
    const TLocked windows;
    const auto* entry = windows->Find(AWindow);
    return entry && entry->Props.contains(AName) ? std::optional(entry->Props.at(AName)) : std::nullopt;
}

void ReserveForPerson(TWindowHandle AControl)
{
    SetProp(AControl, PersonOnlyMark);
}

bool IsReservedForPerson(TWindowHandle AControl)
{
    const TLocked windows;
    for (const auto* entry = windows->Find(AControl); entry; entry = windows->Find(entry->Info.Parent))
        if (entry->Props.contains(PersonOnlyMark))
            return true;
    return false;
}

bool PostClick(TWindowHandle AButton)
{
    return !IsReservedForPerson(AButton) && Post(AButton, WindowMirror::wcClick);
}

bool PostClose(TWindowHandle AForm)
{
    return Post(AForm, WindowMirror::wcClose);
}

bool Responds(TWindowHandle AWindow, std::chrono::milliseconds ATimeout)
{
    if (!IsWindow(AWindow))
        return false;
    if (MainThread::IsCurrent())
        return true;
    const auto answer = std::make_shared<std::promise<void>>();
    const auto answered = answer->get_future();
    MainThread::Queue([answer] { answer->set_value(); }, answer.get());
    const bool responds = answered.wait_for(ATimeout) == std::future_status::ready;
    MainThread::Cancel(answer.get());
    return responds;
}

} // namespace WindowRegistry

namespace WindowMirror {

TWindowHandle Add()
{
    const TLocked windows;
    const auto handle = ++windows->LastHandle;
    windows->Entries[handle].Info.Handle = handle;
    return handle;
}

void Update(TWindowInfo AInfo)
{
    const TLocked windows;
    auto* entry = windows->Find(AInfo.Handle);
    if (!entry)
        return;
    if (entry->Info.Parent != AInfo.Parent) {
        windows->Unlink(*entry);
        if (auto* parent = windows->Find(AInfo.Parent))
            parent->Children.push_back(AInfo.Handle);
    }
    if (AInfo.Visible && !entry->Info.Visible)
        entry->RaisedAt = ++windows->LastRaise;
    entry->Info = std::move(AInfo);
}

void Remove(TWindowHandle AWindow)
{
    const TLocked windows;
    if (const auto* entry = windows->Find(AWindow))
        windows->Unlink(*entry);
    windows->Entries.erase(AWindow);
}

void Raise(TWindowHandle AWindow)
{
    const TLocked windows;
    if (auto* entry = windows->Find(AWindow))
        entry->RaisedAt = ++windows->LastRaise;
}

void SetMainWindow(TWindowHandle AWindow)
{
    TLocked()->Main = AWindow;
}

void BeginModal(TWindowHandle AWindow)
{
    TLocked()->ModalStack.push_back(AWindow);
}

void EndModal(TWindowHandle AWindow)
{
    std::erase(TLocked()->ModalStack, AWindow);
}

void SetExempt(TWindowHandle AWindow, bool AExempt)
{
    const TLocked windows;
    if (AExempt)
        windows->Exempt.push_back(AWindow);
    else if (const auto found = std::ranges::find(windows->Exempt, AWindow); found != windows->Exempt.end())
        windows->Exempt.erase(found);
}

void SetCommandHandler(void (*AHandler)(TWindowHandle, TCommand))
{
    TLocked()->CommandHandler = AHandler;
}

} // namespace WindowMirror
} // namespace Kelm
