/*
 * On waking, passes shared objects from the project container to the container of its own scene. A
 * ProjectInstaller must have filled the project container before that; if none is found, an error
 * is logged and nothing is bound.
 */
#include "flow/installers/MainMenuInstaller.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/installers/ProjectInstaller.h"
#include "flow/state/PauseManager.h"
#include "puzzle/boosters/HammerData.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace Infrastructure {

void MainMenuInstaller::Awake() {
    Configure(Engine::DiContainer::ForScene(GetGameObject()->GetScene()));
}

void MainMenuInstaller::Configure(Engine::DiContainer& builder) {
    ProjectInstaller* project = Engine::GameObject::FindObjectOfType<ProjectInstaller>();
    if (!project) {
        Engine::Debug::LogError(
            "[MainMenuInstaller] no project scope is loaded; the menu scope is not built");
        return;
    }
    Engine::DiContainer& parent = project->Container();
    builder.BindInstance(parent.Resolve<PauseManager>());
    builder.BindInstance(parent.Resolve<Gameplay::LevelDurationConfig>());
    // ProjectInstaller binds the hammer data only when its scene field is set, so the binding is
    // checked before it is resolved.
    if (parent.HasBinding<Gameplay::HammerData>())
        builder.BindInstance(parent.Resolve<Gameplay::HammerData>());
}

} // namespace Infrastructure
