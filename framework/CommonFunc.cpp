/*
 * Gathers largely independent static helpers for scene objects, text lists, scoring, sounds,
 * vibration, device checks and image decoding. Only the vibration part keeps state between calls:
 * the opener, the setting reader, and the jc and jo pair that caches the plug-in. HandheldVibrate
 * consults the setting and hands over to StartVibrator, which opens the plug-in on first use.
 * Unusable input tends to give a fallback value such as null, 0 or a small blank texture, often
 * with an error line.
 */
#include "framework/CommonFunc.h"

#include "data/ConstData.h"
#include "data/NewLevelValue.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
// A function-local static is constructed on first use, so an opener can be installed even while
// other units are still initialising their statics.
CommonFunc::PluginOpener& Opener()
{
    static CommonFunc::PluginOpener opener;
    return opener;
}

std::function<bool()>& VibrateSetting()
{
    static std::function<bool()> setting;
    return setting;
}

// Strict decoder: a foreign character, data after the padding, a wrong length or an empty result
// gives false. On false, out may already hold some decoded bytes, so it must not be used.
// Whitespace is skipped and does not count towards the length.
bool DecodeBase64(const std::string& text, std::vector<std::uint8_t>& out)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.clear();
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    std::size_t symbols = 0;
    for (char c : text)
    {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
        {
            continue;
        }
        if (c == '=')
        {
            ++padding;
            continue;
        }
        if (padding > 0)
        {
            return false; // data after the padding
        }
        const int v = value(c);
        if (v < 0)
        {
            return false;
        }
        ++symbols;
        // Each symbol adds 6 bits, and a byte leaves as soon as 8 are waiting. For "TWE=" the
        // count goes 6, 12 (one byte out, 4 left), 10 (one byte out, 2 left), which yields "Ma";
        // the last 2 bits are dropped. Bits pushed off the top of the buffer were written out
        // earlier.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFFu));
        }
    }
    // Symbols and padding together must fill groups of four: "TWE=" has 3 + 1 and passes, while
    // "TWE" has 3 and fails.
    return padding <= 2 && (symbols + padding) % 4 == 0 && !out.empty();
}
} // namespace

engine::SceneObject* CommonFunc::CreateObject(engine::Transform* parentT, const engine::SceneObject* itemO)
{
    if (itemO == nullptr)
    {
        engine::Log::Error("CommonFunc::CreateObject: no object to clone");
        return nullptr;
    }
    engine::SceneObject* clone = engine::Templates::Clone(*itemO, nullptr);
    ResetParent(clone, parentT);
    return clone;
}

// Does nothing for a null obj; a null parent leaves obj without one.
void CommonFunc::ResetParent(engine::SceneObject* obj, engine::Transform* parent)
{
    if (obj == nullptr)
    {
        return;
    }
    obj->SetParent(parent != nullptr ? &parent->GetObject() : nullptr, false);
    // These values are relative to the parent, so they are set after attaching. glm's quaternion
    // takes w first, which makes (1, 0, 0, 0) the identity rotation.
    obj->GetTransform().SetLocal(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
}

void CommonFunc::SetLayer(engine::Transform* trans, int layer)
{
    if (trans != nullptr)
    {
        trans->GetObject().SetLayerRecursively(layer);
    }
}

std::optional<std::vector<std::string>> CommonFunc::ToStringList(const std::optional<std::string>& str, char factor)
{
    if (!str || str->empty())
    {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t at = str->find(factor, start);
        if (at == std::string::npos)
        {
            parts.push_back(str->substr(start));
            break;
        }
        parts.push_back(str->substr(start, at - start));
        start = at + 1;
    }
    // Just one trailing empty part goes: "1,2," gives "1" and "2", but "1,," gives "1" and "".
    // Empty parts at the start or in the middle stay, so positions still match the text.
    if (!parts.empty() && parts.back().empty())
    {
        parts.pop_back();
    }
    return parts;
}

std::vector<int> CommonFunc::ToIntList(const std::optional<std::string>& str, char factor)
{
    std::vector<int> result;
    const auto parts = ToStringList(str, factor);
    if (!parts)
    {
        return result;
    }
    for (const std::string& part : *parts)
    {
        if (part.empty())
        {
            continue;
        }
        int value = 0;
        const char* first = part.data();
        const char* last = part.data() + part.size();
        if (*first == '+')
        {
            ++first; // "+3" reads as 3, as a decimal parse would
        }
        // from_chars neither skips spaces nor accepts a leading plus, and it reports values that
        // do not fit an int. Requiring end == last also rejects partly numeric text such as "12a",
        // which would otherwise read as 12.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last)
        {
            engine::Log::Error(engine::Format("CommonFunc::ToIntList: \"{0}\" in \"{1}\" is not a whole number; skipped",
                                              part, *str));
            continue;
        }
        result.push_back(value);
    }
    return result;
}

bool CommonFunc::StringIsNull(const std::optional<std::string>& str)
{
    return str && (str->empty() || *str == "0");
}

int CommonFunc::GetHitScoreByHitType(HitType hittype)
{
    switch (hittype)
    {
    case HitType::Good: return ConstData::SCORE_GOOD();
    case HitType::Cool: return ConstData::SCORE_COOL();
    case HitType::Perfect: return ConstData::SCORE_PREFECT();
    default: return 0;
    }
}

int CommonFunc::CenterIdxByType(CenterTypeEnum centerType)
{
    switch (centerType)
    {
    case CenterTypeEnum::Triangular: return 1;
    case CenterTypeEnum::Cube: return 2;
    case CenterTypeEnum::Icosahedron: return 3;
    default: return 0; // Sphere, Octahedron and Dodecahedron share the first solid
    }
}

// A won level earns at least one star, however low the score. With thresholds of 100 and 200, a
// score of 99 gives 1, 100 to 199 gives 2, and 200 gives 3.
int CommonFunc::GetStarNum(bool state, int score, NewLevelValue* levelval)
{
    if (!state)
    {
        return 0;
    }
    if (levelval == nullptr)
    {
        engine::Log::Error("CommonFunc::GetStarNum: no big level to rate against");
        return 0;
    }
    // Keep this call ahead of the comparisons, which read the thresholds from levelval.
    levelval->GetAllScore();
    if (score < levelval->two_star_score)
    {
        return 1;
    }
    if (score >= levelval->three_star_score)
    {
        return 3;
    }
    return 2;
}

SoundLayer::Value CommonFunc::GetSoundLayer_SoundPos(SoundPos pos)
{
    switch (pos)
    {
    case SoundPos::Left: return SoundLayer::SoundLeft;
    case SoundPos::Right: return SoundLayer::SoundRight;
    // Any position other than left or right shares the SoundOnce layer.
    default: return SoundLayer::SoundOnce;
    }
}

std::string CommonFunc::SoundName_Break()
{
    return engine::Format("break{0}", engine::Random::Range(0, 4));
}

void CommonFunc::PlaySoundBreak(SoundPos pos)
{
    const int layer = GetSoundLayer_SoundPos(pos);
    SoundManager& sound = SoundManager::instance();
    sound.PlayEffectOneShot(engine::Format("Sound/sfx/{0}", SoundName_Break()), layer, false);
    sound.PlayEffectOneShot(engine::Format("Sound/sfx/{0}", sound_break_collision), layer, false);
}

void CommonFunc::ShowFlyGold(int count, engine::Transform* originalTrans, engine::Transform* goldIcon,
                             engine::Transform* goldBarTrans, engine::Component* goldTxt)
{
    // The coin panel reads the gold bar before the gold icon.
    UIPanelManager::instance().OpenPanel(PanelName::GoldFlyPanel, {count, originalTrans, goldBarTrans, goldIcon, goldTxt});
}

void CommonFunc::HandheldVibrate(int /*type*/)
{
    // An installed setting reader replaces the stored value entirely; the store is read only when
    // no reader is set.
    const bool on = VibrateSetting() ? VibrateSetting()() : engine::KeyValueStore::GetInt("key_vibrate", 1) != 0;
    if (on)
    {
        StartVibrator(67, 1);
    }
}

void CommonFunc::StartVibrator(long time, int amplitude)
{
    if (!jc)
    {
        // Set before the attempt, so an opener that returns nothing is not asked again on each
        // pulse. ResetPlugin clears the flag and allows another try.
        jc = true;
        if (Opener())
        {
            jo = Opener()("Main");
        }
    }
    if (jo == nullptr)
    {
        return;
    }
    jo->StartShock(static_cast<std::int64_t>(time), static_cast<std::int32_t>(amplitude));
}

void CommonFunc::SetPluginOpener(PluginOpener opener)
{
    Opener() = std::move(opener);
    // Drops the plug-in that the previous opener gave; without this, jc would still be true and
    // the new opener would never be asked.
    ResetPlugin();
}

void CommonFunc::ResetPlugin()
{
    jc = false;
    jo.reset();
}

void CommonFunc::SetVibrateSetting(std::function<bool()> setting)
{
    VibrateSetting() = std::move(setting);
}

bool CommonFunc::PayState()
{
    return InlandSdkTools::instance().ShowState("pay_estimate");
}

// True only when both the memory and the clock limit are met. A file that cannot be opened, or
// that lacks the expected entry, leaves its value at 0 and so gives false.
bool CommonFunc::CheckPhone()
{
    long long memoryMb = 0;
    if (std::ifstream meminfo("/proc/meminfo"); meminfo)
    {
        std::string key;
        long long kb = 0;
        while (meminfo >> key >> kb)
        {
            if (key == "MemTotal:")
            {
                memoryMb = kb / 1024;
                break;
            }
            // Skips the rest of the line, such as the "kB" unit, so that the next read starts at a
            // key.
            meminfo.ignore(256, '\n');
        }
    }
    double mhz = 0.0;
    if (std::ifstream cpuinfo("/proc/cpuinfo"); cpuinfo)
    {
        std::string line;
        while (std::getline(cpuinfo, line))
        {
            // rfind with position 0 tests for a prefix only. There can be one such line per core,
            // and the fastest core counts.
            if (line.rfind("cpu MHz", 0) == 0)
            {
                const auto colon = line.find(':');
                if (colon != std::string::npos)
                {
                    mhz = std::max(mhz, std::atof(line.c_str() + colon + 1));
                }
            }
        }
    }
    // The kilobytes were divided with truncation, so memory passes from 4194304 kB (4096 MB) up,
    // while 4194303 kB becomes 4095 and fails. The clock must be above 2000 MHz, not equal to it.
    return memoryMb > 4095 && mhz > 2000.0;
}

std::uint64_t CommonFunc::GetDateTime(DateTime dt)
{
    const auto seconds = dt.time_since_epoch().count();
    // Times before 1970 become 0, since a negative count would wrap to a huge unsigned value.
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// Takes dtVal as seconds since 1970, undoing GetDateTime for times from then on: 86400 gives
// 1970-01-02 00:00:00.
CommonFunc::DateTime CommonFunc::dtVal2Bcd(std::uint64_t dtVal)
{
    return DateTime(std::chrono::seconds(static_cast<std::int64_t>(dtVal)));
}

std::shared_ptr<engine::Texture> CommonFunc::Base64StringToTexture2D(const std::string& base64)
{
    // The fallback for both failure paths, so callers get a texture even for bad text; a
    // successful decode returns a different object.
    auto texture = std::make_shared<engine::Texture>(4, 4);
    std::vector<std::uint8_t> bytes;
    if (!DecodeBase64(base64, bytes))
    {
        engine::Log::Error("CommonFunc::Base64StringToTexture2D: the text is not Base64");
        return texture;
    }
    // The image reader takes files; the decoded bytes pass through a private temporary one.
    std::error_code ignored;
    // The thread hash and a random number keep simultaneous decodes from sharing a file name.
    const auto path = std::filesystem::temp_directory_path(ignored) /
                      engine::Format("ringshot_b64_{0}_{1}.img", std::hash<std::thread::id>()(std::this_thread::get_id()),
                                     engine::Random::Next());
    {
        // The inner scope closes the stream, which flushes the bytes to disk before the image
        // reader opens the file.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto image = engine::ImageFile::Read(path.string());
    // Removed before the result is checked, so a failed read leaves no file behind either.
    std::filesystem::remove(path, ignored);
    if (!image)
    {
        engine::Log::Error("CommonFunc::Base64StringToTexture2D: the data is not an image");
        return texture;
    }
    return engine::Texture::FromImage(image->width, image->height, image->rgba);
}
