// Components of classes that are not installed here, which a stored form holds all the same: they stand in the
// form as placeholders that carry their class's name and what their text says, so that they are listed, shown and
// written back where they were. Main thread only.
//
// The class library refuses to load such a form; a designer keeps it as it is written instead.
#pragma once

#include "platform/ui/core/Component.h"
#include "platform/ui/core/FormDocument.h"

#include <unordered_map>

namespace Kelm {

/// What a placeholder knows of the component it stands for.
class TUnknownClassPart
{
public:
    virtual ~TUnknownClassPart() = default;

    /// The properties of the component's text, in their order and as it wrote them: what tools show of it. A
    /// placeholder publishes only the place and size of a control.
    const std::vector<TFormProperty>& StoredText() const { return FStoredText; }
    /// Takes a text's properties in, the later text's value where both name one (an inherited form's over its
    /// ancestor's).
    void AddStoredText(const std::vector<TFormProperty>& AProperties);
    /// A component that is deleted is no longer named here (see DropReferencesTo).
    void ForgetReferencesTo(std::string_view AName) { DropReferencesTo(FStoredText, AName); }

    /// For a placeholder nested under a component that does not know it (an action of a class not installed in an
    /// action list): the siblings that the text put before it, the nearest first. It is written behind the first of
    /// them still there, so that a sibling deleted or added elsewhere does not move it.
    std::vector<TComponentRef<TComponent>> Before;

private:
    std::vector<TFormProperty> FStoredText;
};

/// A placeholder for a component that shows nothing. Nested in the text under another component, it keeps that one
/// as its parent, whatever class it is.
class TUnknownComponent : public TComponent, public TUnknownClassPart
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;

    bool HasParent() const override { return FHasParent; }
    TComponent* GetParentComponent() const override { return FParent.Get(); }
    void SetParentComponent(TComponent* AParent) override;

private:
    TComponentRef<TComponent> FParent;
    bool FHasParent = false;
};

/// The placeholder of a component, or null for a component of a class that is installed.
const TUnknownClassPart* AsUnknown(const TComponent& AComponent);
TUnknownClassPart* AsUnknown(TComponent& AComponent);

/// The class whose objects stand for controls of classes not installed, one for each class library; the controls'
/// library sets them, since this layer knows no controls. Without one such controls are placeholders that show
/// nothing.
void SetUnknownControlClass(TClassGroup AGroup, const TClassInfo* AClass);
/// That of the active class group.
const TClassInfo* UnknownControlClass();

/// The components that a stored form nests under a component, in their stored order: what its GetChildren gives,
/// and the placeholders that the text put among them. Made once for a form's root, for one save or one delete.
class TStoredChildren
{
public:
    explicit TStoredChildren(const TComponent& ARoot);

    std::vector<TComponent*> Of(const TComponent& AParent, const TComponent& ARoot) const;

private:
    void Add(const TComponent& AOwner);

    /// The placeholders that a component does not know of, by their parent, in their owner's order.
    std::unordered_map<const TComponent*, std::vector<TComponent*>> FUnknown;
};

} // namespace Kelm
