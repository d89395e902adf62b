/*
 * Renders one skin model at a time into a picture for the shop or the single-skin dialog. OnCreate
 * sets up the rig: one camera, two pictures, a root for each use and a holder template. The two
 * views share the camera, so ShowSkin and ShowOneSkin switch its target picture and swap the
 * active root. ShowHolder then finds or builds the skin's holder below that root, and curSkin
 * follows the effect on show. Closing just stops the camera; the holders stay for the next time.
 */
#include "screens/SkinCameraController.h"

#include "data/BulletSkinConfig.h"
#include "data/ConfigControl.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "framework/CommonFunc.h"
#include "gameplay/FieldLayers.h"
#include "presentation/BulletEffect.h"

#include <algorithm>
#include <string>

namespace
{
// Far below the field, where no other camera looks.
constexpr glm::vec3 kRigPosition{0.0f, -200.0f, 0.0f};
constexpr int kPictureSize = 320;

// Searches direct children and returns the first match; a null parent skips the loop and gives
// null.
engine::SceneObject* ChildNamed(engine::SceneObject* parent, const std::string& name)
{
    for (int i = 0; parent != nullptr && i < parent->ChildCount(); ++i)
    {
        if (parent->GetChild(i)->Name() == name)
        {
            return parent->GetChild(i);
        }
    }
    return nullptr;
}
} // namespace

void SkinCameraController::OnCreate()
{
    AppyInstance();
    // One missing piece is enough: BuildRig makes and assigns the camera, both roots, the template
    // and both pictures together.
    if (_skincamera.IsNull() || parent_shop.IsNull() || parent_one.IsNull())
    {
        BuildRig();
    }
}

void SkinCameraController::BuildRig()
{
    engine::Scene& scene = GetObject()->GetScene();
    engine::SceneObject* rig = scene.CreateObject("SkinPreview");
    rig->GetTransform().SetPosition(kRigPosition);
    engine::SceneObject* eye = scene.CreateObject("SkinCamera", rig);
    // Models stand at the rig's origin, 1.05 from the eye and so well inside the clip range of 0.1
    // to 5. At that distance a 30 degree angle spans about 0.56 units, which limits how large a
    // model can be before it is cut off.
    eye->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.05f});
    eye->SetLayer(FieldLayers::BulletEffect);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    camera->nearClip = 0.1f;
    camera->farClip = 5.0f;
    // The camera draws this one layer, which is why ShowHolder moves each new model onto it; a
    // model left on another layer would be absent from the picture.
    camera->cullingMask = FieldLayers::Mask(FieldLayers::BulletEffect);
    camera->clearMode = engine::ClearMode::SolidColour;
    camera->backgroundColour = {0.07f, 0.05f, 0.2f, 1.0f};
    camera->depth = -50.0f;
    // Off until one of the Show methods turns it on, so no preview is rendered while nobody looks
    // at it.
    camera->SetEnabled(false);
    _skincamera = engine::Handle<engine::Camera>(camera);
    RT_skinshop = std::make_shared<engine::RenderTexture>(kPictureSize, kPictureSize);
    RT_oneskin = std::make_shared<engine::RenderTexture>(kPictureSize, kPictureSize);
    camera->targetTexture = RT_skinshop.get();

    engine::SceneObject* shop = scene.CreateObject("parent_shop", rig);
    engine::SceneObject* one = scene.CreateObject("parent_one", rig);
    one->SetActive(false);
    parent_shop = shop->Ref();
    parent_one = one->Ref();
    engine::SceneObject* holder = scene.CreateObject("bulletitem", rig);
    scene.CreateObject("effrotate", holder);
    // The template stays inactive so that it does not appear in the picture; ShowHolder activates
    // each clone itself.
    holder->SetActive(false);
    obj_bulletitem = holder->Ref();
}

engine::Camera* SkinCameraController::SkinCamera()
{
    return _skincamera.Get();
}

// Gives whichever picture the camera draws into at the moment, so after ShowOneSkin this is the
// dialog's picture and not the shop's.
const engine::Texture* SkinCameraController::SkinTexture()
{
    engine::Camera* camera = SkinCamera();
    return camera != nullptr ? camera->targetTexture : nullptr;
}

const engine::Texture* SkinCameraController::OneSkinTexture() const
{
    return RT_oneskin.get();
}

void SkinCameraController::ShowSkin()
{
    if (engine::Camera* camera = SkinCamera())
    {
        camera->targetTexture = RT_skinshop.get();
        camera->SetEnabled(true);
    }
    if (engine::SceneObject* one = parent_one.Get())
    {
        one->SetActive(false);
    }
    if (engine::SceneObject* shop = parent_shop.Get())
    {
        shop->SetActive(true);
    }
}

void SkinCameraController::CloseSkin()
{
    if (engine::Camera* camera = SkinCamera())
    {
        // Target picture, roots and holders are left as they are, so a later Show call can reuse
        // the models at once.
        camera->SetEnabled(false);
    }
}

void SkinCameraController::CloseOneSkin()
{
    CloseSkin();
}

void SkinCameraController::CloseOneSkinShop()
{
    CloseSkin();
}

engine::SceneObject* SkinCameraController::ShowHolder(std::vector<engine::ObjectRef>& list, engine::SceneObject* root,
                                                      int skinid, bool& created)
{
    created = false;
    // Dead references have to go first: the loop and the search below use Get() without testing
    // for null.
    std::erase_if(list, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
    for (const engine::ObjectRef& ref : list)
    {
        ref.Get()->SetActive(false);
    }
    // The skin id as text serves as the key: skin 12 is looked up as a holder named "12". Renaming
    // a holder elsewhere would make the search miss it and build a second one.
    const std::string name = std::to_string(skinid);
    auto found = std::find_if(list.rbegin(), list.rend(), [&](const engine::ObjectRef& ref) { return ref.Get()->Name() == name; });
    if (found != list.rend())
    {
        found->Get()->SetActive(true);
        return found->Get();
    }
    const engine::SceneObject* templ = obj_bulletitem.Get();
    if (root == nullptr || templ == nullptr)
    {
        // By now the other holders are already hidden, so a failure here leaves the view empty,
        // not showing the previous skin.
        return nullptr;
    }
    engine::SceneObject* holder = engine::Templates::Clone(*templ, root);
    holder->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    holder->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    const BulletSkinValue* row = ConfigControl::instance().BulletSkinConf().GetValueById(skinid);
    // A row whose res is "abc" leads to the template "effect/abc_distance".
    const std::string model = row != nullptr ? engine::Format("effect/{0}_distance", row->res) : std::string();
    // A missing model leaves an empty holder: the preview shows nothing for that skin.
    if (row != nullptr && engine::Templates::Exists(model))
    {
        if (engine::SceneObject* instance = engine::Templates::Instantiate(model, ChildNamed(holder, "effrotate")))
        {
            instance->GetTransform().SetLocalScale(glm::vec3(1.25f));
            CommonFunc::SetLayer(&instance->GetTransform(), FieldLayers::BulletEffect);
        }
    }
    // A holder without a model is named and listed too, so the next request for that skin finds it
    // and does not try to build it again.
    holder->SetName(name);
    holder->SetActive(true);
    list.push_back(holder->Ref());
    created = true;
    return holder;
}

// The target picture is not set here, so ShowSkin has to come first if the dialog was the last to
// use the camera.
void SkinCameraController::ShowOneSkinShop(int skinid, bool isUnlock)
{
    if (engine::Camera* camera = SkinCamera())
    {
        camera->SetEnabled(true);
    }
    if (engine::SceneObject* one = parent_one.Get())
    {
        one->SetActive(false);
    }
    if (engine::SceneObject* shop = parent_shop.Get())
    {
        shop->SetActive(true);
    }
    bool created = false;
    engine::SceneObject* holder = ShowHolder(shopBulletList, parent_shop.Get(), skinid, created);
    BulletEffect* effect = holder != nullptr ? holder->GetComponentInChildren<BulletEffect>() : nullptr;
    // Assigned even when no effect was found, so curSkin does not go on pointing at the skin shown
    // before.
    curSkin = engine::Handle<BulletEffect>(effect);
    if (effect != nullptr)
    {
        // Runs on every call, also for a reused holder, since the skin may have been unlocked
        // since it was last shown.
        effect->SetShopShow(isUnlock);
    }
}

void SkinCameraController::ShowOneSkin(int skinid)
{
    if (engine::Camera* camera = SkinCamera())
    {
        camera->targetTexture = RT_oneskin.get();
        camera->SetEnabled(true);
    }
    if (engine::SceneObject* shop = parent_shop.Get())
    {
        shop->SetActive(false);
    }
    if (engine::SceneObject* one = parent_one.Get())
    {
        one->SetActive(true);
    }
    bool created = false;
    engine::SceneObject* holder = ShowHolder(bulletList, parent_one.Get(), skinid, created);
    BulletEffect* effect = holder != nullptr ? holder->GetComponentInChildren<BulletEffect>() : nullptr;
    curSkin = engine::Handle<BulletEffect>(effect);
    // The effect state is set once, when the holder is made; a reused holder is merely activated
    // again.
    if (effect != nullptr && created)
    {
        effect->SetEffectState(true, true, BulletEffect::ComboCount);
    }
}

void RegisterSkinCameraController()
{
    engine::TypeRegistry::Register<SkinCameraController>("SkinCameraController")
        .Field("parent_shop", &SkinCameraController::parent_shop)
        .Field("parent_one", &SkinCameraController::parent_one)
        .Field("obj_bulletitem", &SkinCameraController::obj_bulletitem);
}
