#pragma once
// What the game may know about the machine it runs on.
#include <string>

namespace engine {

struct DeviceInfo {
    std::string systemLanguage;          // English name of the locale's language ("Korean", "English")
    std::string deviceModel;             // vendor and product of the machine
    std::string operatingSystem;         // kernel and distribution
    std::string deviceUniqueIdentifier;  // generated once, kept in the user data folder
    std::string appVersion;
    std::string platform;                // "Linux"
};

}  // namespace engine
