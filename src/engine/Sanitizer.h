#pragma once

// ORBIT_ADDRESS_SANITIZER is 1 in a build with the address sanitizer, whichever compiler made it:
// the pools then hand every block to the heap, so a use after it was given back is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ORBIT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIT_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORBIT_ADDRESS_SANITIZER
#define ORBIT_ADDRESS_SANITIZER 0
#endif
