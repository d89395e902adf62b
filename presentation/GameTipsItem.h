#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Image;
class Sprite;
class Text;
} // namespace engine

// One hit tip: rises, fades at the end of its rise, then hands itself back to its owner's pool.
class GameTipsItem : public engine::Component
{
public:
    std::vector<engine::Handle<engine::Text>> alltext;
    std::vector<engine::Handle<engine::Image>> allimg;
    engine::Handle<engine::Text> text_value;
    engine::Handle<engine::Image> img_coin;
    float movetime = 2.0f;
    float colortime = 1.0f;
    engine::ObjectRef rtran_move;
    // The owner's return handler, called once per showing.
    std::function<void(GameTipsItem*)> CallBack;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetValue(const std::shared_ptr<engine::Sprite>& sprite, const std::string& word,
                  std::function<void(GameTipsItem*)> callback);
    void SetValue(glm::vec3 position, const std::shared_ptr<engine::Sprite>& sprite, const std::string& word,
                  std::function<void(GameTipsItem*)> callback);
    void SetValue(std::function<void(GameTipsItem*)> callback);
    void CallBackFunc();
    void MoveToTarget(engine::SceneObject* target);

    // The rise's height in interface units.
    static constexpr float kRise = 100.0f;

private:
    void KillTweens();
};

void RegisterGameTipsItem();
