#include "core/rateus/RateUs.h"

namespace TessorinSDK {

RateUsHandler* RateUs::GetHandler() const {
    return dynamic_cast<RateUsHandler*>(handler.Get());
}

void RateUs::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled);
}

void RateUsHandler::Initialize() {
    OnInitializationSuccess();
}

} // namespace TessorinSDK
