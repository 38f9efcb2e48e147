// Live components from a stored form, and a stored form from live components. Main thread only.
//
// Reading makes the root from its class and every object below it, owned by the root (by an embedded frame for what
// the frame declares), nested by SetParentComponent. An object of a class that is not installed becomes a placeholder
// (UnknownClasses.h); a property that nothing here knows is kept aside with the component it belongs to, and a save
// writes it again where it was. Writing leaves out what equals the default, and below an inherited form or an
// embedded frame what equals the ancestor's stored form.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/ui/core/Events.h"
#include "platform/ui/core/FormDocument.h"
#include "platform/ui/core/RuntimeClasses.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace Kelm {

class TCollection;
class TCollectionItem;
class TComponent;

/// What the user's project knows about classes that only its source declares.
struct TFormSources
{
    /// The parent class of such a class: "TForm" for "TForm1", "TBaseDialog" for a form that inherits it; empty
    /// when the project declares no class of that name.
    std::function<std::string(std::string_view AClassName)> ParentClassOf;
    /// The stored form of such a class (a frame, the ancestor of an inherited form); nothing when it has none.
    std::function<std::optional<TFormDocument>(std::string_view AClassName)> FormOf;
};

/// What a load kept that no class here knows, per component. It watches the collections whose items it keeps
/// properties of, so it stays where it was made.
class TFormResidue
{
public:
    struct TKept
    {
        std::vector<TFormProperty> Properties;
        /// The properties that the component's own text holds, in their order: what it held stays while nobody
        /// changes it, default or not, and what nothing here knows goes back to its place among them.
        std::vector<TFormProperty> Stored;
        /// Where the text moved the component among its siblings ("[1]").
        std::optional<TFormValue> ChildPosition;
        /// The blanks after its header line and after its "end" in the text, and those keywords as it typed them.
        std::string HeaderTrailing;
        std::string Trailing;
        std::string Keyword;
        std::string EndKeyword;
        /// Whether the text wrote it as an object, an inherited one or an embedded frame: it is written so again,
        /// also where the stored forms that it builds on are not at hand.
        std::optional<TFormObjectKind> Kind;
        /// What a save would write that the text left out, as reading gave it (a class's size, an alignment's, a
        /// tab order): a save leaves it out while it stays so.
        std::vector<TFormProperty> Laid;
        /// What a save right after reading would have written of the component's properties: one that the text
        /// held is written as it held it while what a save writes of it stays so.
        std::vector<TFormProperty> AsLoaded;
        /// The component was read from the form: its places and sizes are written as its text holds them, unless
        /// a change of a person or a tool moved them (Moved, by property name).
        bool Read = false;
        std::set<std::string, TTextLess> Moved;
    };

    TFormResidue() = default;
    TFormResidue(const TFormResidue&) = delete;
    TFormResidue& operator=(const TFormResidue&) = delete;

    TKept& Of(const TComponent& AComponent) { return FKept[&AComponent]; }
    const TKept* Find(const TComponent& AComponent) const;
    /// A component that is deleted takes what was kept for it along, also for the items of its collections.
    void Forget(const TComponent& AComponent);
    /// What was kept of the others no longer names a component that is deleted (see DropReferencesTo).
    void ForgetReferencesTo(std::string_view AName);
    /// The properties of an item of a collection of AHolder's, which are stored inside the item; they go with the
    /// item when it leaves its collection.
    std::vector<TFormProperty>& Of(const TCollectionItem& AItem, const TComponent& AHolder);
    const std::vector<TFormProperty>* Find(const TCollectionItem& AItem) const;
    /// The item as its own text holds it: its order value, and its properties in their order, as `TKept::Stored`
    /// for a component.
    TFormItem& StoredOf(const TCollectionItem& AItem, const TComponent& AHolder);
    const TFormItem* FindStored(const TCollectionItem& AItem) const;
    /// Nothing kept that no class here knows.
    bool IsEmpty() const;
    /// The identifiers that what was kept gives as values, of components and of items: an event among them, such as a
    /// placeholder's `OnChange = memSqlChange`, binds a method of the form's class that no live component shows.
    std::vector<std::string> KeptIdentifiers() const;

private:
    struct TKeptOfItem
    {
        /// Only compared, never followed: either may be gone before the entry.
        const TCollection* Collection;
        const TComponent* Holder;
        std::vector<TFormProperty> Properties;
        TFormItem Stored;
    };

    TKeptOfItem& EntryOf(const TCollectionItem& AItem, const TComponent& AHolder);
    const TKeptOfItem* FindEntry(const TCollectionItem& AItem) const;

    void Watch(TCollection& ACollection);
    void ForgetItemsGoneFrom(const TCollection& ACollection);

    std::map<const TComponent*, TKept> FKept;
    /// By the item's serial number, since a deleted item's address may come back for another.
    std::map<std::uint64_t, TKeptOfItem> FKeptOfItems;
    std::map<const TCollection*, THook> FWatched;
};

/// A form read into live components. The classes are declared first, so that they outlive the components.
class TLoadedForm
{
public:
    TRuntimeClasses Classes;
    /// The placeholders' classes, one for each class that is not installed, under its name.
    TRuntimeClasses Placeholders;
    /// The classes of the form's own text that are not installed, in the order they come.
    std::vector<std::string> UnknownClasses;
    TFormSources Sources;
    TFormFormat Format = ffText;
    TFormTextLayout Layout;
    /// The stored form of the root's ancestor, for an inherited form.
    std::optional<TFormDocument> Ancestor;
    TFormResidue Residue;
    /// A value of a known property that names what its type does not have, which the form keeps as written.
    struct TUnknownValue
    {
        std::string Component;
        std::string Property;
        std::string Value;
    };
    std::vector<TUnknownValue> UnknownValues;
    /// The inherited objects of the form's own text that no stored form at hand declares, the root where its
    /// ancestor's form file is not there: each is read from what its text holds, which a save keeps as it is.
    std::vector<std::string> MissingFromAncestors;
    /// The components of an ancestor or an embedded frame that the form's text declares again as objects of its own,
    /// as older versions of the IDE wrote a frame's: read over those of the stored form and written as the text has
    /// them.
    std::vector<std::string> DeclaredAgain;
    std::unique_ptr<TComponent> Root;
    /// The root's place on the screen as stored, which a designed form does not take.
    std::vector<TFormProperty> HeldBack;
    /// What the stored forms of an inherited form's ancestors say of it, which holds where its own says nothing.
    std::vector<TFormProperty> InheritedHeldBack;
    bool Designing = false;

    /// What HeldBack says of a property of a designed root, else the ancestors, else its default; nothing for
    /// another property or a form that is not designed.
    std::optional<TValue> HeldValue(const TPropertyInfo& AProperty) const;
    /// Keeps the value to be stored for such a property, leaving out one that the ancestors or the default give
    /// already; false for another property.
    bool Hold(const TPropertyInfo& AProperty, const TValue& AValue);

    /// Around a change that a person or a tool makes (TDesignChange): the places and sizes of the components read
    /// from the form that differ at its end from its start are those that a save writes anew. What a layout alone
    /// gives them (the designer's client area, an alignment, a tool bar's wrapping, a label's measured text) never
    /// reaches the file, also once a later change has taken them back to where the first change found them.
    void ChangeBegins();
    void ChangeEnds();

private:
    std::optional<TValue> InheritedHeldValue(const TPropertyInfo& AProperty) const;

    int FChanges = 0;
    using TPlaces = std::vector<std::optional<TValue>>;
    TPlaces PlacesOf(TComponent& AComponent) const;

    /// The places and sizes at the start of the outermost change.
    std::map<const TComponent*, TPlaces> FPlacesBefore;
    /// Those at the start of the first change: what the layout gave the stored ones.
    std::map<const TComponent*, TPlaces> FPlacesLaidOut;
};

/// Raises EConvertError for a root class that neither the project nor the layer knows and for a value of the wrong
/// kind. An inherited object that no stored form at hand declares is read from its text. The class group of the
/// form's library must be active.
std::unique_ptr<TLoadedForm> LoadForm(const TFormDocument& ADocument, TFormSources ASources, bool ADesigning);
TFormDocument SaveForm(const TLoadedForm& AForm);
/// One object of what SaveForm writes, without the objects inside it, at a cost that follows the component, not the
/// form: the root's or that of a component that the root owns, an embedded frame's among them.
TFormObject SaveObject(const TLoadedForm& AForm, const TComponent& AComponent);

/// A component made for a form, read from a stored one or new in the designer, starts from the defaults of its
/// class's table (which a stored form leaves out), also where the class starts otherwise for forms built in code (a
/// form's Position, a tool bar's Align), and from the size of its class.
void StartFromDefaults(TComponent& AComponent);

/// The stored text of one component's properties, defaults left out; for tools that show them.
std::vector<TFormProperty> StoredProperties(const TComponent& AComponent, const TComponent& ARoot);

/// The name that a reference stored in ARoot's form gives the component: its own, "Frame1.Edit1" for a component
/// of an embedded frame, "Outer1.Inner1.Edit1" for one of a frame embedded in that.
std::string ReferenceName(const TComponent& ATarget, const TComponent& ARoot);
/// The component that such a name stands for, the root also by its own name; null when there is none.
TComponent* FindReference(TComponent& ARoot, std::string_view AName);

/// The class of a stored object: a class of the user's source, defined on the way from its nearest known ancestor,
/// or one of the registry. Null when neither knows it.
const TClassInfo* ResolveFormClass(TLoadedForm& AForm, std::string_view AClassName);

} // namespace Kelm
