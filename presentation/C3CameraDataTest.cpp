/*
 * Turns slider values between 0 and 1 into the pitch, depth and height of the game camera. The
 * handlers share no stored state: they read the camera's local transform, replace the part they
 * control, write it back and print the vector just written. Enabling the panel runs the other way
 * and sets the pitch slider from the camera.
 */
#include "presentation/C3CameraDataTest.h"

#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "presentation/C3CameraControl.h"

#include <glm/glm.hpp>

#include <cmath>

namespace
{
std::string Describe(const glm::vec3& v)
{
    return engine::Format("({0}, {1}, {2})", v.x, v.y, v.z);
}

void Show(const engine::Handle<engine::Text>& handle, const glm::vec3& v)
{
    if (engine::Text* text = handle.Get())
    {
        text->SetText(Describe(v));
    }
}
} // namespace

// Looked up through the controller's singleton at every use, so the panel holds no camera pointer
// of its own.
engine::Transform* C3CameraDataTest::Camera() const
{
    return &C3CameraControl::instance().GetObject()->GetTransform();
}

void C3CameraDataTest::OnEnable()
{
    if (engine::Slider* angle = slider_angle.Get())
    {
        // The inverse of OnAngleChanged: a pitch of 90 puts the slider at 0.25. Setting it without
        // notifying keeps that handler from running, which would zero the camera's yaw and roll.
        angle->SetValueWithoutNotify(std::fmod(Camera()->LocalEulerAngles().x, 360.0f) / 360.0f);
    }
}

void C3CameraDataTest::OnAngleChanged(float value)
{
    // A value of 0.25 gives a pitch of 90 degrees; yaw and roll are written as 0 whatever they
    // were.
    const glm::vec3 angles = glm::mix(glm::vec3(0.0f), glm::vec3(360.0f, 0.0f, 0.0f), value);
    Camera()->SetLocalEulerAngles(angles);
    Show(text_angle, angles);
}

void C3CameraDataTest::OnDepthChanged(float value)
{
    const float y = Camera()->LocalPosition().y;
    // The height is read back and kept while x is forced to 0. The depth runs from -10 to 10, so
    // 0.75 gives 5.
    const glm::vec3 position = glm::mix(glm::vec3(0.0f, y, -10.0f), glm::vec3(0.0f, y, 10.0f), value);
    Camera()->SetLocalPosition(position);
    Show(text_posZ, position);
}

void C3CameraDataTest::OnHeightChanged(float value)
{
    glm::vec3 position = Camera()->LocalPosition();
    // Replaces the height alone; 0.2 gives 10.
    position.y = value * 50.0f;
    Camera()->SetLocalPosition(position);
    Show(text_posY, position);
}

void C3CameraDataTest::OnClickedTest()
{
    if (engine::SceneObject* test = obj_test.Get())
    {
        test->SetActive(!test->ActiveSelf());
    }
}

void RegisterC3CameraDataTest()
{
    using T = C3CameraDataTest;
    engine::TypeRegistry::Register<T>("C3CameraDataTest")
        .Field("slider_angle", &T::slider_angle)
        .Field("slider_posZ", &T::slider_posZ)
        .Field("slider_posY", &T::slider_posY)
        .Field("text_angle", &T::text_angle)
        .Field("text_posZ", &T::text_posZ)
        .Field("text_posY", &T::text_posY)
        .Field("obj_test", &T::obj_test)
        .Method("OnAngleChanged", &T::OnAngleChanged)
        .Method("OnDepthChanged", &T::OnDepthChanged)
        .Method("OnHeightChanged", &T::OnHeightChanged)
        .Method("OnClickedTest", &T::OnClickedTest);
}
