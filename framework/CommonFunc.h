#pragma once

#include "data/CenterTypeEnum.h"
#include "framework/SingleInstance.h"
#include "framework/SoundLayer.h"
#include "framework/SoundPos.h"
#include "gameplay/HitType.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Component;
class SceneObject;
class Texture;
class Transform;
} // namespace engine

class NewLevelValue;

// The game's box of static helpers: clones, layers, list parsing, stars, hit scores, break sounds,
// vibration, the gold flight and the payment switch.
class CommonFunc : public SingleInstance<CommonFunc>
{
public:
    using DateTime = std::chrono::sys_seconds;

    // The vibration plug-in as the game uses it: one pulse of a duration at an amplitude.
    class VibratorPlugin
    {
    public:
        virtual ~VibratorPlugin() = default;
        virtual void StartShock(std::int64_t milliseconds, std::int32_t amplitude) = 0;
    };
    // Opens the plug-in's class and asks its "getInstance" with the given text; none when the plug-in
    // is not present (the desktop build). Tests install a recording one.
    using PluginOpener = std::function<std::shared_ptr<VibratorPlugin>(const std::string& instanceName)>;

    static inline const std::string sound_break_collision = "break_collision";

    // Clones itemO under parentT with a reset transform.
    static engine::SceneObject* CreateObject(engine::Transform* parentT, const engine::SceneObject* itemO);
    // Attaches obj under parent with local position 0, rotation 0 and scale 1.
    static void ResetParent(engine::SceneObject* obj, engine::Transform* parent);
    // The object and, depth first, every descendant.
    static void SetLayer(engine::Transform* trans, int layer);

    // None for a missing or empty text; a trailing empty part is dropped.
    static std::optional<std::vector<std::string>> ToStringList(const std::optional<std::string>& str, char factor);
    // Whole decimal numbers between the separators; empty parts are skipped, and a part that is not a
    // whole number is skipped with an error line.
    static std::vector<int> ToIntList(const std::optional<std::string>& str, char factor);
    // "" or "0"; a missing text is not null here.
    static bool StringIsNull(const std::optional<std::string>& str);

    static int GetHitScoreByHitType(HitType hittype);
    static int CenterIdxByType(CenterTypeEnum centerType);
    // 0 when not won (or without a level); else 1 to 3 against the level's thresholds.
    static int GetStarNum(bool state, int score, NewLevelValue* levelval);

    static SoundLayer::Value GetSoundLayer_SoundPos(SoundPos pos);
    // "break0" to "break3", each equally likely.
    static std::string SoundName_Break();
    // The break sound, then the collision sound, both on the layer of pos.
    static void PlaySoundBreak(SoundPos pos);

    // Opens the gold-flight panel with [count, origin, gold bar, gold icon, text].
    static void ShowFlyGold(int count, engine::Transform* originalTrans, engine::Transform* goldIcon,
                            engine::Transform* goldBarTrans, engine::Component* goldTxt);

    // A 67 ms pulse when vibration is on; the type is not used.
    static void HandheldVibrate(int type);
    static void StartVibrator(long time, int amplitude);
    static void SetPluginOpener(PluginOpener opener);
    // Forgets the opened plug-in so the next pulse opens it again (tests).
    static void ResetPlugin();
    // Where the vibration setting is read; by default the stored "key_vibrate" (on unless 0).
    static void SetVibrateSetting(std::function<bool()> setting);

    // The host switch "pay_estimate".
    static bool PayState();
    static bool CheckPhone();
    // Whole seconds from 1970-01-01 00:00:00, no time-zone conversion.
    static std::uint64_t GetDateTime(DateTime dt);
    static DateTime dtVal2Bcd(std::uint64_t dtVal);
    // A 4 x 4 texture replaced by the decoded image; the 4 x 4 one (and an error line) on failure.
    static std::shared_ptr<engine::Texture> Base64StringToTexture2D(const std::string& base64);

private:
    static inline bool jc = false; // the plug-in class was opened (once, even when it gave nothing)
    static inline std::shared_ptr<VibratorPlugin> jo;
};
