// One project as a generation run asks about it: its file, read at the first question and then kept, and the platform
// and configuration of the build. The path questions take it, so that a run parses its project once. Copies share the
// one reading. One thread at a time, as everywhere in the path resolver.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace Kelm::Sbom {

class TProjectDocument;

class TProjectContext
{
public:
    /// For questions that need neither platform nor configuration.
    explicit TProjectContext(std::string AFile);
    TProjectContext(std::string AFile, std::string APlatform, std::string AConfig);

    const std::string& File() const { return FFile; }
    const std::string& Platform() const { return FPlatform; }
    const std::string& Config() const { return FConfig; }

    /// The same project, and its reading, for another build.
    TProjectContext For(std::string APlatform, std::string AConfig) const;

    /// Throws, each time it is asked, what the first reading threw. Callers look for the file first, and say in
    /// their own words when it is missing or unreadable.
    const TProjectDocument& Document() const;

private:
    struct TReading
    {
        std::unique_ptr<TProjectDocument> Document;
        std::exception_ptr Failure;
        ~TReading();
    };

    std::string FFile;
    std::string FPlatform;
    std::string FConfig;
    std::shared_ptr<TReading> FReading;
};

} // namespace Kelm::Sbom
