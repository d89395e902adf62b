/*
 * Shows, moves and closes the level label and sets its text and marks. OpenLevel restarts the
 * opening clip, CloseLevel plays the closing one, and ResetData hides the label at once without a
 * clip.
 */
#include "gameplay/C3LevelState.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

void C3LevelState::OpenLevel(engine::SceneObject* obj_pos)
{
    if (engine::Animator* animator = animator_levelstate.Get())
    {
        // Showing it again restarts its opening clip.
        animator->gameObject()->SetActive(false);
        animator->gameObject()->SetActive(true);
    }
    // Without a position object the label still opens, at the place and angle it had before.
    if (obj_pos != nullptr)
    {
        GetTransform().SetPosition(obj_pos->GetTransform().Position());
        GetTransform().SetEulerAngles(obj_pos->GetTransform().EulerAngles());
    }
}

void C3LevelState::CloseLevel()
{
    // Closing only plays the clip and does not deactivate the label here; an animator without the
    // state is left as it is.
    if (engine::Animator* animator = animator_levelstate.Get(); animator != nullptr && animator->HasState("level_close"))
    {
        animator->Play("level_close");
    }
}

void C3LevelState::ResetData()
{
    if (engine::Animator* animator = animator_levelstate.Get())
    {
        animator->gameObject()->SetActive(false);
    }
}

void C3LevelState::UpdateLevelProgress(const std::string& level, int curlevel)
{
    if (engine::SceneObject* obj = Text_Level.Get())
    {
        if (auto* text = obj->GetComponent<engine::Text>())
        {
            text->SetText(level);
        }
    }
    for (int i = 0; i < static_cast<int>(levelfinished.size()); ++i)
    {
        if (engine::SceneObject* mark = levelfinished[static_cast<std::size_t>(i)].Get())
        {
            // The level counts from zero and its own mark is included: curlevel 1 lights marks 0
            // and 1, and -1 lights none.
            mark->SetActive(curlevel >= i);
        }
    }
}

void C3LevelState::UpdateAllLevelNum(int allnum)
{
    for (int i = 0; i < static_cast<int>(alllevel.size()); ++i)
    {
        if (engine::SceneObject* mark = alllevel[static_cast<std::size_t>(i)].Get())
        {
            // Here the number is a count, so the comparison is strict: allnum 3 shows marks 0, 1
            // and 2.
            mark->SetActive(i < allnum);
        }
    }
}

void RegisterC3LevelState()
{
    engine::TypeRegistry::Register<C3LevelState>("C3LevelState")
        .Field("alllevel", &C3LevelState::alllevel)
        .Field("levelfinished", &C3LevelState::levelfinished)
        .Field("Text_Level", &C3LevelState::Text_Level)
        .Field("animator_levelstate", &C3LevelState::animator_levelstate)
        .Method("CloseLevel", &C3LevelState::CloseLevel)
        .Method("ResetData", &C3LevelState::ResetData);
}
