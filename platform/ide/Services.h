// The IDE's general services, its main menu and actions, and its dockable windows.
#pragma once

#include "platform/ide/IdeNotifier.h"
#include "platform/ui/core/WindowRegistry.h"

namespace Kelm {

class TActionList;
class TForm;
class TMainMenu;
struct INTACustomDockableForm;

struct IOTAServices : virtual IInterface
{
    static constexpr TGuid Iid{"{D1358CFB-9B5C-4E6C-BC4B-C6D06C6689C1}"};

    virtual int AddNotifier(TRef<IOTAIDENotifier> ANotifier) = 0;
    virtual void RemoveNotifier(int AIndex) = 0;
    /// The IDE's key below the current user; its last name is the IDE's version.
    virtual std::string GetBaseRegistryKey() const = 0;
    /// The main window.
    virtual TWindowHandle GetParentHandle() const = 0;
    /// Language tags separated by commas, the preferred one first: "de-DE,en".
    virtual std::string GetIDEPreferredUILanguages() const = 0;
};

struct INTAServices : virtual IInterface
{
    static constexpr TGuid Iid{"{8209041F-F37F-4570-88B8-6C310FFFF81A}"};

    virtual TMainMenu* GetMainMenu() const = 0;
    virtual TActionList* GetActionList() const = 0;

    /// A window that the saved desktop holds comes back by itself once all packages are loaded.
    virtual void RegisterDockableForm(TRef<INTACustomDockableForm> AForm) = 0;
    /// Also frees the window, unless the add-on has done so.
    virtual void UnregisterDockableForm(const TRef<INTACustomDockableForm>& AForm) = 0;
    /// Shows the window of a registered form, making it first if need be. The window owns the frame. Null for a form
    /// that is not registered.
    virtual TForm* CreateDockableForm(const TRef<INTACustomDockableForm>& AForm) = 0;
};

} // namespace Kelm
