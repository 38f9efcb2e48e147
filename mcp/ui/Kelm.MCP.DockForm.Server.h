// The dockable window that shows the server's state, tools, sessions, database connections and skills. Main thread
// only.
#pragma once

namespace Kelm::Mcp {

/// While it exists, the IDE knows the window and can restore it with the desktop.
class TServerWindowRegistration
{
public:
    TServerWindowRegistration();
    ~TServerWindowRegistration();
    TServerWindowRegistration(const TServerWindowRegistration&) = delete;
    TServerWindowRegistration& operator=(const TServerWindowRegistration&) = delete;
};

void ShowServerWindow();
/// For those who start or stop the server elsewhere.
void UpdateServerWindow();

} // namespace Kelm::Mcp
