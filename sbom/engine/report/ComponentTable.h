// The report's table of components.
#pragma once

#include "platform/runtime/Json.h"
#include "sbom/engine/report/ReportLayout.h"

namespace Kelm::Sbom::Report {

/// One row for each object of the array, sorted by name, under column titles that repeat on every page.
void DrawComponentTable(TPages& APages, const TJson& AComponents);

/// Without user name and password: a report is made to be handed on.
std::string PrintableUrl(const TJson& AUrl);

} // namespace Kelm::Sbom::Report
