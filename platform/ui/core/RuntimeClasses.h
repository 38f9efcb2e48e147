// Classes that exist only in the user's source: a form class "TForm1 = class(TForm)", a frame, a form that inherits
// another form. A designer defines them while it reads a form, and makes their components from the nearest class
// that the layer knows. Main thread only.
#pragma once

#include "platform/ui/core/ClassInfo.h"

#include <memory>
#include <vector>

namespace Kelm {

class TRuntimeClasses
{
public:
    TRuntimeClasses() = default;
    TRuntimeClasses(const TRuntimeClasses&) = delete;
    TRuntimeClasses& operator=(const TRuntimeClasses&) = delete;

    /// A class of that name that derives from AParent, made from AParent's Create. Defining a name again with the same
    /// parent gives the same class; with another parent, a new one (the components made before keep the old one).
    /// The classes live as long as this object, which must outlive every component made from them.
    const TClassInfo& Define(const std::string& AName, const TClassInfo& AParent, const std::string& AUnitName = {});
    /// The latest definition of the name; null when there is none.
    const TClassInfo* Find(std::string_view AName) const;
    /// A defined class first, then the class registry.
    const TClassInfo* Resolve(std::string_view AName) const;
    /// A class defined here takes another name, as the class of a form does whose root is renamed; the components made
    /// from it keep it. False for a class defined elsewhere, which keeps its name.
    bool Rename(const TClassInfo& AClass, const std::string& ANewName);

private:
    std::vector<std::unique_ptr<TClassInfo>> FClasses;
};

/// The nearest ancestor of a class, the class itself included, that the layer's class registry knows.
const TClassInfo* RegisteredAncestor(const TClassInfo& AClass);

} // namespace Kelm
