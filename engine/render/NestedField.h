#pragma once

#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine::detail
{

// Registers a template field for a value inside a component's settings record: `access` gives the
// value's reference from the component.
template <typename T, typename V>
void NestedField(TypeBuilder<T>& builder, const std::string& name, V& (*access)(T&))
{
    using Traits = FieldTraits<V>;
    builder.Field(
        name, Traits::kind,
        [access](T& component, const nlohmann::json& value, const ReferenceContext& context) {
            return Traits::Read(value, access(component), context);
        },
        [access](const T& component, const ReferenceContext& context) {
            return Traits::Write(access(const_cast<T&>(component)), context);
        });
}

} // namespace engine::detail
