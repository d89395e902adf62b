#include "screens/NewGamePanel.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

bool NewGamePanel::IsOpen()
{
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        engine::SceneObject* root = scene.GetRoot(i);
        if (root == nullptr || root->IsDestroyed())
        {
            continue;
        }
        if (NewGamePanel* panel = root->GetComponentInChildren<NewGamePanel>(false))
        {
            return panel->IsActiveAndEnabled();
        }
    }
    return false;
}
