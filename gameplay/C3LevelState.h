#pragma once

#include "engine/scene/SceneObject.h"
#include "framework/SingletonMono.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
}

// The floating level label at the current route point: a text and two rows of marks.
class C3LevelState : public SingletonMono<C3LevelState>
{
public:
    std::vector<engine::ObjectRef> alllevel;
    std::vector<engine::ObjectRef> levelfinished;
    engine::ObjectRef Text_Level;
    engine::Handle<engine::Animator> animator_levelstate;

    void OpenLevel(engine::SceneObject* obj_pos);
    void CloseLevel();
    void ResetData();
    void UpdateLevelProgress(const std::string& level, int curlevel);
    void UpdateAllLevelNum(int allnum);
};

void RegisterC3LevelState();
