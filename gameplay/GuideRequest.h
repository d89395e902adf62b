#pragma once

// Asks the tutorial queue for a step from the field. The queue belongs to the interface layer; it
// is reached by its registered "ShowGuide" so the field does not depend on it, and nothing happens
// while no queue is in the scene.
class GuideRequest
{
public:
    static void Show(int guideId);
};
