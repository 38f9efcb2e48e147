// The designed form of a module: one of its file editors, found with `Supports<IOTAFormEditor>(editor)`.
#pragma once

#include "platform/ide/Editor.h"

namespace Kelm {

class TComponent;

struct IOTAComponent : virtual IInterface
{
    /// The name of the component's class.
    virtual std::string GetComponentType() const = 0;
    /// The live object, owned by the designer.
    virtual TComponent* GetComponentHandle() const = 0;
    virtual bool Select(bool AAddToSelection) = 0;
};

struct IOTAFormEditor : virtual IOTAEditor
{
    static constexpr TGuid Iid{"{F17A7BD2-E07D-11D1-AB0B-00C04FB16FB3}"};

    virtual TRef<IOTAComponent> GetRootComponent() const = 0;
    /// Searches the components that the root owns, not the root itself.
    virtual TRef<IOTAComponent> FindComponent(const std::string& AName) const = 0;
    virtual int GetSelCount() const = 0;
    virtual TRef<IOTAComponent> GetSelComponent(int AIndex) const = 0;
};

/// Offered by form editors.
struct INTAFormEditor : virtual IInterface
{
    /// The form as it would be saved: form text, or the binary form that begins with "TPF0".
    virtual std::string GetFormResource() const = 0;
};

} // namespace Kelm
