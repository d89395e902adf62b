#pragma once

#include "engine/core/TypeDescription.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

// A data object that lives outside any scene: made by class, copied member by member through its
// type description, and named. Copies made together (a deep copy) are kept alive by the first one.
class DataAsset : public Reflected
{
public:
    std::string name;
    std::vector<std::shared_ptr<DataAsset>> companions;
};

} // namespace engine
