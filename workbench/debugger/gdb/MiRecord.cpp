/*
 * Turns a line of gdb's output into a kind, a class and a JSON tree by recursive descent. Members
 * reads name=value pairs, and Value chooses by the first character whether to go one level deeper
 * or to read a string. All of them cut from the front of one shared view, so the order of calls is
 * the order of the text. QuoteMi does the reverse for text that is sent.
 */
#include "workbench/debugger/gdb/MiRecord.h"

#include "platform/runtime/Text.h"

#include <fmt/format.h>

namespace Kelm::Debug {

namespace {

/// Takes text off the front. It reads what it can of a damaged record and always makes progress.
class TMiReader
{
public:
    explicit TMiReader(std::string_view AText) : FRest(AText) {}

    std::string Word()
    {
        const auto word = FRest.substr(0, FRest.find_first_of(",=\"{}[]"));
        FRest.remove_prefix(word.size());
        return std::string(word);
    }

    TJson Members(int ADepth = 0)
    {
        auto members = TJson::Object();
        // After the record's class comes a comma before the first pair; inside braces there is
        // none.
        Skip(',');
        do {
            if (auto name = Word(); Skip('='))
                members.Add(std::move(name), Value(ADepth));
        } while (Skip(','));
        Skip('}');
        return members;
    }

private:
    bool Skip(char AChar)
    {
        const bool found = FRest.starts_with(AChar);
        FRest.remove_prefix(found);
        return found;
    }

    char Take()
    {
        // The view must not be empty here; the callers test that first.
        const char first = FRest.front();
        FRest.remove_prefix(1);
        return first;
    }

    TJson Value(int ADepth)
    {
        // Limits the recursion. The text stays unread, but the loops above go on only after taking
        // a comma, so they still end.
        if (ADepth >= TJson::MaxDepth)
            return {};
        if (Skip('{'))
            return Members(ADepth + 1);
        if (Skip('['))
            return Items(ADepth + 1);
        return Skip('"') ? TJson(Text()) : TJson();
    }

    TJson Items(int ADepth)
    {
        auto items = TJson::Array();
        if (Skip(']'))
            return items;
        do {
            // Drops the item's name: [frame={...},frame={...}] becomes an array of two objects.
            // For an unnamed item Word is empty.
            Word();
            Skip('=');
            items.Append(Value(ADepth));
        } while (Skip(','));
        Skip(']');
        return items;
    }

    std::string Text()
    {
        std::string text;
        while (!FRest.empty() && !Skip('"')) {
            const char next = Take();
            text += next == '\\' && !FRest.empty() ? Escaped() : next;
        }
        return text;
    }

    char Escaped()
    {
        constexpr std::string_view Letters = "abefnrtv", Meanings = "\a\b\x1B\f\n\r\t\v";
        if (!IsAsciiDigit(FRest.front())) {
            const char letter = Take();
            const auto index = Letters.find(letter);
            return index == Letters.npos ? letter : Meanings[index];
        }
        int code = 0;
        // At most three octal digits make one byte: \303 is 3*64 + 0*8 + 3 = 195, which may be
        // part of a longer UTF-8 character.
        for (int digits = 0; digits < 3 && !FRest.empty() && IsAsciiDigit(FRest.front()); ++digits)
            code = code * 8 + (Take() - '0');
        return static_cast<char>(code);
    }

    std::string_view FRest;
};

} // namespace

std::optional<TMiRecord> ParseMiRecord(std::string_view ALine)
{
    if (!ALine.starts_with('^') && !ALine.starts_with('*') && !ALine.starts_with('='))
        return std::nullopt;
    TMiReader reader(ALine.substr(1));
    // Braces evaluate from left to right, so the class is taken off before the members.
    return TMiRecord{ALine.front(), reader.Word(), reader.Members()};
}

std::string QuoteMi(std::string_view AText)
{
    std::string quoted = "\"";
    for (const char next : AText) {
        if (next == '"' || next == '\\')
            quoted += {'\\', next};
        else if (IsBlank(next) && next != ' ')
            quoted += fmt::format("\\{:03o}", next);
        else
            quoted += next;
    }
    return quoted + '"';
}

uint64_t MiNumber(const TJson& AValue)
{
    const auto& text = AValue.AsString();
    return std::strtoull(text.c_str(), nullptr, text.starts_with("0x") ? 16 : 10);
}

} // namespace Kelm::Debug
