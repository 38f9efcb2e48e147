// A plug-in's main object and the module's two exports, `InitPlugin` and `Shutdown`. Main thread only.
//
//     class TMyPlugin : public TPluginBase { void Init() override; void Done() override; };
//     const TPluginRegistration<TMyPlugin> Registration;
//
// No exception leaves an export: the user sees it in a dialog, and the host carries on. A headless run, where nobody
// could answer a dialog, logs it and prints it to the standard error instead.
#pragma once

#include "common/plugin/Kelm.Plugin.Services.h"

#include <memory>

namespace Kelm {

class TPluginBase
{
public:
    virtual ~TPluginBase() = default;

    /// Registers the plug-in's menu items, notifiers, windows, option pages and services.
    virtual void Init() {}
    /// Removes them again. It also runs when `Init` has thrown, so it must tolerate a half-built object.
    virtual void Done() {}
};

using TPluginClass = std::unique_ptr<TPluginBase> (*)();

class TPluginRegistrationBase
{
protected:
    explicit TPluginRegistrationBase(TPluginClass APluginClass);
    /// Shuts down a plug-in whose module is unloaded without `Shutdown`.
    ~TPluginRegistrationBase();
};

/// One object of this type, at namespace scope in the module's main file, names the class that `InitPlugin` creates.
template <std::derived_from<TPluginBase> TPlugin>
class TPluginRegistration : TPluginRegistrationBase
{
public:
    TPluginRegistration()
        : TPluginRegistrationBase([]() -> std::unique_ptr<TPluginBase> { return std::make_unique<TPlugin>(); })
    {}
};

} // namespace Kelm
