// Private to the JSON units.
#pragma once

#include "platform/runtime/Json.h"

#include <unordered_map>

namespace Kelm {

/// The items of an array or the members of an object.
struct TJson::TChildren
{
    /// Up to here a scan beats hashing.
    static constexpr size_t LargestUnindexed = 32;

    std::vector<TJson> Items;
    std::vector<TJsonMember> Members;
    /// Name hash to member position, for the first member of each name. Kept current by every change, never built
    /// by a look-up, so that readers need no lock.
    std::unique_ptr<std::unordered_multimap<size_t, size_t>> Index;

    const TJsonMember* Find(std::string_view AName) const;
    void Add(TJsonMember AMember);
    void Reindex();

private:
    void AddToIndex(size_t APosition);
};

} // namespace Kelm
