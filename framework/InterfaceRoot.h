#pragma once

#include <glm/vec2.hpp>

// The size of the interface root (PanelParent's rect) that the layout helpers measure the screen by.
class InterfaceRoot
{
public:
    // (0, 0) when there is no interface root.
    static glm::vec2 Size();
};
