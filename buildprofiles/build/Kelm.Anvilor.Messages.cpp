/*
 * Turns the text of the IDE's message view into counts of errors, warnings and hints. ReadCounts
 * collects the lines through tree methods looked up by name, then hands them to CountMessageLines,
 * which needs no IDE. A missing form or method, too many lines or a standard exception all end as
 * counts whose Known is false.
 */
#include "Kelm.Anvilor.Messages.h"

#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/core/ClassInfo.h"

#include <optional>

namespace Kelm::Anvilor {

namespace {

const TRegex& CompilerTag()
{
    // Group 1 holds the word that decides the kind: in "[dcc32 Fehler]" the \w* takes the "32" and
    // the group is "Fehler".
    static const TRegex tag(R"(\[dcc\w*\s+(Fataler Fehler|Fatal Error|Fehler|Error|Warnung|Warning|Hinweis|Hint)\])",
                            {.IgnoreCase = true});
    return tag;
}

TComponent* FindMessageTree()
{
    for (auto* form : Screen::Forms())
        if (form->ClassName() == "TMessageViewForm")
            return form->FindComponent("MessageTreeView0");
    return nullptr;
}

void* NodeOf(const TValue& AValue)
{
    // A value of another type gives null, which ends the walk like the last node does.
    const auto* node = std::get_if<void*>(&AValue);
    return node ? *node : nullptr;
}

/// Nothing when the view cannot be walked or holds too many lines.
std::optional<std::vector<std::string>> ReadLines()
{
    auto* tree = FindMessageTree();
    if (!tree)
        return std::nullopt;
    const auto& info = tree->ClassInfo();
    const auto* first = info.FindMethod("GetFirst");
    const auto* next = info.FindMethod("GetNext");
    const auto* text = info.FindMethod("ZombieGetText");
    if (!first || !next || !text)
        return std::nullopt;
    std::vector<std::string> lines;
    // A full view has tens of thousands of lines, so the arguments are made once and only their node changes.
    std::vector<TValue> ofNode(1), textOfNode{TValue(), std::int64_t{0}};
    for (void* node = NodeOf(first->Invoke(*tree, {})); node;) {
        if (std::ssize(lines) >= MaxMessageLines)
            return std::nullopt;
        textOfNode[0] = node;
        auto line = text->Invoke(*tree, textOfNode);
        auto* lineText = std::get_if<std::string>(&line);
        lines.push_back(lineText ? std::move(*lineText) : std::string());
        ofNode[0] = node;
        void* following = NodeOf(next->Invoke(*tree, ofNode));
        // A node that names itself as its successor ends the read here, instead of repeating its
        // line until the limit.
        if (following == node)
            return std::nullopt;
        node = following;
    }
    return lines;
}

} // namespace

TMessageCounts CountMessageLines(const std::vector<std::string>& ALines)
{
    // Known even for an empty list: zero messages is a result, unlike a view that could not be
    // read.
    TMessageCounts counts{.Known = true};
    for (const auto& line : ALines) {
        const auto match = CompilerTag().Match(line);
        if (!match)
            continue;
        const auto word = match->Groups.at(1);
        if (SameText(word, "Warnung") || SameText(word, "Warning"))
            ++counts.Warnings;
        else if (SameText(word, "Hinweis") || SameText(word, "Hint"))
            ++counts.Hints;
        else
            ++counts.Errors;
    }
    return counts;
}

TMessageCounts TBuildMessageReader::ReadCounts() const
{
    try {
        const auto lines = ReadLines();
        return lines ? CountMessageLines(*lines) : TMessageCounts();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace Kelm::Anvilor
