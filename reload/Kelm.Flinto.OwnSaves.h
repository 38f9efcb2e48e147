// Which changes of a watched file the IDE made itself by saving it: those are no change from outside. Main thread only.
#pragma once

#include "platform/ide/Module.h"
#include "platform/os/Files.h"

#include <map>
#include <optional>
#include <string>

namespace Kelm::Flinto {

class TOwnSaves
{
public:
    TOwnSaves() = default;
    ~TOwnSaves();
    TOwnSaves(const TOwnSaves&) = delete;
    TOwnSaves& operator=(const TOwnSaves&) = delete;

    /// Hears each save of the module that holds the file, once it is open; a key is followed once.
    void Follow(const std::string& AKey, const std::string& AFileName);
    void Forget(const std::string& AKey);
    /// The file is as the IDE last saved it: nobody else has written it since.
    bool IsAsSaved(const std::string& AKey, const std::string& AFileName) const;

private:
    struct TStamp
    {
        TFileIdentity Identity;
        std::uint64_t Size = 0;
        TFileTime Modified;

        bool operator==(const TStamp&) const = default;
    };
    struct TFollowed
    {
        TRef<IOTAModule> Module;
        TRef<IOTAModuleNotifier> Notifier;
        int Index = -1;
        std::optional<TStamp> Saved;
    };

    static std::optional<TStamp> StampOf(const std::string& AFileName);

    std::map<std::string, TFollowed> FFollowed;
};

} // namespace Kelm::Flinto
