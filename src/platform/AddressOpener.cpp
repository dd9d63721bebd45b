/*
 * Chooses which opener receives the game's addresses, and escapes text that is to become part of
 * one. With nothing installed an address is only logged and kept in a list; the SDL opener hands
 * it to the system. Neither opener escapes what it is given, so variable text has to go through
 * EscapeForAddress before it is joined to an address.
 */
#include "platform/AddressOpener.h"

#include "engine/DebugLog.h"

#include <SDL.h>

namespace platform {

namespace {

AddressOpener* sInstalled = nullptr;

LoggedAddressOpener& Logged() {
    static LoggedAddressOpener opener;
    return opener;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

} // namespace

AddressOpener& AddressOpener::Current() {
    return sInstalled ? *sInstalled : Logged();
}

void AddressOpener::Use(AddressOpener* opener) {
    sInstalled = opener;
}

bool LoggedAddressOpener::Open(const std::string& address) {
    engine::DebugLog::Log("open address: " + address);
    opened.push_back(address);
    return true;
}

bool SystemAddressOpener::Open(const std::string& address) {
    engine::DebugLog::Log("open address: " + address);
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::DebugLog::LogWarning("could not open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string EscapeForAddress(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a byte above 0x7F would be negative and the shift below would
        // index before the start of HEX.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            escaped += ch;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            // The high half of the byte comes first: "&" is 0x26 and gives "%26". A literal "+"
            // gives "%2B", which keeps it apart from an escaped space.
            escaped += '%';
            escaped += HEX[c >> 4];
            escaped += HEX[c & 0x0F];
        }
    }
    return escaped;
}

} // namespace platform
