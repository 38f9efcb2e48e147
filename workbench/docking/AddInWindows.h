// The dockable windows of add-ons: made when first shown, and brought back after a restart. Main thread only.
#pragma once

#include "platform/ide/DockableForm.h"
#include "platform/ui/Form.h"

#include <list>

namespace Kelm::Workbench {

class TDockSite;

class TAddInWindows
{
public:
    TAddInWindows(TDockSite& ADocks, TCustomIniFile& ADesktop);
    ~TAddInWindows();

    void Register(TRef<INTACustomDockableForm> AForm);
    void Unregister(const TRef<INTACustomDockableForm>& AForm);
    TForm* Show(const TRef<INTACustomDockableForm>& AForm);

    void ReopenSaved();
    void SaveAll();

private:
    struct TEntry
    {
        TRef<INTACustomDockableForm> Form;
        std::string Section;
        /// The add-on may free the window itself.
        TComponentRef<TForm> Window;
    };

    std::list<TEntry>::iterator Find(const TRef<INTACustomDockableForm>& AForm);
    void MakeWindow(TEntry& AEntry);
    void Save(const TEntry& AEntry, bool AIsOpen);

    TDockSite& FDocks;
    TCustomIniFile& FDesktop;
    std::list<TEntry> FEntries;
    THook FConcealing;
};

} // namespace Kelm::Workbench
