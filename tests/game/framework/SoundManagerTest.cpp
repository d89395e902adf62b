/*
 * Plays sounds through the sound manager on a loopback audio device and judges the result by
 * measuring the rendered samples: loudness per channel, frequency and the number of playing
 * voices. The fixture fills a temporary assets folder with tones of known pitch and points the
 * engine at it, so a test can tell by ear, as it were, which clip was chosen. Tests reach the
 * manager through its single instance and name sounds by path and layer. Playback moves on only as
 * a test renders, so plays without a render between them start together, and a layer must be
 * stopped before the next measurement if its clip has not run out.
 */
#include "framework/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneEvents.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "framework/BtnClicked.h"
#include "framework/PathE.h"
#include "support/EngineFixture.h"
#include "support/LoopbackAudio.h"
#include "support/TempFolder.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace
{
using engine::LogLevel;
using loopback::Render;

// The fatal assertion leaves only this helper: a failed write marks the test as failed, but the
// calling SetUp goes on to its next line.
void WriteTone(const std::string& path, float hertz, float seconds)
{
    auto clip = loopback::Tone(hertz, seconds, 0.3f);
    ASSERT_TRUE(engine::Files::WriteAllText(path, engine::AudioDecoder::EncodeWav(clip->Sound())));
}

// A scene, the loopback device and an assets folder with a few sounds.
class SoundManagerTest : public EngineFixture
{
protected:
    // The device is opened before a test can play anything, and the assets path is switched last,
    // once the files are in place.
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback(loopback::kRate));
        // Has to be read before SetAssets replaces it, since TearDown gives this path back to the
        // engine.
        oldAssets_ = engine::AppFolders::Assets();
        // 500 Hz and 1500 Hz lie far apart compared with the tolerances of 10 to 20 Hz used below,
        // so a measured frequency names the clip without doubt.
        WriteTone(assets_ / "Sound/sfx/ui.wav", 500, 0.5f);
        WriteTone(assets_ / "Sound/sfx/high.wav", 1500, 0.5f);
        WriteTone(assets_ / "Sound/sfx/break0.wav", 500, 0.5f);
        // copy_file does not create missing parent folders, so the music folder has to exist
        // first.
        std::filesystem::create_directories(assets_ / "Sound/bgm");
        std::filesystem::copy_file(std::string(RINGSHOT_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone440.ogg",
                                   assets_ / "Sound/bgm/Armor.ogg");
        engine::AppFolders::SetAssets(assets_.Path());
    }
    // The base fixture is taken down while the test's assets path and device are still in place.
    // The old path is back before the temporary folder, a member, is destroyed.
    void TearDown() override
    {
        EngineFixture::TearDown();
        engine::AppFolders::SetAssets(oldAssets_);
        engine::AudioDevice::Close();
    }

    static SoundManager& Manager() { return SoundManager::instance(); }
    // Only for layers 0 to layerCount - 1: for others GetLayerSource returns null, which is
    // dereferenced here.
    static int Voices(int layer) { return Manager().GetLayerSource(layer)->PlayingVoices(); }

    TempFolder assets_;
    std::string oldAssets_;
};

// Placing the component in a scene does not register it. The first call of instance() finds the
// placed one and adopts it instead of making another, and HasInstance only reports, without
// triggering that search.
TEST_F(SoundManagerTest, BecomesTheInstanceOnlyAtItsFirstUse)
{
    engine::SceneObject* object = engine::Scene::Current().CreateObject("Audio");
    SoundManager* placed = object->AddComponent<SoundManager>();
    EXPECT_FALSE(SoundManager::HasInstance());
    EXPECT_EQ(&SoundManager::instance(), placed);
    EXPECT_TRUE(SoundManager::HasInstance());
}

TEST_F(SoundManagerTest, AClipIsLoadedOncePerPathAndCachedUntilASceneLoad)
{
    const std::string ui = PathE::toSoundPath("ui");
    Manager().PlayEffectOneShot(ui, SoundLayer::SoundOnce, false);
    EXPECT_EQ(Manager().CachedClipCount(), 1u);
    // Later plays take the cached clip: the file is not read again.
    std::filesystem::remove(assets_ / "Sound/sfx/ui.wav");
    // Made after the first play, so the empty log checked below speaks for the cached play alone.
    engine::LogCapture log;
    Manager().PlayEffectOneShot(ui, SoundLayer::SoundOnce, false);
    // Nothing was rendered between the two plays, so the first voice is still sounding beside the
    // second.
    EXPECT_EQ(Voices(SoundLayer::SoundOnce), 2);
    EXPECT_EQ(Manager().CachedClipCount(), 1u);
    EXPECT_TRUE(log.Text().empty());

    // Only an enabled manager listens for scene loads.
    Manager().SetEnabled(false);
    engine::SceneEvents::sceneLoaded.Raise();
    EXPECT_EQ(Manager().CachedClipCount(), 1u);
    Manager().SetEnabled(true);
    engine::SceneEvents::sceneLoaded.Raise();
    EXPECT_EQ(Manager().CachedClipCount(), 0u);
    // The file was deleted above, so a warning here proves that the scene load really dropped the
    // clip and that this play went back to the disk.
    Manager().PlayEffectOneShot(ui, SoundLayer::SoundOnce, false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "没有找到音效Sound/sfx/ui"));
}

// A failed lookup is not remembered: two plays give two warnings and the cache stays at zero, so a
// sound added later could still be found.
TEST_F(SoundManagerTest, AMissingSoundWarnsAtEveryPlayAndPlaysNothing)
{
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i)
    {
        Manager().PlayEffectOneShot(PathE::toSoundPath("nothing"), SoundLayer::SoundOnce, false);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("没有找到音效Sound/sfx/nothing"));
    EXPECT_EQ(Manager().CachedClipCount(), 0u);
    EXPECT_EQ(Voices(SoundLayer::SoundOnce), 0);
}

TEST_F(SoundManagerTest, OneShotsOverlapWhilePlayEffectReplacesOnlyWhatItPlayed)
{
    Manager().PlayEffectOneShot(PathE::toSoundPath("ui"), SoundLayer::SoundOnce, false);
    // Loudness of a single voice, the reference for the doubled one below.
    double one = Render(0.05f).Rms(0);
    Manager().Stop(SoundLayer::SoundOnce);

    Manager().PlayEffectOneShot(PathE::toSoundPath("ui"), SoundLayer::SoundOnce, false);
    Manager().PlayEffectOneShot(PathE::toSoundPath("ui"), SoundLayer::SoundOnce, false);
    // Two copies of one tone that start together are in phase, so their amplitudes add and the
    // ratio is 2. A replaced voice would give 1.
    EXPECT_NEAR(Render(0.05f).Rms(0) / one, 2.0, 0.05);
    Manager().Stop(SoundLayer::SoundOnce);

    // Two plays on one layer: the second cuts the first, a one-shot on that layer plays on.
    Manager().PlayEffect(PathE::toSoundPath("ui"), SoundLayer::Sound, false);
    Manager().PlayEffect(PathE::toSoundPath("high"), SoundLayer::Sound, false);
    EXPECT_EQ(Voices(SoundLayer::Sound), 1);
    EXPECT_NEAR(Render(0.1f).Frequency(), 1500, 20);
    Manager().PlayEffectOneShot(PathE::toSoundPath("ui"), SoundLayer::Sound, false);
    Manager().PlayEffect(PathE::toSoundPath("high"), SoundLayer::Sound, false);
    // One voice is the one-shot, the other the newest PlayEffect. Three would mean the earlier
    // PlayEffect was not cut, one that the one-shot was cut too.
    EXPECT_EQ(Voices(SoundLayer::Sound), 2);
}

TEST_F(SoundManagerTest, BreakSoundsArePlacedByTheirLayersPan)
{
    Manager().SetPanStereoByLayer(SoundLayer::SoundLeft, -0.8f);
    Manager().SetPanStereoByLayer(SoundLayer::SoundRight, 0.8f);
    struct PlaceCase
    {
        int layer;
        const char* where;
    };
    const PlaceCase cases[] = {{SoundLayer::SoundLeft, "left"},
                               {SoundLayer::SoundRight, "right"},
                               {SoundLayer::SoundOnce, "centre"}};
    for (const PlaceCase& c : cases)
    {
        Manager().PlayEffectOneShot(PathE::toSoundPath("break0"), c.layer, false);
        auto rendered = Render(0.1f);
        // Left over right: above 1 the left channel is louder. The clip is the same in each case,
        // so only the layer's pan can move the value.
        double balance = rendered.Rms(0) / rendered.Rms(1);
        if (std::string(c.where) == "left")
        {
            EXPECT_GT(balance, 2.0);
        }
        else if (std::string(c.where) == "right")
        {
            EXPECT_LT(balance, 0.5);
        }
        else
        {
            EXPECT_NEAR(balance, 1.0, 0.01);
        }
        // Only 0.1 s of the 0.5 s clip was rendered; without the stop its rest would sound in the
        // next case.
        Manager().Stop(c.layer);
    }
    EXPECT_FLOAT_EQ(Manager().GetPanStereoByLayer(SoundLayer::SoundLeft), -0.8f);
}

TEST_F(SoundManagerTest, MusicLoopsOnItsLayerWithTheLayersPitchAndVolume)
{
    Manager().PlayMusic("Armor");
    Render(0.6f); // longer than the clip
    EXPECT_TRUE(Manager().GetLayerSource(SoundLayer::BGM)->IsPlaying());
    double level = Render(0.1f).Rms(0);
    EXPECT_GT(level, 0.01);

    Manager().SetPitchByLayer(SoundLayer::BGM, 1.5f);
    // This short render is thrown away, so the measured stretch starts after the change of pitch.
    // 440 Hz at pitch 1.5 gives 660 Hz.
    Render(0.01f);
    EXPECT_NEAR(Render(0.2f).Frequency(), 660, 15);
    Manager().SetPitchByLayer(SoundLayer::BGM, 1.0f);
    EXPECT_NEAR(Render(0.2f).Frequency(), 440, 10);

    Manager().SetMusicVolume(0.5f);
    // Turning down another layer must leave the music alone: the ratio below has to be 0.5, from
    // the music volume only.
    Manager().SetVolumeByLayer(SoundLayer::SoundOnce, 0.1f);
    Render(0.01f);
    EXPECT_NEAR(Render(0.1f).Rms(0) / level, 0.5, 0.03);
    EXPECT_FLOAT_EQ(Manager().GetVolumeByLayer(SoundLayer::BGM), 0.5f);

    Manager().StopMusic();
    EXPECT_LT(Render(0.05f).Rms(0), 1e-4);
}

TEST_F(SoundManagerTest, LayersOutsideZeroToSixChangeAndPlayNothing)
{
    // Every valid layer gets 0.7, so a call with a bad layer that wrote 1.0 into some valid one
    // would show in the loop at the end.
    for (int layer = 0; layer < SoundManager::layerCount; ++layer)
    {
        Manager().SetVolumeByLayer(layer, 0.7f);
    }
    // -1 and 7 are the first values outside the range on either side.
    for (int bad : {-1, 7, 9})
    {
        engine::LogCapture log;
        Manager().SetVolumeByLayer(bad, 1.0f);
        Manager().SetPitchByLayer(bad, 2.0f);
        Manager().SetPanStereoByLayer(bad, 1.0f);
        Manager().PlayEffect(PathE::toSoundPath("ui"), bad, true);
        Manager().PlayEffectOneShot(PathE::toSoundPath("ui"), bad, false);
        Manager().Stop(bad);
        EXPECT_EQ(Manager().GetVolumeByLayer(bad), 0.0f);
        EXPECT_EQ(Manager().GetLayerSource(bad), nullptr);
        // Six warnings match the six calls that change, play or stop. The capture is made anew for
        // each bad layer, so the counts do not add up.
        EXPECT_EQ(log.Count(LogLevel::Warning), 6) << bad;
    }
    for (int layer = 0; layer < SoundManager::layerCount; ++layer)
    {
        EXPECT_FLOAT_EQ(Manager().GetVolumeByLayer(layer), 0.7f) << layer;
        EXPECT_FLOAT_EQ(Manager().GetPitchByLayer(layer), 1.0f) << layer;
        EXPECT_EQ(Voices(layer), 0) << layer;
    }
    // The bad layer is turned down before the clip is loaded, so even the valid name "ui" leaves
    // no cache entry.
    EXPECT_EQ(Manager().CachedClipCount(), 0u);
    EXPECT_LT(Render(0.05f).Rms(0), 1e-4);
}

TEST_F(SoundManagerTest, ANameThatLeavesTheAssetsFolderIsRefused)
{
    // A real, playable file is put just outside the folder. The refusal therefore comes from the
    // path, not from a file that is absent.
    engine::Files::WriteAllText(assets_ / "../outside.wav", engine::Files::ReadAllText(assets_ / "Sound/sfx/ui.wav").value());
    engine::LogCapture log;
    Manager().PlayEffectOneShot("../outside", SoundLayer::SoundOnce, false);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Voices(SoundLayer::SoundOnce), 0);
}

TEST_F(SoundManagerTest, AButtonWithBtnClickedPlaysItsSoundOnTheEffectLayerAtEachClick)
{
    engine::SceneObject* object = engine::Scene::Current().CreateObject("Play");
    engine::Button* button = object->AddComponent<engine::Button>();
    object->AddComponent<BtnClicked>();
    engine::SceneObject* other = engine::Scene::Current().CreateObject("Quiet");
    engine::Button* high = other->AddComponent<engine::Button>();
    other->AddComponent<BtnClicked>()->sound_click = "high";
    // A BtnClicked without a Button beside it has to get through the step below without harm.
    engine::Scene::Current().CreateObject("NoButton")->AddComponent<BtnClicked>();
    Step();

    button->Press();
    button->Press();
    // Two quick presses overlap as two voices, so clicks are played as one-shots and do not cut
    // each other.
    EXPECT_EQ(Voices(SoundLayer::SoundOnce), 2);
    EXPECT_NEAR(Render(0.1f).Frequency(), 500, 10);
    // Silences the 500 Hz clicks, which would otherwise mix into the 1500 Hz measurement.
    Manager().Stop(SoundLayer::SoundOnce);
    high->Press();
    EXPECT_NEAR(Render(0.1f).Frequency(), 1500, 20);
}

TEST_F(SoundManagerTest, WithoutASoundDeviceTheGameCarriesOn)
{
    engine::AudioDevice::Open("no such sound device");
    // Starts after the failed opening, so messages from that are left out; the plays and the
    // volume change must add none.
    engine::LogCapture log;
    Manager().PlayMusic("Armor");
    Manager().PlayEffectOneShot(PathE::toSoundPath("ui"), SoundLayer::SoundOnce, false);
    Manager().SetVolumeByLayer(SoundLayer::SoundOnce, 0.5f);
    EXPECT_FLOAT_EQ(Manager().GetVolumeByLayer(SoundLayer::SoundOnce), 0.5f);
    EXPECT_EQ(Voices(SoundLayer::BGM), 0);
    EXPECT_TRUE(log.Text().empty());
}
} // namespace
