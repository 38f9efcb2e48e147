// The path, such as "$.components[3].hashes", of the value that a recursive walk is visiting.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Sbom {

// Extends a path for its own lifetime, so that a whole walk shares one text.
class TPathStep
{
public:
    TPathStep(std::string& APath, std::string_view AMember) : FPath(APath), FLength(APath.size())
    {
        APath.append(".").append(AMember);
    }
    TPathStep(std::string& APath, std::size_t AIndex) : FPath(APath), FLength(APath.size())
    {
        APath.append("[").append(std::to_string(AIndex)).append("]");
    }
    TPathStep(const TPathStep&) = delete;
    TPathStep& operator=(const TPathStep&) = delete;
    ~TPathStep() { FPath.resize(FLength); }

private:
    std::string& FPath;
    std::size_t FLength;
};

} // namespace Kelm::Sbom
