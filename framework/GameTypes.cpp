/*
 * Gathers the register functions of the game's modules into one sequence of plain calls. Control
 * passes from RegisterGameTypes to a module's function, which describes its class to the
 * TypeRegistry under a text name, with the fields and methods that can be reached by name;
 * RegisterDragOnePage shows the pattern. Some calls fan out further, as RegisterInterfaceTypes
 * does for the panels and layout helpers. Code that looks up a type's description depends on these
 * calls having run first.
 */
#include "framework/GameTypes.h"

#include "data/TestConfig.h"
#include "framework/BtnClicked.h"
#include "framework/InterfaceTypes.h"
#include "framework/MainMono.h"
#include "framework/SpriteControl.h"
#include "framework/ReflectionTool.h"
#include "framework/ResourceManager.h"
#include "framework/SoundManager.h"
#include "framework/TextTool.h"
#include "framework/TweenNumber.h"
#include "framework/UTimer.h"
#include "gameplay/ArcItem.h"
#include "gameplay/BulletPos.h"
#include "gameplay/C3Ball.h"
#include "gameplay/C3CreateVortexAnimator.h"
#include "gameplay/C3EffectPath.h"
#include "gameplay/C3GameNextPlay.h"
#include "gameplay/C3LevelPath.h"
#include "gameplay/C3LevelPathItem.h"
#include "gameplay/C3LevelState.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CenterBreak.h"
#include "gameplay/CenterItem.h"
#include "gameplay/CircleItem.h"
#include "gameplay/CircleMaker3D.h"
#include "gameplay/CreateMeshSegment.h"
#include "gameplay/GameFire.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/GameProp_Replace.h"
#include "gameplay/GamePropCube.h"
#include "gameplay/GamePropCubeItem.h"
#include "gameplay/GamePropReplaceEffect.h"
#include "gameplay/GridDissolve.h"
#include "gameplay/MoveToTranform.h"
#include "gameplay/NewCircleControl.h"
#include "gameplay/SetBallSpeed.h"
#include "gameplay/OneLevel.h"
#include "gameplay/SegmentColorGroupAndCombine.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "presentation/C3CameraControl.h"
#include "presentation/C3CameraDataTest.h"
#include "presentation/C3CameraRig.h"
#include "presentation/GameQuality.h"
#include "presentation/C3ColorControl.h"
#include "presentation/UVAnimation.h"
#include "presentation/GameCenterItem.h"
#include "presentation/SkyRotate.h"
#include "presentation/SkyColor.h"
#include "presentation/SceneWindmill.h"
#include "presentation/GameTrailItem.h"
#include "presentation/GameTrailBG.h"
#include "presentation/C3GameGrid.h"
#include "presentation/C3ChooseBG.h"
#include "presentation/PointItem.h"
#include "presentation/GameCreateGrid.h"
#include "presentation/AnimatorEvent.h"
#include "presentation/C3AnimatorCollapse.h"
#include "presentation/C3ChooseModelItem.h"
#include "presentation/TestShader.h"
#include "presentation/GameArcBreakEff.h"
#include "presentation/GameBoundaryLine.h"
#include "presentation/GameGoldBreakEff.h"
#include "presentation/GameTips.h"
#include "presentation/GameTipsItem.h"
#include "presentation/GamePropBreakEff.h"
#include "presentation/ParticleDestroySelf.h"
#include "screens/CircleMaskImage.h"
#include "screens/CircleShaderController.h"
#include "screens/GameFailAd.h"
#include "screens/GameOpenPanel.h"
#include "screens/GameWordTip.h"
#include "screens/HoldButton.h"
#include "screens/GameGoldPanel.h"
#include "screens/GameMaxScore.h"
#include "screens/GameScore.h"
#include "screens/GoldFlyPanel.h"
#include "screens/GuideManager.h"
#include "screens/GuidePanel.h"
#include "presentation/BulletEffect.h"
#include "presentation/UIClipable3DObject.h"
#include "presentation/UIScreenBlur.h"
#include "screens/NewSkinPanel.h"
#include "screens/SkinCameraController.h"
#include "screens/SkinItems.h"
#include "screens/SkinPanel.h"
#include "screens/LevelDrag.h"
#include "screens/LevelItem.h"
#include "screens/LevelPanel.h"
#include "screens/HomePanel.h"
#include "screens/NewGameFail.h"
#include "screens/NewGamePanel.h"
#include "screens/StarItem.h"
#include "screens/StoreItem.h"
#include "screens/DailyRewardPanel.h"
#include "screens/GetBallPanel.h"
#include "screens/GetMorePanel.h"
#include "screens/StorePanel.h"
#include "screens/AchievementPanel.h"
#include "platform/TestVibrator.h"
#include "screens/GameBtn.h"
#include "screens/GameLanguage.h"
#include "screens/GameRate.h"
#include "screens/GameSuccessful.h"
#include "screens/GameTitle.h"
#include "screens/GameTypeItem.h"
#include "screens/GameVibrate.h"
#include "screens/GameVolume.h"
#include "screens/SettingPanel.h"
#include "screens/SmallDialogs.h"

// A new component type needs its header in the include list and its call in this body. Forgetting
// the call still compiles, but the type then has no description in the registry, which shows only
// when something looks it up at run time. The explicit calls also tie each module to the program:
// a linker may leave out an object file of a static library when nothing refers to it, and
// self-registering globals in that file would vanish with it.
void RegisterGameTypes()
{
    // Game modules add their register calls here.
    RegisterUTimer();
    // The calls run one after another with no condition between them, and none of their results is
    // checked here, so a caller learns nothing from this function about a registration that went
    // wrong.
    RegisterTweenNumber();
    RegisterInlandSdkTools();
    RegisterSoundManager();
    RegisterResourceManager();
    // One call that covers thirteen register functions, among them those of DragOnePage and
    // EventPenetrate, so those types have no line of their own here. It also gives ResourceManager
    // the loader for sprites, so sprite paths cannot be loaded through that loader before this
    // point. A new panel or layout helper of the framework belongs in that function rather than in
    // this list.
    RegisterInterfaceTypes();
    RegisterReflectionTool();
    RegisterConfigTypes();
    RegisterBtnClicked();
    RegisterTextTool();
    RegisterC3SegmentPool();
    // This class and the two after it register through a static member function instead of a free
    // one, so a search for names starting with Register followed by the class name misses them.
    CreateMeshSegment::RegisterType();
    CircleMaker3D::RegisterType();
    SegmentColorGroupAndCombine::RegisterType();
    RegisterArcItem();
    RegisterCircleItem();
    RegisterOneLevel();
    RegisterCenterItem();
    RegisterCenterBreak();
    RegisterGridDissolve();
    RegisterNewCircleControl();
    RegisterC3PlayerControl();
    RegisterC3Ball();
    RegisterGameFire();
    RegisterGameProp_Break();
    RegisterGameProp_Replace();
    RegisterGamePropCube();
    RegisterGamePropCubeItem();
    RegisterGamePropReplaceEffect();
    RegisterC3LevelPath();
    RegisterC3LevelPathItem();
    RegisterC3LevelState();
    RegisterC3CreateVortexAnimator();
    RegisterC3EffectPath();
    RegisterMoveToTranform();
    RegisterC3GameNextPlay();
    RegisterBulletPos();
    RegisterSetBallSpeed();
    RegisterC3CameraControl();
    RegisterC3CameraDataTest();
    RegisterC3CameraRig();
    RegisterGameQuality();
    RegisterC3ColorControl();
    RegisterUVAnimation();
    RegisterGameCenterItem();
    RegisterSkyRotate();
    RegisterSkyColor();
    RegisterSceneWindmill();
    RegisterGameTrailItem();
    RegisterGameTrailBG();
    RegisterC3GameGrid();
    RegisterC3ChooseBG();
    RegisterPointItem();
    RegisterGameCreateGrid();
    RegisterAnimatorEvent();
    RegisterC3AnimatorCollapse();
    RegisterC3ChooseModelItem();
    RegisterTestShader();
    RegisterGameGoldBreakEff();
    RegisterGameTips();
    RegisterGameTipsItem();
    RegisterGameBoundaryLine();
    RegisterSpriteControl();
    RegisterGameArcBreakEff();
    RegisterGamePropBreakEff();
    RegisterParticleDestroySelf();
    RegisterHomePanel();
    RegisterNewGamePanel();
    RegisterNewGameFail();
    RegisterGameFailAd();
    RegisterGameOpenPanel();
    RegisterSettingPanel();
    RegisterGameVibrate();
    RegisterGameVolume();
    RegisterGameRate();
    RegisterGameBtn();
    RegisterGameSuccessful();
    RegisterGameTitle();
    RegisterGameTypeItem();
    RegisterGameLanguage();
    RegisterSmallDialogs();
    RegisterAchievementPanel();
    RegisterTestVibrator();
    RegisterGameWordTip();
    RegisterHoldButton();
    RegisterGameGoldPanel();
    RegisterGoldFlyPanel();
    RegisterStorePanel();
    RegisterStoreItem();
    RegisterGetMorePanel();
    RegisterGetBallPanel();
    RegisterDailyRewardPanel();
    RegisterGameScore();
    RegisterStarItem();
    RegisterGameMaxScore();
    RegisterMainMono();
    RegisterGameADManager();
    RegisterCircleMaskImage();
    RegisterCircleShaderController();
    RegisterGuidePanel();
    RegisterGuideManager();
    RegisterLevelDrag();
    RegisterSkinCameraController();
    RegisterSkinItems();
    RegisterSkinPanel();
    RegisterNewSkinPanel();
    RegisterBulletEffect();
    // These two functions live in a namespace and need the qualified name. No included header is
    // called UIClipping, so look the second one up by its function name.
    Meravine::Components::RegisterUIScreenBlur();
    Meravine::Components::RegisterUIClipping();
    // The plural is part of the function's name, although the included header is LevelItem.h.
    RegisterLevelItems();
    RegisterLevelPanel();
}
