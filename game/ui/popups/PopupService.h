#pragma once

#include "ui/popups/PrefabProvider.h"

namespace UI::Popups {

// The short way to get a popup and show or hide it.
class PopupService {
public:
    PopupService() = delete;

    template <class T> static void ShowPopup() {
        if (T* popup = PrefabProvider::GetPopup<T>()) popup->Show();
    }
    // A popup not spawned yet is spawned first and then hidden.
    template <class T> static void HidePopup() {
        if (T* popup = PrefabProvider::GetPopup<T>()) popup->Hide();
    }
    static void ShowPopup(MyPopup* myPopup) {
        if (MyPopup* popup = PrefabProvider::GetPopup(myPopup)) popup->Show();
    }
};

} // namespace UI::Popups
