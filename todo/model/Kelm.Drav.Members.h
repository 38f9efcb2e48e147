// Reading and writing members of a to-do's JSON object. People edit these files, so reading takes what it finds.
// Any thread.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/JsonMembers.h"
#include "platform/runtime/Text.h"
#include "todo/contract/Kelm.Drav.Types.h"

namespace Kelm::Drav {

/// A number, or a text that holds one; 0 otherwise.
int ReadInteger(const TJson& AValue);

using Kelm::AddUnlessEmpty;
void AddUnlessEmpty(TJson& AObject, std::string AName, const TStringArray& ATexts);

const std::string& SortKeyOf(const TJson& ATodo);

/// The order of the list: by sort key, then by id. Negative, zero or positive.
int CompareOrderKeys(std::string_view ALeftKey, std::string_view ALeftId, std::string_view ARightKey,
                     std::string_view ARightId);

/// The name of the member that holds the relation.
std::string_view RelationKey(TDravRelationKind AKind);
TStringArray ReadRelation(const TJson& ATodo, TDravRelationKind AKind);
/// A to-do duplicates one other at most: further ids are dropped.
void WriteRelation(TJson& ATodo, TDravRelationKind AKind, const TStringArray& AIds);

} // namespace Kelm::Drav
