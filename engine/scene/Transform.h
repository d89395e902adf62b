#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine
{

class SceneObject;

enum class Space
{
    Self,
    World,
};

// Position, rotation and scale of a scene object relative to its parent.
//
// Coordinates are right-handed with Y up and X to the right. The playing field lies in the XY plane
// and the camera looks at it from +Z, down -Z. "Forward" of a transform is its local -Z, so an
// unrotated camera faces the field; LookAt turns -Z towards the target. Euler angles are degrees,
// applied Z first, then X, then Y (a rotation about Z alone turns the field's plane); a positive angle
// about Z turns +X towards +Y, anticlockwise as the camera sees it. Reads give angles in [0, 360).
class Transform
{
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return owner_; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    void SetLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World space.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring any skew that rotated, non-uniformly scaled parents cause.
    glm::vec3 LossyScale() const;
    void SetLossyScale(const glm::vec3& scale);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::mat4 LocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // Rotation only: the length is kept.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    // Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3& vector) const;

    glm::vec3 Forward() const; // world -Z of this transform
    glm::vec3 Right() const;   // world +X
    glm::vec3 Up() const;      // world +Y

    void Translate(const glm::vec3& offset, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    // Euler degrees, applied in the order of SetLocalEulerAngles.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

    // Euler conversions of this transform's convention.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
    friend class SceneObject;
    void MarkDirty();

    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool dirty_ = true;
};

} // namespace engine
