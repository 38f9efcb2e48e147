// The plug-in's entries in the "Kelm" menu. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Kelm {
class TComponent;
}

namespace Kelm::Mcp {

class TMenuEntries
{
public:
    TMenuEntries();
    ~TMenuEntries();

private:
    void Add(const std::string& ACaption, std::function<void()> AOnClick);

    std::unique_ptr<TComponent> FOwner;
};

} // namespace Kelm::Mcp
