/*
 * Works out where an object stands in the world from a position, rotation and scale stored
 * relative to its parent. The local values are the truth: setters that take world values convert
 * them through the parent and end in a local setter, which calls MarkDirty. That flags the
 * transform and its descendants, and LocalToWorld rebuilds the cached matrix at the next read,
 * asking the parent first. World rotation and lossy scale have no cache; they walk up the parents
 * on each call.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine
{

namespace
{
// fmod keeps the sign of its input, so -90 stays -90 and the added turn makes it 270, while 725
// becomes 5.
float NormaliseDegrees(float degrees)
{
    float value = std::fmod(degrees, 360.0f);
    if (value < 0.0f)
    {
        value += 360.0f;
    }
    // Rounding noise just below a full turn reads as 0.
    if (value >= 360.0f - 1e-4f)
    {
        value = 0.0f;
    }
    return value;
}

// Divides axis by axis and gives 0 where the divisor is next to zero. SetLossyScale needs this
// under a parent flattened on one axis, where a plain division would give infinity or NaN.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b)
{
    glm::vec3 result;
    for (int i = 0; i < 3; ++i)
    {
        result[i] = std::abs(b[i]) > 1e-12f ? a[i] / b[i] : 0.0f;
    }
    return result;
}
} // namespace

// The rightmost factor acts first on a vector. The product must keep the Y, X, Z order that
// QuatToEuler takes apart, or angles would no longer survive the round trip.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation)
{
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    // The extraction hands back yaw, pitch, roll, while the result is ordered x, y, z, hence the
    // swap in the return. mat4_cast gives a pure rotation only for a unit quaternion, so the input
    // is normalised first.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), yaw, pitch, roll);
    return {NormaliseDegrees(glm::degrees(pitch)), NormaliseDegrees(glm::degrees(yaw)),
            NormaliseDegrees(glm::degrees(roll))};
}

Transform* Transform::Parent() const
{
    SceneObject* parent = owner_.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

// The early return makes repeated setter calls between two reads cheap. It holds because
// LocalToWorld clears the flag only after it has brought the parent up to date.
void Transform::MarkDirty()
{
    // A clean transform has clean parents, so a dirty one already has dirty children.
    if (dirty_)
    {
        return;
    }
    dirty_ = true;
    for (int i = 0; i < owner_.ChildCount(); ++i)
    {
        owner_.GetChild(i)->GetTransform().MarkDirty();
    }
}

void Transform::SetLocalPosition(const glm::vec3& position)
{
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation)
{
    // Kept at unit length so that rounding from many small Rotate calls does not build up.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale)
{
    localScale_ = scale;
    MarkDirty();
}

// Sets all three values with a single walk over the children.
void Transform::SetLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale)
{
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    localScale_ = scale;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const
{
    return QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    SetLocalRotation(EulerToQuat(degrees));
}

// Read from right to left: scale, rotate, then move. With scale 2, a quarter turn about Z and
// position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and at last (5, 2, 0).
glm::mat4 Transform::LocalMatrix() const
{
    return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1.0f), localScale_);
}

// Although const, this writes the mutable cache. The reference points at that cache, so its
// content changes when a later call rebuilds it; copy the matrix to keep it.
const glm::mat4& Transform::LocalToWorld() const
{
    if (dirty_)
    {
        const Transform* parent = Parent();
        localToWorld_ = parent != nullptr ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
        dirty_ = false;
    }
    return localToWorld_;
}

// Inverted afresh on each call, so keep the result when converting many points. An inverse exists
// only while no scale up the chain is zero.
glm::mat4 Transform::WorldToLocal() const
{
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const
{
    // The last column of the matrix is where the local origin lands.
    return glm::vec3(LocalToWorld()[3]);
}

// With a parent at (10, 0, 0) scaled by 2, the world position (14, 0, 0) is stored as local (2, 0,
// 0).
void Transform::SetPosition(const glm::vec3& position)
{
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

// Built from the quaternions and not from the matrix, because scale and skew in the matrix would
// distort the rotation read from it.
glm::quat Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation)
{
    const Transform* parent = Parent();
    // Solves parent * local = rotation for the local part.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const
{
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees)
{
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetLossyScale(const glm::vec3& scale)
{
    const Transform* parent = Parent();
    SetLocalScale(parent != nullptr ? SafeDivide(scale, parent->LossyScale()) : scale);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const
{
    // The 1 in w lets the translation column count; TransformVector drops that column by cutting
    // the matrix to 3x3.
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const
{
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const
{
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const
{
    return glm::mat3(LocalToWorld()) * vector;
}

glm::vec3 Transform::Forward() const
{
    return Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
}

glm::vec3 Transform::Right() const
{
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::vec3 Transform::Up() const
{
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

// The offset is rotated but not scaled, so (1, 0, 0) in Self moves one world unit along Right
// whatever the scale.
void Transform::Translate(const glm::vec3& offset, Space space)
{
    SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space)
{
    // A zero axis has no direction to normalise, so the call changes nothing.
    if (glm::length(axis) < 1e-12f)
    {
        return;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
    {
        // A turn multiplied on the right acts about the object's own axes; on the left, as for
        // World below, about the world's.
        SetLocalRotation(localRotation_ * turn);
    }
    else
    {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space)
{
    const glm::quat turn = EulerToQuat(eulerDegrees);
    if (space == Space::Self)
    {
        SetLocalRotation(localRotation_ * turn);
    }
    else
    {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees)
{
    if (glm::length(axis) < 1e-12f)
    {
        return;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the pivot is turned and added back: an object at (2, 0, 0) turned 90 degrees
    // about Z around (1, 0, 0) ends at (1, 1, 0). The rotation then gets the same turn, so the
    // object keeps its side to the pivot.
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up)
{
    const glm::vec3 offset = target - Position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(offset) < 1e-9f)
    {
        return;
    }
    const glm::vec3 direction = glm::normalize(offset);
    glm::vec3 upAxis = glm::length(up) > 1e-9f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // 0.9999 is the cosine of about 0.8 degrees; closer than that, direction and up no longer fix
    // a sideways axis. For direction (0, 1, 0) the z part is 0 and Z serves as up; for a direction
    // along Z, X does.
    if (std::abs(glm::dot(direction, upAxis)) > 0.9999f)
    {
        // Looking along the up axis: any perpendicular up will do.
        upAxis = std::abs(direction.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    SetRotation(glm::quatLookAt(direction, upAxis));
}

} // namespace engine
