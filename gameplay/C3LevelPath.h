#pragma once

#include "framework/SingletonMono.h"

#include <vector>

class C3LevelPathItem;

// The route maker: one point per stage, drawn from the four pools of route points in the scene.
class C3LevelPath : public SingletonMono<C3LevelPath>
{
public:
    static constexpr int kMaxStages = 4;

    std::vector<engine::Handle<C3LevelPathItem>> point1;
    std::vector<engine::Handle<C3LevelPathItem>> point2;
    std::vector<engine::Handle<C3LevelPathItem>> point3;
    std::vector<engine::Handle<C3LevelPathItem>> point4;

    void OnStart() override;

    // The route of num stages; entries past the fourth, or from an empty pool, stay null.
    std::vector<C3LevelPathItem*> GetLevelPath(int num);
    void ClearPath();
    void ClearGrid();
};

void RegisterC3LevelPath();
