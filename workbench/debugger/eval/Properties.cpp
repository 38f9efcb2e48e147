/*
 * Finds out what a property reads by scanning the Pascal source of its class and then of the
 * ancestors. The result may name a field as well as a method.
 */
#include "workbench/debugger/eval/Properties.h"

#include "platform/os/Files.h"
#include "platform/pascal/Lexer.h"

namespace Kelm::Debug {

namespace {

std::optional<std::string> FindGetter(std::string_view ASource, const std::string& AType, const std::string& AProperty)
{
    auto state = Pascal::TLexState::lsCode;
    const auto tokens = ScanPascal(ASource, state);
    const auto is = [&](size_t AIndex, std::string_view AText) {
        return AIndex < tokens.size() && SameText(tokens[AIndex].Text, AText);
    };

    bool inType = false;
    bool inProperty = false;
    // The flags follow the declarations: from "property Count: Integer read GetCount" inside the
    // right type comes GetCount. Another property or an "end" clears inProperty. The loop stops
    // one token early, so a token after "read" exists.
    for (size_t index = 0; index + 1 < tokens.size(); ++index) {
        if (is(index + 1, "=") && (is(index + 2, "class") || is(index + 2, "record")))
            inType = is(index, AType);
        else if (is(index, "property") || is(index, "end"))
            inProperty = inType && is(index + 1, AProperty);
        else if (inProperty && is(index, "read"))
            return std::string(tokens[index + 1].Text);
    }
    return std::nullopt;
}

} // namespace

std::string PropertyGetterName(const TType& ARecord, const std::string& AProperty)
{
    for (const TType* type = &ARecord; type; type = type->Parent) {
        // A file that cannot be read passes the search on to the parent.
        const auto source = TryReadFileBytes(type->SourceFile).value_or("");
        if (auto getter = ContainsText(source, AProperty) ? FindGetter(source, type->Name, AProperty) : std::nullopt)
            return *getter;
    }
    return "Get" + AProperty;
}

} // namespace Kelm::Debug
