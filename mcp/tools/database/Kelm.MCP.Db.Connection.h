// A database connection as the user has defined it, and its form in the scope files. A value type.
#pragma once

#include "platform/runtime/Guid.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <map>

namespace Kelm::Mcp {

/// From the widest to the narrowest, which wins.
enum TDbScope { dsSystem, dsGroup, dsProject };
inline constexpr TDbScope AllDbScopes[] = {dsSystem, dsGroup, dsProject};

struct TDbExtraParam
{
    std::string Name;
    std::string Value;

    bool operator==(const TDbExtraParam&) const = default;
};

struct TDbConnection
{
    std::string Id = TGuid::New().ToString();
    std::string Name;
    bool Enabled = true;
    std::string DriverId = "MySQL";
    std::string Server;
    /// The driver's default unless above 0.
    int Port = 0;
    std::string UserName;
    std::string Password;
    std::string VendorLib;
    /// Of a repeated name the last counts.
    std::vector<TDbExtraParam> Params;
    /// The only databases that the tools may open.
    TStringArray Databases;

    // Neither of these is stored.
    TDbScope Scope = dsSystem;
    bool Shadowed = false;

    /// Secrets that another user or machine has protected, as a shared project file holds them, or that were
    /// protected for another server or connection. They read as empty, and are written back as they came for as long
    /// as they stay empty.
    std::string ForeignPassword;
    std::map<std::string, std::string, TTextLess> ForeignParams;

    void LoadFromJson(const TJson& AObject);
    /// Secrets are protected for the current user and bound to where they are sent; throws EOSError when that fails.
    TJson ToJson() const;

    /// The text without any secret of this connection.
    std::string WithoutSecrets(std::string_view AText) const;

    static std::string ScopeName(TDbScope AScope);
};

using TDbConnectionList = std::vector<TDbConnection>;

} // namespace Kelm::Mcp
