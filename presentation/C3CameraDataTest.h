#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// Developer panel over the game camera: sliders for its pitch, depth and height, each showing the
// resulting vector, and a button that shows or hides a test object.
class C3CameraDataTest : public engine::Component
{
public:
    void OnEnable() override;

    // Template handlers of the three sliders and the test button.
    void OnAngleChanged(float value);
    void OnDepthChanged(float value);
    void OnHeightChanged(float value);
    void OnClickedTest();

    engine::Handle<engine::Slider> slider_angle;
    engine::Handle<engine::Slider> slider_posZ;
    engine::Handle<engine::Slider> slider_posY;
    engine::Handle<engine::Text> text_angle;
    engine::Handle<engine::Text> text_posZ;
    engine::Handle<engine::Text> text_posY;
    engine::ObjectRef obj_test;

private:
    engine::Transform* Camera() const;
};

void RegisterC3CameraDataTest();
