#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "presentation/QualityEnum.h"

#include <string>
#include <vector>

// The render quality: stored in the preference store, chosen by a device rule when nothing is
// stored; the component is the settings widget that cycles through the levels.
class GameQuality : public engine::Component
{
  public:
    static inline const std::string key_quality_bloom = "key_quality_bloom";
    static constexpr int kDeviceFrequencyAbove = 2000; // MHz
    static constexpr int kDeviceMemoryAtLeast = 4096;  // MB

    // One marker per level, indexed by the level.
    std::vector<engine::ObjectRef> img_quality;
    // The label: a text element (anything with ITextTarget).
    engine::Handle<engine::Component> text_quility;
    QualityEnum curquality = QualityEnum::LOW;

    // The stored level (it may be outside the three when the store holds a stray value); when none
    // is stored, the device rule decides and nothing is written.
    static QualityEnum GetQualityData();
    static void SetQualityData(QualityEnum quality);
    static QualityEnum QualityForDevice(int processorMHz, int memoryMB);

    void OnStart() override { UpdateQuality(); }
    // Shows the stored level and applies it to the camera.
    void UpdateQuality();
    // The button: the next level, stored at once.
    void OnClickedQuality();
};

void RegisterGameQuality();
