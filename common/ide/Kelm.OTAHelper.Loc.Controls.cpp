/*
 * Finds the texts of a form's or frame's components through their published properties and
 * replaces those that have a translation. The public functions walk the named components that the
 * root owns and build a key for each; the helpers extend the key for each property, item or
 * column. Translation decides whether anything is written at all. The text present in the control
 * serves as the default, so a control without a translation keeps it.
 */
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Collection.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/Strings.h"

namespace Kelm {
namespace {

/// Nothing when the text stays as it is.
std::optional<std::string> Translation(const std::string& AKey, const std::string& AText)
{
    // Loc::Text takes an empty default as a request for the German text as it is, which would put
    // text into a control that is meant to be empty.
    auto translated = AText.empty() ? AText : Loc::Text(AKey, AText);
    return translated == AText ? std::nullopt : std::optional(std::move(translated));
}

void TranslateProperty(TPersistent& AObject, std::string_view AProperty, const std::string& AKey)
{
    // A component without this property reads as empty and is left alone, so the same calls suit
    // every class.
    if (const auto text = Translation(AKey, GetStrProp(AObject, AProperty).value_or("")))
        SetPropValue(AObject, AProperty, *text);
}

void TranslateItems(TComponent& AComponent, const std::string& AKey)
{
    auto* items = dynamic_cast<TStrings*>(GetObjectProp(AComponent, "Items"));
    if (!items)
        return;
    // Replacing an item's text can lose the selection in some lists, so it is noted first and put
    // back if it has changed.
    const auto* itemIndex = AComponent.ClassInfo().FindProperty("ItemIndex");
    const auto selection = itemIndex ? itemIndex->Get(AComponent) : TValue();
    for (int i = 0; i < items->Count(); ++i) {
        // Keys go by position: an item inserted at the front shifts the keys of all that follow.
        if (const auto text = Translation(AKey + ".Item" + std::to_string(i), items->Get(i)))
            items->Put(i, *text);
    }
    if (itemIndex && itemIndex->Get(AComponent) != selection)
        itemIndex->Set(AComponent, selection);
}

void TranslateColumns(TComponent& AComponent, const std::string& AKey)
{
    const auto* columns = dynamic_cast<TCollection*>(GetObjectProp(AComponent, "Columns"));
    for (int i = 0; columns && i < columns->Count(); ++i)
        TranslateProperty(columns->Item(i), "Caption", AKey + ".Column" + std::to_string(i));
}

void TranslateComponent(TComponent& AComponent, const std::string& AKey)
{
    TranslateProperty(AComponent, "Caption", AKey);
    TranslateProperty(AComponent, "TextHint", AKey + ".TextHint");
    TranslateProperty(AComponent, "Hint", AKey + ".Hint");
    TranslateItems(AComponent, AKey);
    TranslateColumns(AComponent, AKey);
}

void ForEachNamedComponent(TComponent& ARoot, void (*ATranslate)(TComponent&, const std::string& AKey))
{
    const auto prefix = ARoot.ClassName() + ".";
    // Walks a copy of the list, so that a setter which adds components does not disturb the loop.
    for (auto* component : std::vector(ARoot.Components())) {
        if (!component->Name().empty())
            ATranslate(*component, prefix + component->Name());
    }
}

} // namespace

void LocalizeComponents(TComponent& ARoot)
{
    if (!ARoot.Name().empty())
        TranslateProperty(ARoot, "Caption", ARoot.ClassName() + "." + ARoot.Name());
    ForEachNamedComponent(ARoot, TranslateComponent);
}

void LocalizeFrameItems(TComponent& AFrame)
{
    // Captions, hints and columns are left alone here.
    ForEachNamedComponent(AFrame, TranslateItems);
}

} // namespace Kelm
