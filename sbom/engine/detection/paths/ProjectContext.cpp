/*
 * Holds a project's parsed file, or the exception from parsing it, behind a shared pointer, so
 * that contexts derived through For or by copying parse it once between them.
 */
#include "sbom/engine/detection/paths/ProjectContext.h"

#include "sbom/engine/detection/paths/ProjectDocument.h"

namespace Kelm::Sbom {

// Defined here because destroying the unique_ptr needs the complete TProjectDocument, which the
// header only declares.
TProjectContext::TReading::~TReading() = default;

TProjectContext::TProjectContext(std::string AFile) : TProjectContext(std::move(AFile), {}, {}) {}

TProjectContext::TProjectContext(std::string AFile, std::string APlatform, std::string AConfig)
    : FFile(std::move(AFile)), FPlatform(std::move(APlatform)), FConfig(std::move(AConfig)),
      FReading(std::make_shared<TReading>())
{}

TProjectContext TProjectContext::For(std::string APlatform, std::string AConfig) const
{
    // The copy takes over the pointer to the reading, even if nothing has been read yet.
    auto other = *this;
    other.FPlatform = std::move(APlatform);
    other.FConfig = std::move(AConfig);
    return other;
}

const TProjectDocument& TProjectContext::Document() const
{
    auto& reading = *FReading;
    if (!reading.Document && !reading.Failure) {
        try {
            reading.Document = std::make_unique<TProjectDocument>(FFile);
        } catch (...) {
            reading.Failure = std::current_exception();
        }
    }
    if (reading.Failure)
        std::rethrow_exception(reading.Failure);
    return *reading.Document;
}

} // namespace Kelm::Sbom
