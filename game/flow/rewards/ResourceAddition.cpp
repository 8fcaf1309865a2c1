/*
 * Raises resources to configured minimum counts, adding just the shortfall: with 3 held and 5
 * configured it adds 2, and with 7 held it adds nothing.
 */
#include "flow/rewards/ResourceAddition.h"

#include "puzzle/resources/ResourceHandler.h"

namespace RewardConfig {

void ResourceAdd::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_resourcePrice", _resourcePrice).Field("_resourceType", _resourceType);
}

void ResourceAddition::AddResources() {
    using Gameplay::ResourceHandler;
    for (const ResourceAdd& add : _resourceAdds) {
        // An infinite resource needs no top-up, so it is skipped before its count is read.
        if (ResourceHandler::IsInfinity(add.Type())) continue;
        const int count = ResourceHandler::GetResourceCount(add.Type()).first;
        if (count < add.Price())
            ResourceHandler::AddResource(add.Type(), add.Price() - count, true, {}, true);
    }
}

} // namespace RewardConfig
