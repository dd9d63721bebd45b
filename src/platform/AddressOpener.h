#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Opens an address (a web page, a mailto: address) with the system's own program for it.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    /// False when the system could not open it (logged).
    virtual bool Open(const std::string& address) = 0;

    /// The opener the game talks to: the logging one unless another was installed. The program
    /// installs the system's opener when it runs in a window, so tests never start a browser.
    static AddressOpener& Current();
    /// Installs `opener` (not owned); nullptr goes back to the logging one.
    static void Use(AddressOpener* opener);
};

/// Writes "open address: " + the address to the log and keeps it, opening nothing.
class LoggedAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
    std::vector<std::string> opened;
};

/// The system's opener (SDL_OpenURL).
class SystemAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
};

/// The text escaped for a part of an address as form data is: letters, digits and "-_.~" stay,
/// a space becomes "+", every other byte "%XX" (upper-case hex).
std::string EscapeForAddress(std::string_view text);

} // namespace platform
