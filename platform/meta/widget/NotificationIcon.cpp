/*
 * Sets the badge's text before activating its object, so it appears with the new text.
 */
#include "meta/widget/NotificationIcon.h"

#include "Engine/GameObject.h"

void NotificationIcon::Show(const std::string& text) {
    if (auto* label = _text.Get()) label->SetText(text);
    GetGameObject()->SetActive(true);
}

void NotificationIcon::Hide() {
    GetGameObject()->SetActive(false);
}
