list(APPEND ORBIT_PLATFORM_SOURCES
    platform/AdService.cpp
    platform/AddressOpener.cpp
    platform/CloudStorage.cpp
    platform/GameServices.cpp
    platform/SavedGamesClient.cpp
    platform/ServiceSettings.cpp
    platform/StoreReview.cpp
    platform/Toasts.cpp
)
