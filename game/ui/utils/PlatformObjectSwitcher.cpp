/*
 * Activates the Android object and deactivates the iOS one on wake.
 */
#include "ui/utils/PlatformObjectSwitcher.h"

void PlatformObjectSwitcher::Awake() {
    if (Engine::GameObject* android = objAndroid.Get()) android->SetActive(true);
    if (Engine::GameObject* ios = objIos.Get()) ios->SetActive(false);
}
