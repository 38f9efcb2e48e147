// The three ways of learning which libraries a binary loads. None runs or loads the binary, and none raises: a
// damaged file yields the names that can be read. Each logs every problem it meets and returns the first, or the empty
// text when the list is complete.
#pragma once

#include <string>

namespace Kelm::Sbom {

class TDLLList;

/// Walks the import and delay-import tables of a PE32 or PE32+ file.
std::string ReadPEImportsMemMap(const std::string& AFile, TDLLList& AList);
/// Asks the dump tool of the IDE instead.
std::string ReadPEImportsTdump(const std::string& AFile, TDLLList& AList);
/// Reads the dynamic segment of a little-endian ELF64 file.
std::string ReadElfImports(const std::string& AFile, TDLLList& AList);

bool IsElfFile(const std::string& AFile);

} // namespace Kelm::Sbom
