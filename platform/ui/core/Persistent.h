// The root of the component model: an object that knows its class and its published members. Main thread only.
// To read or write those members by name include ClassInfo.h; to declare them, ClassBuilder.h.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

struct TClassInfo;
struct TTypeInfo;

/// Goes into the public part of a class that publishes members of its own. StaticClass() holds its table.
#define KELM_PUBLISHED                                                                                                 \
    static const ::Kelm::TClassInfo& StaticClass();                                                                    \
    const ::Kelm::TClassInfo& ClassInfo() const override                                                               \
    {                                                                                                                  \
        return RuntimeClass() ? *RuntimeClass() : StaticClass();                                                       \
    }

class TPersistent
{
public:
    virtual ~TPersistent();

    static const TClassInfo& StaticClass();
    /// The table of the nearest class that has one.
    virtual const TClassInfo& ClassInfo() const;
    /// The C++ class name without namespaces, so a form needs no declaration to be called "TfrmAbout".
    virtual std::string ClassName() const;
    /// True for the object's own class and for every ancestor that has a table. Ignores case.
    bool InheritsFrom(std::string_view AClassName) const;
    /// Called after a published property was written through its table.
    virtual void PropertyWritten() {}

    /// A class that only the user's source declares ("TForm1"), which this object stands for; see RuntimeClasses.h.
    /// It replaces ClassInfo and ClassName.
    const TClassInfo* RuntimeClass() const { return FRuntimeClass; }
    void SetRuntimeClass(const TClassInfo* AClass) { FRuntimeClass = AClass; }

    bool operator==(const TPersistent&) const { return true; }

protected:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;

private:
    const TClassInfo* FRuntimeClass = nullptr;
};

} // namespace Kelm
