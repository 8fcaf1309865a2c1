#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "kit/core/EngineSerializedDictionary.h"
#include "puzzle/resources/ResourceData.h"

namespace Gameplay {

// Short number form: plain digits below 10000, else one to three leading digits and a letter.
struct WowExtensions {
    static std::string ToShortString(int64_t value);
};

// One counter of the resource bar: icon, count (or the infinity text) and a pulse on changes.
class ResourceViewElement : public Engine::Behaviour {
public:
    // Scene data.
    std::shared_ptr<const ResourceData> _resourceData;
    Engine::Ref<Engine::UI::Text> _resourceCountText;
    Engine::Ref<Engine::UI::Text> _infinityText;
    Engine::Ref<Engine::UI::Image> _resourceIcon;
    bool _autoHide = false;
    bool _shrink = false;
    Engine::Vector3 _defaultResourceIconScale = Engine::Vector3::One();

    ResourceType Type() const;
    int CurrentResourceCount() const;
    Engine::Vector3 ResourceIconPosition() const;

    void SetCanvasShow(bool force);
    void AddResource();
    void SubtractResource();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnValueChanged(ResourceType type, int count);
    void OnInfinityRefresh(ResourceType type, bool flag);
    void SetInfinityState(ResourceType type, bool flag);
    void ScaleIcon();
    void RefreshText();
    bool _subscribed = false;
};

// Which counter template to create for which kind.
using ResourcePrefabMap = Utils::EngineSerializedDictionary<ResourceType, Engine::Ref<ResourceViewElement>>;

} // namespace Gameplay
