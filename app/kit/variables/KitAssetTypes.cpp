#include "kit/variables/KitAssetTypes.h"

#include "Engine/ScriptableObject.h"
#include "kit/collections/Collection.h"
#include "kit/core/RefCounter.h"
#include "kit/core/SettingsEditor.h"
#include "kit/events/TypedGameEvents.h"
#include "kit/variables/Variables.h"

namespace FelsorSDK {

void RegisterKitAssetTypes() {
    using namespace Events::Game_Events;
    using namespace Collections;
    Engine::Assets::RegisterType<GameEvent>("GameEvent");
    Engine::Assets::RegisterType<BoolGameEvent>("BoolGameEvent");
    Engine::Assets::RegisterType<ByteGameEvent>("ByteGameEvent");
    Engine::Assets::RegisterType<SByteGameEvent>("SByteGameEvent");
    Engine::Assets::RegisterType<ShortGameEvent>("ShortGameEvent");
    Engine::Assets::RegisterType<UShortGameEvent>("UShortGameEvent");
    Engine::Assets::RegisterType<IntGameEvent>("IntGameEvent");
    Engine::Assets::RegisterType<UIntGameEvent>("UIntGameEvent");
    Engine::Assets::RegisterType<LongGameEvent>("LongGameEvent");
    Engine::Assets::RegisterType<ULongGameEvent>("ULongGameEvent");
    Engine::Assets::RegisterType<CharGameEvent>("CharGameEvent");
    Engine::Assets::RegisterType<FloatGameEvent>("FloatGameEvent");
    Engine::Assets::RegisterType<DoubleGameEvent>("DoubleGameEvent");
    Engine::Assets::RegisterType<StringGameEvent>("StringGameEvent");
    Engine::Assets::RegisterType<Vector2GameEvent>("Vector2GameEvent");
    Engine::Assets::RegisterType<Vector3GameEvent>("Vector3GameEvent");
    Engine::Assets::RegisterType<Vector4GameEvent>("Vector4GameEvent");
    Engine::Assets::RegisterType<QuaternionGameEvent>("QuaternionGameEvent");
    Engine::Assets::RegisterType<ObjectGameEvent>("ObjectGameEvent");
    Engine::Assets::RegisterType<SceneObjectGameEvent>("SceneObjectGameEvent");
    Engine::Assets::RegisterType<AudioClipGameEvent>("AudioClipGameEvent");
    Variables::RegisterVariableAssetTypes();
    Engine::Assets::RegisterType<Utils::RefCounterProvider>("RefCounterProvider");
    Engine::Assets::RegisterType<Utils::SettingsEditor>("SettingsEditor");
    Engine::Assets::RegisterType<BoolCollection>("BoolCollection");
    Engine::Assets::RegisterType<ByteCollection>("ByteCollection");
    Engine::Assets::RegisterType<SByteCollection>("SByteCollection");
    Engine::Assets::RegisterType<ShortCollection>("ShortCollection");
    Engine::Assets::RegisterType<UShortCollection>("UShortCollection");
    Engine::Assets::RegisterType<IntCollection>("IntCollection");
    Engine::Assets::RegisterType<UIntCollection>("UIntCollection");
    Engine::Assets::RegisterType<LongCollection>("LongCollection");
    Engine::Assets::RegisterType<ULongCollection>("ULongCollection");
    Engine::Assets::RegisterType<CharCollection>("CharCollection");
    Engine::Assets::RegisterType<FloatCollection>("FloatCollection");
    Engine::Assets::RegisterType<DoubleCollection>("DoubleCollection");
    Engine::Assets::RegisterType<StringCollection>("StringCollection");
    Engine::Assets::RegisterType<Vector2Collection>("Vector2Collection");
    Engine::Assets::RegisterType<Vector3Collection>("Vector3Collection");
    Engine::Assets::RegisterType<Vector4Collection>("Vector4Collection");
    Engine::Assets::RegisterType<QuaternionCollection>("QuaternionCollection");
    Engine::Assets::RegisterType<ColorCollection>("ColorCollection");
    Engine::Assets::RegisterType<Color32Collection>("Color32Collection");
    Engine::Assets::RegisterType<ObjectCollection>("ObjectCollection");
    Engine::Assets::RegisterType<SceneObjectCollection>("SceneObjectCollection");
    Engine::Assets::RegisterType<AudioClipCollection>("AudioClipCollection");
    Engine::Assets::RegisterType<AnimationCurveCollection>("AnimationCurveCollection");
    Engine::Assets::RegisterType<SceneCollection>("SceneCollection");
}

} // namespace FelsorSDK
