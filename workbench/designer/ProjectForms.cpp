/*
 * Answers two questions about a class by its name: which ancestor the project's source gives it,
 * and which stored form belongs to it. Both lead to one search through the units in their order,
 * which reads a unit's text when it first needs it and remembers both text and answer. The two
 * returned functions share that memory, which lives as long as either of them does.
 */
#include "workbench/designer/ProjectForms.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Text.h"
#include "workbench/projects/FormFile.h"

#include <map>
#include <memory>

namespace Kelm::Workbench {
namespace {

struct TDeclaration
{
    std::string Unit;
    std::string Ancestor;
};

class TProjectClasses
{
public:
    TProjectClasses(std::vector<std::string> AUnits, TUnitReader AReadUnit)
        : FUnits(std::move(AUnits)), FReadUnit(std::move(AReadUnit))
    {}

    /// A form asks for the class of each of its components: each class is looked up once.
    std::optional<TDeclaration> Find(std::string_view AClassName)
    {
        if (const auto known = FFound.find(AClassName); known != FFound.end())
            return known->second;
        // A class that no unit declares is remembered too, as an empty answer, so asking for it
        // again starts no second search.
        return FFound.emplace(std::string(AClassName), Search(AClassName)).first->second;
    }

    std::optional<TFormDocument> FormOf(std::string_view AClassName)
    {
        const auto declaration = Find(AClassName);
        const auto form = declaration ? FormFileOf(declaration->Unit).value_or("") : std::string();
        if (form.empty())
            return std::nullopt;
        auto document = ReadForm(ReadFileBytes(form));
        // A unit can declare several classes while its form belongs to one: if the form's root is
        // a TMainForm, asking for a THelper from the same unit gives nothing.
        return SameText(document.Root.ClassName, AClassName) ? std::optional(std::move(document)) : std::nullopt;
    }

private:
    std::optional<TDeclaration> Search(std::string_view AClassName)
    {
        for (std::size_t i = 0; i < FUnits.size(); ++i) {
            const auto& source = Source(i);
            if (!source)
                continue;
            if (const auto declared = Pascal::TUnitScanner(*source).FindClass(AClassName))
                return TDeclaration{FUnits[i], declared->Ancestor};
        }
        return std::nullopt;
    }

    // Reads no further than the search gets: with the class in the second of three units, the
    // third stays unread until another class needs it.
    const std::optional<std::string>& Source(std::size_t AIndex)
    {
        if (FSources.size() < FUnits.size())
            FSources.resize(FUnits.size());
        // A unit that cannot be read is kept as empty text, so that the reader is not called for
        // it again.
        if (!FSources[AIndex])
            FSources[AIndex] = FReadUnit(FUnits[AIndex]).value_or(std::string());
        return FSources[AIndex];
    }

    std::vector<std::string> FUnits;
    TUnitReader FReadUnit;
    /// Each unit is read once for a load or a save.
    std::vector<std::optional<std::string>> FSources;
    std::map<std::string, std::optional<TDeclaration>, TTextLess> FFound;
};

} // namespace

TFormSources ProjectFormSources(std::vector<std::string> AUnits, TUnitReader AReadUnit)
{
    // One scan serves a whole load or save, which ask for several classes; the next load scans again.
    auto classes = std::make_shared<TProjectClasses>(std::move(AUnits), std::move(AReadUnit));
    return {[classes](std::string_view AClassName) {
                const auto declaration = classes->Find(AClassName);
                return declaration ? declaration->Ancestor : std::string();
            },
            [classes](std::string_view AClassName) { return classes->FormOf(AClassName); }};
}

bool IsFmxFormFile(std::string_view APath)
{
    return HasExtension(APath, ".fmx");
}

} // namespace Kelm::Workbench
