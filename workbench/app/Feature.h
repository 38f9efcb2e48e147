// One part of the workbench. Its constructor adds its services, commands and panes; `app/Features.cpp` lists them all.
// Features are destroyed in reverse order, after the add-ons have been unloaded. Main thread only.
#pragma once

namespace Kelm::Workbench {

class TWorkbench;

class TFeature
{
public:
    TFeature() = default;
    TFeature(const TFeature&) = delete;
    TFeature& operator=(const TFeature&) = delete;
    virtual ~TFeature() = default;

    /// The add-ons are loaded; the main window is about to be shown.
    virtual void Started() {}
    /// The workbench is going down. Modules are still open and add-ons still loaded.
    virtual void Stopping() {}
};

} // namespace Kelm::Workbench
