#include "workbench/testing/Example.h"

#include "platform/os/FileWrite.h"

namespace Kelm::Testing {

TExample::TExample()
{
    CopyTree(SourcePath("examples"), Path());
}

} // namespace Kelm::Testing
