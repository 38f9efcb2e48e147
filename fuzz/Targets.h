// The fuzz targets: each hands arbitrary bytes to one reader of outside input. One thread only.
//
// A reader may refuse its input with a Kelm exception. Anything else that leaves a target is a finding: an exception
// of the standard library, a failed `Require`, or a sanitizer's report.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm::Fuzz {

using TTarget = void (*)(std::string_view AInput);
using TTargets = std::map<std::string, TTarget>;

TTargets ProtocolTargets();
TTargets TextTargets();
TTargets FileTargets();
TTargets BuildProfileTargets();
// The workbench's own readers have their targets beside them, in workbench/fuzz.
TTargets WorkbenchTargets();
TTargets DebuggerTargets();
/// Parts of the "pascal" and "condition" targets.
void ReadPascalAsTheWorkbench(std::string_view AInput);
void EvaluateConditionAsTheWorkbench(std::string_view AInput);

/// All of them, each under the name of its folder in fuzz/corpus.
TTargets AllTargets();

/// False when the reader refused the input.
bool Run(TTarget ATarget, std::string_view AInput);

/// For what must hold of every input.
void Require(bool ACondition, const char* AWhat);

/// The files of an input that holds several, each after a line "=== <path>". A path that could leave the folder it is
/// written to is dropped with its file, and so is anything before the first such line.
std::vector<std::pair<std::string, std::string>> SplitFiles(std::string_view AInput);

} // namespace Kelm::Fuzz
