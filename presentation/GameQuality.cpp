/*
 * Picks a render quality, shows it in the settings widget and passes it to the camera. A stored
 * level wins over the device rule. A click steps the level, stores it and then calls
 * UpdateQuality, which reads the store again, so the store is what the widget and the camera
 * follow.
 */
#include "presentation/GameQuality.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/ITextTarget.h"
#include "framework/LanguageManager.h"
#include "presentation/C3CameraControl.h"

namespace
{
constexpr int kTextLow = 139;
constexpr int kTextMiddle = 140;
constexpr int kTextHight = 141;
} // namespace

// Frequency must be above its limit while memory may equal its own: 2001 MHz with 4096 MB gives
// HIGHT, 2000 MHz with 8192 MB gives LOW. MIDDLE is never the result.
QualityEnum GameQuality::QualityForDevice(int processorMHz, int memoryMB)
{
    return processorMHz > kDeviceFrequencyAbove && memoryMB >= kDeviceMemoryAtLeast ? QualityEnum::HIGHT
                                                                                    : QualityEnum::LOW;
}

QualityEnum GameQuality::GetQualityData()
{
    if (engine::KeyValueStore::HasKey(key_quality_bloom))
    {
        return static_cast<QualityEnum>(engine::KeyValueStore::GetInt(key_quality_bloom));
    }
    return QualityForDevice(engine::SystemInfo::ProcessorFrequency(), engine::SystemInfo::SystemMemorySize());
}

void GameQuality::SetQualityData(QualityEnum quality)
{
    engine::KeyValueStore::SetInt(key_quality_bloom, static_cast<int>(quality));
}

void GameQuality::UpdateQuality()
{
    curquality = GetQualityData();
    const int level = static_cast<int>(curquality);
    // Zero means no text was chosen: a stray stored value matches no case and leaves the label as
    // it was.
    int textId = 0;
    switch (curquality)
    {
    case QualityEnum::LOW:
        textId = kTextLow;
        break;
    case QualityEnum::MIDDLE:
        textId = kTextMiddle;
        break;
    case QualityEnum::HIGHT:
        textId = kTextHight;
        break;
    }
    if (textId != 0)
    {
        if (auto* label = dynamic_cast<ITextTarget*>(text_quility.Get()))
        {
            label->SetText(LanguageManager::instance().GetTextById(textId));
        }
    }
    for (std::size_t i = 0; i < img_quality.size(); ++i)
    {
        if (engine::SceneObject* marker = img_quality[i].Get())
        {
            marker->SetActive(static_cast<int>(i) == level);
        }
    }
    C3CameraControl::instance().SetQuality(curquality);
}

void GameQuality::OnClickedQuality()
{
    // Read through GetQualityData and not from curquality, so with nothing stored the first click
    // steps on from the device rule's choice. HIGHT wraps round to 0.
    const int current = static_cast<int>(GetQualityData());
    // A stray stored value starts the cycle again from LOW.
    const int next = current >= 0 && current < static_cast<int>(QualityEnum::HIGHT) ? current + 1 : 0;
    SetQualityData(static_cast<QualityEnum>(next));
    UpdateQuality();
}

void RegisterGameQuality()
{
    engine::TypeRegistry::Register<GameQuality>("GameQuality")
        .Field("img_quality", &GameQuality::img_quality)
        .Field("text_quility", &GameQuality::text_quility)
        .Method("OnClickedQuality", &GameQuality::OnClickedQuality)
        .Method("UpdateQuality", &GameQuality::UpdateQuality);
}
