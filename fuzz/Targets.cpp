/*
 * Gathers the fuzz targets into one map, runs a target on an input and splits an input into files.
 * Run separates a refusal, which is a Kelm exception, from a finding, which it lets through to the
 * caller. Require raises a standard exception for that reason.
 */
#include "fuzz/Targets.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <cctype>

namespace Kelm::Fuzz {

TTargets AllTargets()
{
    // merge keeps the entry already present, so a name used twice would silently lose the later
    // target.
    auto targets = ProtocolTargets();
    targets.merge(TextTargets());
    targets.merge(FileTargets());
    targets.merge(BuildProfileTargets());
    targets.merge(WorkbenchTargets());
    targets.merge(DebuggerTargets());
    return targets;
}

bool Run(TTarget ATarget, std::string_view AInput)
{
    try {
        ATarget(AInput);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void Require(bool ACondition, const char* AWhat)
{
    if (!ACondition)
        throw std::logic_error(AWhat);
}

namespace {

bool StaysInside(std::string_view APath)
{
    // Letters beyond ASCII are welcome; a backslash is not, since paths from outside may use it as a separator.
    const auto allowed = [](unsigned char AChar) {
        // The parameter is unsigned because isalnum is undefined for negative values.
        return AChar >= 0x80 || std::isalnum(AChar) ||
               std::string_view("._~- /").find(static_cast<char>(AChar)) != std::string_view::npos;
    };
    const auto parts = Split(APath, '/');
    // An empty part stands for a leading, trailing or doubled slash.
    return !APath.empty() && std::ranges::all_of(APath, allowed) && std::ranges::none_of(parts, [](const auto& APart) {
        return APart.empty() || APart == "." || APart == "..";
    });
}

} // namespace

// "=== a.txt", a line break and "hi" give the pair "a.txt" and "hi". Repeated paths stay separate
// entries in input order.
std::vector<std::pair<std::string, std::string>> SplitFiles(std::string_view AInput)
{
    constexpr std::string_view Marker = "=== ";
    std::vector<std::pair<std::string, std::string>> files;
    bool keep = false;
    for (std::size_t start = 0; start < AInput.size();) {
        auto end = AInput.find('\n', start);
        // The line keeps its break; a last line without one ends with the input.
        end = end == AInput.npos ? AInput.size() : end + 1;
        const auto line = AInput.substr(start, end - start);
        if (line.starts_with(Marker)) {
            const auto path = TrimView(line.substr(Marker.size()));
            keep = StaysInside(path);
            if (keep)
                files.emplace_back(std::string(path), std::string());
        } else if (keep) {
            files.back().second += line;
        }
        start = end;
    }
    return files;
}

} // namespace Kelm::Fuzz
