// Units of a large generated project, named Unit00000, Unit00001, ... and kept in its folder "src".
#pragma once

#include <string>

namespace Kelm::Bench {

/// The entries of a program's uses clause after its first one, each on a line of its own, as the IDE writes them;
/// with ACommentEvery above zero, every so many entries, from the first, have the line "// a group" above them.
std::string UsesEntries(int ACount, int ACommentEvery = 0);

/// The project file's reference to each unit, one line each; with AOtherCaseEvery above zero, every so many
/// references, from the first, spell folder and name in other letter case, as a project made on Windows may.
std::string UnitReferences(int ACount, int AOtherCaseEvery = 0);

} // namespace Kelm::Bench
