#pragma once

#include "kit/core/LoadableGameobject.h"

namespace FelsorSDK::TessoMeta {

// The toast that tells of an ended boost and offers another.
class NotificationsPopup : public LoadableGameobject<NotificationsPopup> {
public:
    void Open();
};

} // namespace FelsorSDK::TessoMeta
