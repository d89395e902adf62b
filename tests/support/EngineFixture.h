#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "framework/GameTypes.h"
#include "framework/SingletonRegistry.h"

#include <gtest/gtest.h>

// A clean engine for each test: empty scene, clock at zero, no event subscribers, no input, seed 1.
class EngineFixture : public ::testing::Test
{
public:
    static void ResetEngine()
    {
        static const bool registered = [] {
            engine::RegisterEngineTypes();
            RegisterGameTypes();
            return true;
        }();
        (void)registered;
        engine::Scene::Current().Clear();
        engine::Templates::ClearCache();
        engine::Tweens::Reset();
        engine::PhysicsSystem::Reset();
        engine::AnimationClip::ClearCache();
        engine::EventRegistry::ResetAll();
        engine::Clock::Reset();
        engine::Input::Reset();
        engine::Random::Seed(1);
    }

    // Runs whole frames of dt seconds each.
    static void Step(int frames = 1, float dt = engine::Clock::FixedDelta())
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::Input::BeginFrame();
            engine::Scene::Current().Update(dt);
        }
    }

    // A finger pressed at `at` (reference-layout pixels), held for `held` frames, then lifted and
    // followed by `after` frames.
    static void TapAt(glm::vec2 at, int held = 3, int after = 2)
    {
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::Down;
        down.position = at;
        engine::Input::Inject(down);
        Step(held);
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::Up;
        engine::Input::Inject(up);
        Step(after);
    }

    // Runs fixed frames until at least `seconds` of game time have passed.
    static void StepSeconds(float seconds)
    {
        const double end = engine::Clock::Time() + seconds - 1e-6;
        while (engine::Clock::Time() < end)
        {
            Step();
        }
    }

protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
};

// The same with no game singleton alive before or after the test.
class SingletonFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SingletonRegistry::ResetAll();
    }
    void TearDown() override
    {
        SingletonRegistry::ResetAll();
        EngineFixture::TearDown();
    }
};
