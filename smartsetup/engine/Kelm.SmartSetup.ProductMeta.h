// What a product's "tmsbuild.yaml" says about it, and whether its documentation address and help file may be opened:
// only http and https addresses, and only help files of a known type inside the product's own folder. Any thread.
#pragma once

#include "platform/os/OsError.h"
#include "platform/runtime/Interface.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::SmartSetup {

struct EFileNotFoundException : EOSError
{
    explicit EFileNotFoundException(const std::string& AMessage, std::string AGermanMessage = {})
        : EOSError(AMessage, ErrorFileNotFound, std::move(AGermanMessage))
    {}
};

enum class TMetaTargetRefusal { trNone, trScheme, trOutsideProduct, trExtension, trInvalidPath };

struct TProductDependency
{
    std::string Id;
    std::string Name;
};

struct TProductFramework
{
    std::string Name;
    std::string IdeSince;
    std::string IdeUntil;
    std::vector<std::string> Platforms;
};

struct IProductMeta : virtual IInterface
{
    static constexpr TGuid Iid{"{3C2B1E4A-9D57-4F2E-9C13-6A0F5B7E8D21}"};

    virtual std::string Id() const = 0;
    virtual std::string Name() const = 0;
    /// Empty when refused.
    virtual std::string DocsUrl() const = 0;
    virtual std::string RawDocsUrl() const = 0;
    virtual TMetaTargetRefusal DocsRefusal() const = 0;
    virtual std::string HelpFile() const = 0;
    /// The accepted help file's full path while it exists, else empty.
    virtual std::string HelpFilePath() const = 0;
    virtual TMetaTargetRefusal HelpFileRefusal() const = 0;
    virtual std::string VersionFile() const = 0;
    virtual std::vector<TProductDependency> Dependencies() const = 0;
    virtual std::vector<TProductFramework> Frameworks() const = 0;
    virtual std::vector<std::string> PackageNames() const = 0;
    virtual bool EncodingFlawed() const = 0;
    /// Nothing but the version file is known.
    virtual bool IsEmpty() const = 0;
};

/// The product's folder below the TMS SmartSetup folder; empty for an id that may not become a path segment.
std::string ProductFolder(std::string_view ATmsFolder, std::string_view AProductId);

/// False with an empty error when the folder has no "tmsbuild.yaml"; other failures as "ClassName: Message".
bool TryOpenProductMeta(std::string_view AProductDir, TRef<IProductMeta>& AMeta, std::string& AError);
bool TryOpenProductMeta(std::string_view AProductDir, TRef<IProductMeta>& AMeta);
/// Raises EFileNotFoundException when the file is missing, and reading and parsing errors.
TRef<IProductMeta> OpenProductMeta(std::string_view AProductDir);

} // namespace Kelm::SmartSetup
