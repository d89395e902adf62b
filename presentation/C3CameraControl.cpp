/*
 * Moves the camera between the home view and the game views, and runs the colours, particles and
 * animations that go with each. A move is a tween whose completion callback starts the next stage:
 * MoveToGame leads to MoveToGamePoint, then MoveToGameAngle, which finally has the level
 * controller set up its centre. While the home panel is open, Update fades the scene from one
 * colour scheme to the next. The shared coloridx is chosen in SetMoveEffect from the level and
 * then decides which vortex, clip renderer and creation material are used, so it must be set
 * before those play.
 */
#include "presentation/C3CameraControl.h"

#include "data/ConfigControl.h"
#include "data/NewLevelValue.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "framework/CommonFunc.h"
#include "framework/PanelArgs.h"
#include "framework/UIPanelManager.h"
#include "gameplay/C3LevelPathItem.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/C3ColorControl.h"
#include "presentation/C3GameGrid.h"
#include "presentation/UVAnimation.h"
#include "screens/NewGamePanel.h"

#include <algorithm>

namespace
{
// Scheme indices run from 0 to 3.
constexpr int kSchemeCount = 4;
// Index in mat_createvortex_clip used for a gold centre whatever the scheme; it comes just after
// the entries for schemes 0 to 3.
constexpr int kGoldClipMaterial = 4;

// Scene references may name a component whose object was removed: every array read goes through this.
template <typename T> T* At(const std::vector<engine::Handle<T>>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
    {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].Get();
}

bool ActiveInScene(const engine::Component* component)
{
    return component != nullptr && component->gameObject() != nullptr && component->gameObject()->ActiveInHierarchy();
}

// Steps through the schemes in a ring: 0, 1, 2, 3, then 0 again.
int NextScheme(int scheme)
{
    return scheme + 1 >= kSchemeCount ? 0 : scheme + 1;
}

// Tests HasInstance first, so a scene without a panel manager counts as having no home panel open.
bool HomeIsOpen()
{
    return UIPanelManager::HasInstance() && UIPanelManager::instance().PanelIsOpen(PanelName::HomePanel);
}
} // namespace

const char* C3CameraControl::GridAnimationName(EGridAnimation state)
{
    switch (state)
    {
    case EGridAnimation::idle: return "idle";
    case EGridAnimation::taxian: return "taxian";
    case EGridAnimation::huifu: return "huifu";
    case EGridAnimation::toidle: return "toidle";
    case EGridAnimation::bodong: return "bodong";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "idle";
}

// Looks the camera up on first use and again whenever the handle no longer resolves. The result is
// null when this object has no camera, so callers must test it.
engine::Camera* C3CameraControl::camera3d()
{
    if (camera3d_.Get() == nullptr)
    {
        camera3d_ = engine::Handle<engine::Camera>(GetComponent<engine::Camera>());
    }
    return camera3d_.Get();
}

void C3CameraControl::OnEnable()
{
    // The callback captures this, so the connection must not outlive the enabled component;
    // OnDisable cuts it.
    gridEnd_ = C3GameGrid::eventGameGridEnd.Connect([this] { MoveToGameAngle(); });
}

void C3CameraControl::OnDisable()
{
    gridEnd_.Disconnect();
}

void C3CameraControl::Update()
{
    if (HomeIsOpen())
    {
        HomeColorStep(engine::Clock::DeltaTime());
    }
}

// Runs a two-phase cycle on one timer. While home_change_pregress is below 1 it fades from
// curcoloridx to nextcoloridx; after that it waits for time_wait_change and moves both indices on
// by one scheme. A length of zero or less finishes its phase in a single step.
void C3CameraControl::HomeColorStep(float dt)
{
    time_home_curchange += dt;
    if (home_change_pregress < 1.0f)
    {
        home_change_pregress = time_home_allchange > 0.0f ? time_home_curchange / time_home_allchange : 1.0f;
        UpdateHomeColor(curcoloridx, nextcoloridx, home_change_pregress);
        UpdateColor(curcoloridx, nextcoloridx, home_change_pregress);
        // The clip swaps halfway through the fade. Going from scheme 1 to 2, clip 1 plays up to
        // progress 0.5 and clip 2 from there on.
        PlayHomeClip(true, home_change_pregress <= 0.5f ? curcoloridx : nextcoloridx);
        if (home_change_pregress >= 1.0f)
        {
            // The wait phase uses the same timer, so it has to start again from zero.
            time_home_curchange = 0.0f;
        }
        return;
    }
    home_waite_pregress = time_wait_change > 0.0f ? time_home_curchange / time_wait_change : 1.0f;
    if (home_waite_pregress >= 1.0f)
    {
        home_waite_pregress = 0.0f;
        home_change_pregress = 0.0f;
        time_home_curchange = 0.0f;
        // The scheme just reached becomes the start of the next fade. After a fade from 2 to 3,
        // the pair becomes 3 and 0.
        curcoloridx = nextcoloridx;
        nextcoloridx = NextScheme(nextcoloridx);
    }
}

// ---- Moves ----

void C3CameraControl::MoveToGame(int level)
{
    StopAllRoutines();
    engine::SceneObject* self = Self();
    engine::SceneObject* enter = newpoint_gameenter.Get();
    const glm::vec3 target = enter != nullptr ? enter->GetTransform().Position() : self->GetTransform().Position();
    // Without the home view there is no approach to show, so the move takes zero time.
    const float time = HomeIsOpen() ? newtime_gamecenter : 0.0f;
    engine::Tween::Move(self, target, time).SetEase(engine::Ease::InCubic).OnComplete([this, level] {
        // Comes first because it sets coloridx from the level and repaints the scene before the
        // game panel opens.
        SetMoveEffect(true, level);
        UpdateParticleMeshType(level);
        NewCircleControl::instance().OpenFirstGrid();
        // Update runs the home colour cycle only while this panel is open, so closing it also
        // keeps that cycle from repainting the level's scheme.
        UIPanelManager::instance().ClosePanel(PanelName::HomePanel, {});
        SetActive(obj_homeModel, false);
        PlayHomeClip(false, 0);
        SetActive(obj_togame, true);
        UIPanelManager::instance().OpenPanel(PanelName::NewGamePanel, {level});
        MoveToGamePoint(0.0f);
    });
}

// Brings the camera to the centre point in the given time, then hands over to MoveToGameAngle. If
// the point is missing the target is the current position, so the chain still goes on.
void C3CameraControl::MoveToGamePoint(float time)
{
    NewCircleControl::instance().MapMoveRotate();
    engine::SceneObject* self = Self();
    engine::SceneObject* centre = newpoint_gamecenter.Get();
    const glm::vec3 target = centre != nullptr ? centre->GetTransform().Position() : self->GetTransform().Position();
    engine::Tween::Move(self, target, time).OnComplete([this] { MoveToGameAngle(); });
}

// Last stage of the approach, also run when C3GameGrid raises its grid end event. Rotation and
// movement share one duration, so the callback on the movement alone marks the end of both.
void C3CameraControl::MoveToGameAngle()
{
    engine::SceneObject* self = Self();
    engine::SceneObject* angle = newpoint_gameangle.Get();
    const glm::vec3 euler = angle != nullptr ? angle->GetTransform().EulerAngles() : self->GetTransform().EulerAngles();
    const glm::vec3 position = angle != nullptr ? angle->GetTransform().Position() : self->GetTransform().Position();
    engine::Tween::Rotate(self, euler, newtime_gameangle);
    engine::Tween::Move(self, position, newtime_gameangle).OnComplete([this] {
        SetMoveEffect(false, 0);
        PlayHomeClip(false, 0);
        // Left until the camera has arrived.
        NewCircleControl::instance().IniCenter();
    });
}

// Takes the level from NewGamePanel::CurBigLevel, which must already hold the new level when this
// is called, because colour and home clip are chosen from it at once.
void C3CameraControl::MoveToNextPoint()
{
    SetMoveEffect(true, NewGamePanel::CurBigLevel);
    UpdateParticleMeshType(NewGamePanel::CurBigLevel);
    engine::SceneObject* self = Self();
    engine::SceneObject* next = newpoint_gamenext.Get();
    const glm::vec3 target = next != nullptr ? next->GetTransform().Position() : self->GetTransform().Position();
    engine::Tween::Move(self, target, newtime_gamenext).SetEase(engine::Ease::InCubic).OnComplete([this] {
        if (engine::SceneObject* point = newpoint_gamenext.Get())
        {
            // Reads the point again at the end instead of using the target captured at the start,
            // so the camera stands at the point's present position before the jump to the centre.
            Self()->GetTransform().SetPosition(point->GetTransform().Position());
        }
        MoveToGamePoint(0.0f);
    });
}

void C3CameraControl::MoveToSettlement()
{
    engine::SceneObject* point = newpoint_gamesettlement.Get();
    // Without a settlement point the camera stays where it is.
    if (point == nullptr)
    {
        return;
    }
    engine::Tween::Rotate(Self(), point->GetTransform().EulerAngles(), newtime_gamesettlement);
    engine::Tween::Move(Self(), point->GetTransform().Position(), newtime_gamesettlement);
}

void C3CameraControl::MoveToHome()
{
    engine::SceneObject* self = Self();
    // Tweens still running on the camera would pull against the move home, so they are ended
    // before new ones start.
    engine::Tweens::KillTarget(self);
    NewCircleControl::instance().MapMoveRotate();
    if (engine::SceneObject* home = trans_homepoint.Get())
    {
        engine::Tween::Move(self, home->GetTransform().Position(), time_tohome);
        engine::Tween::Rotate(self, home->GetTransform().EulerAngles(), time_tohome);
    }
    SetActive(obj_togame, false);
    SetActive(obj_homeModel, true);
    SetActive(obj_togame, true);
    SetMoveEffect(false, 0);
    PlayHomeClip(true, coloridx);
    // Old and new scheme are the same and progress is 1, so the colours are set at once without a
    // fade.
    UpdateHomeColor(coloridx, coloridx, 1.0f);
    UpdateColor(coloridx, coloridx, 1.0f);
    home_waite_pregress = 0.0f;
    time_home_curchange = 0.0f;
    curcoloridx = nextcoloridx;
    // Puts the home cycle into its wait phase on the scheme now shown. With coloridx 2,
    // nextcoloridx is 2; when the wait ends, curcoloridx becomes 2 and nextcoloridx 3, so the next
    // fade starts from the visible colour.
    nextcoloridx = coloridx;
    home_change_pregress = 1.0f;
}

// Places the camera at the final game angle directly, without tweens or their callbacks, and
// applies the high quality setting first.
void C3CameraControl::EditorMoveGame()
{
    SetQuality(QualityEnum::HIGHT);
    if (engine::SceneObject* angle = newpoint_gameangle.Get())
    {
        Self()->GetTransform().SetEulerAngles(angle->GetTransform().EulerAngles());
        Self()->GetTransform().SetPosition(angle->GetTransform().Position());
    }
    NewCircleControl::instance().EditorIniCenter();
}

// ---- Scene state and animations ----

void C3CameraControl::SetHomeModelState(bool state)
{
    SetActive(obj_homeModel, state);
}

// Starts or stops the travel particles. When starting, a level above 0 also selects coloridx,
// while 0 or less keeps the present scheme; the repaint follows in both cases.
void C3CameraControl::SetMoveEffect(bool state, int level)
{
    if (state)
    {
        for (const auto& handle : particle_gameenter)
        {
            if (engine::ParticleSystem* particles = handle.Get())
            {
                particles->Play();
            }
        }
        if (level > 0)
        {
            coloridx = NewCircleControl::GetColorByLevel(level);
        }
        UpdateColor(coloridx, coloridx, 1.0f);
    }
    else
    {
        for (const auto& handle : particle_gameenter)
        {
            if (engine::ParticleSystem* particles = handle.Get())
            {
                particles->Stop();
            }
        }
    }
    for (const auto& handle : eff_homeclip)
    {
        if (engine::ParticleSystem* particles = handle.Get())
        {
            // The home clips are stopped whichever way state goes. A caller that wants one playing
            // must start it afterwards, as MoveToHome does through PlayHomeClip.
            particles->Stop();
            particles->Settings().prewarm = state;
        }
    }
}

// Leaves at most the clip at idx playing; with state false all of them stop and idx has no effect.
void C3CameraControl::PlayHomeClip(bool state, int idx)
{
    for (int i = 0; i < static_cast<int>(eff_homeclip.size()); ++i)
    {
        engine::ParticleSystem* particles = At(eff_homeclip, i);
        if (particles == nullptr)
        {
            continue;
        }
        if (state && i == idx)
        {
            // HomeColorStep calls this every frame of a fade, so a clip that is already running is
            // left alone.
            if (!particles->IsPlaying())
            {
                particles->Play();
            }
        }
        else if (particles->IsPlaying())
        {
            particles->Stop();
        }
    }
}

// Picks the home clip from the level's centre type.
void C3CameraControl::UpdateParticleMeshType(int biglevelid)
{
    int idx = 0;
    if (NewLevelValue* row = ConfigControl::instance().NewLevelConf().GetValueById(biglevelid))
    {
        idx = CommonFunc::CenterIdxByType(row->CenterType());
    }
    else
    {
        // A table replaced from the writable folder may lack the row: the first solid stands in.
        engine::Log::Info(engine::Format("C3CameraControl: big level {0} is not in the table; home clip 0", biglevelid));
    }
    for (const auto& handle : eff_homeclip)
    {
        if (engine::ParticleSystem* particles = handle.Get())
        {
            // Removes particles left from the previous clip, so old and new shapes do not show
            // together.
            particles->Clear();
        }
    }
    PlayHomeClip(true, idx);
}

// Common path for all grid clips. A null animator leaves cur_gridstate as it was, whereas a
// missing clip still records the new state, which PlayToIdle depends on.
void C3CameraControl::PlayGrid(engine::Animator* grid, EGridAnimation state, const std::string& clip)
{
    if (grid == nullptr)
    {
        return;
    }
    cur_gridstate = state;
    if (grid->HasState(clip))
    {
        grid->Play(clip);
    }
}

void C3CameraControl::PlayGameStart(engine::Animator* grid, int /*num*/)
{
    // Every stage opens with the first grid clip.
    PlayGrid(grid, EGridAnimation::taxian, engine::Format("{0}_{1}", GridAnimationName(EGridAnimation::taxian), 1));
}

void C3CameraControl::PlayBodong(engine::Animator* grid)
{
    PlayGrid(grid, EGridAnimation::bodong, "bodong");
}

void C3CameraControl::PlayToIdle(engine::Animator* grid)
{
    // The way back to idle applies only after the opening clip, so a call in any other state does
    // nothing.
    if (grid == nullptr || cur_gridstate != EGridAnimation::taxian)
    {
        return;
    }
    PlayGrid(grid, EGridAnimation::toidle, "toidle");
}

void C3CameraControl::PlayGameEnd(engine::Animator* grid)
{
    PlayGrid(grid, EGridAnimation::huifu, "huifu");
}

void C3CameraControl::PlayIdel(engine::Animator* grid)
{
    PlayGrid(grid, EGridAnimation::idle, "idle");
}

// Gives the grid animator of the path item now at the centre, or null without a level controller
// or a centre item. PlayGrid accepts that null.
engine::Animator* C3CameraControl::CurrentGrid()
{
    if (!NewCircleControl::HasInstance())
    {
        return nullptr;
    }
    C3LevelPathItem* point = NewCircleControl::instance().CurCenterPathItem();
    return point != nullptr ? point->centergrid.Get() : nullptr;
}

void C3CameraControl::SetVortexState(bool state)
{
    for (int i = 0; i < static_cast<int>(animator_vortex.size()); ++i)
    {
        if (engine::Animator* vortex = At(animator_vortex, i))
        {
            // Only the vortex of the current scheme can be active; with state false every one is
            // switched off. Call it again after coloridx changes, since nothing here follows that
            // change.
            vortex->gameObject()->SetActive(state && i == coloridx);
        }
    }
}

void C3CameraControl::PlayVortex(const char* state)
{
    engine::Animator* vortex = At(animator_vortex, coloridx);
    // Plays only on an animator active in the scene that has the state. An index without a vortex
    // gives null from At and is refused here too.
    if (ActiveInScene(vortex) && vortex->HasState(state))
    {
        vortex->Play(state);
    }
}

void C3CameraControl::PlayVortexIdel()
{
    PlayVortex("xingyun_idle");
}

void C3CameraControl::PlayVortexExpedite()
{
    PlayVortex("xingyun_speed");
}

void C3CameraControl::PlayVortexClose()
{
    PlayVortex("xingyun_close");
}

void C3CameraControl::PlayBorder(const char* state)
{
    engine::Animator* border = animator_border.Get();
    if (ActiveInScene(border) && border->HasState(state))
    {
        border->Play(state);
    }
}

void C3CameraControl::PlayBorderOpen()
{
    PlayBorder("border_open");
}

void C3CameraControl::PlayBorderClose()
{
    PlayBorder("border_close");
}

// Prepares the creation effect for num rings: picks the clip material, sizes the circle, shows the
// vortex of the current scheme and lines up the ring particles with the level's circles.
void C3CameraControl::PlayCreateVortex(int num)
{
    const int c = coloridx;
    // Loads the materials on first use and again if the number of names changes. An empty name is
    // stored as null, so positions still match the name list.
    if (createvortexMaterials_.size() != mat_createvortex_clip.size())
    {
        createvortexMaterials_.clear();
        for (const std::string& name : mat_createvortex_clip)
        {
            createvortexMaterials_.push_back(name.empty() ? nullptr : engine::Material::Load(name));
        }
    }
    const bool gold = NewCircleControl::instance().CurIsGoldCenter();
    // A gold centre uses material 4 under every scheme, while the renderer is still chosen by
    // scheme. For scheme 2 that is renderer 2 with material 4.
    const int materialIdx = gold ? kGoldClipMaterial : c;
    if (engine::Renderer* renderer = At(renderer_createvortex_clip, c))
    {
        if (materialIdx < static_cast<int>(createvortexMaterials_.size()) &&
            createvortexMaterials_[static_cast<std::size_t>(materialIdx)])
        {
            renderer->SetSharedMaterial(createvortexMaterials_[static_cast<std::size_t>(materialIdx)]);
        }
    }
    if (engine::ParticleSystem* circle = At(particle_createcortex_circle, c))
    {
        // The size grows by 2 for each ring: 1 ring gives 5, 3 rings give 9.
        circle->SetStartSize(static_cast<float>(num * 2 + 3));
    }
    bool shown = false;
    for (int i = 0; i < static_cast<int>(obj_createvortex.size()); ++i)
    {
        if (engine::SceneObject* vortex = obj_createvortex[static_cast<std::size_t>(i)].Get())
        {
            vortex->SetActive(false);
            if (i == c)
            {
                // Switched off just before, so a vortex that was already active is enabled afresh.
                vortex->SetActive(true);
                shown = true;
            }
        }
    }
    const NewCircleControl& control = NewCircleControl::instance();
    // Stops at the shorter of num and the list. Slots from num upwards are not touched here;
    // CloseCreateVortex switches them all off.
    for (int i = 0; i < num && i < static_cast<int>(particle_createcircle.size()); ++i)
    {
        engine::ParticleSystem* particles = At(particle_createcircle, i);
        if (particles == nullptr)
        {
            continue;
        }
        if (engine::SceneObject* parent = particles->gameObject()->Parent())
        {
            // The level controller counts circles from 1, so particle slot 0 takes the angles of
            // circle 1.
            parent->GetTransform().SetEulerAngles(control.GetEulerAngles(i + 1));
        }
        // A circle that does not exist in this level gets no creation particles.
        particles->gameObject()->SetActive(control.GetCircleItemExisting(i + 1));
    }
    if (!shown)
    {
        // The clip's events open the rings and switch play on; without the vortex of this scheme the
        // stage would wait for ever, so it opens at once.
        engine::Log::Warning(engine::Format("C3CameraControl: no creation vortex for scheme {0}; the rings open at once", c));
        NewCircleControl::instance().OpenAllCircle();
        NewCircleControl::instance().CloseCreateEffect();
    }
}

void C3CameraControl::SetCreatecircleByIdx(int idx, bool state)
{
    if (engine::ParticleSystem* particles = At(particle_createcircle, idx))
    {
        particles->gameObject()->SetActive(state);
    }
}

void C3CameraControl::CloseCreateVortex()
{
    for (const engine::ObjectRef& ref : obj_createvortex)
    {
        SetActive(ref, false);
    }
    for (const auto& handle : particle_createcircle)
    {
        if (engine::ParticleSystem* particles = handle.Get())
        {
            particles->gameObject()->SetActive(false);
        }
    }
}

// Applies a quality level in order: post effects, grid background, glass shader, then the
// controllers that hold their own glass. High and middle share a glass shader and differ in the
// post effects, which only high turns on.
void C3CameraControl::SetQuality(QualityEnum q)
{
    if (quality == nullptr)
    {
        if (engine::Camera* camera = camera3d())
        {
            // Points into the camera component, so it is valid only as long as that camera exists.
            quality = &camera->postEffects;
        }
    }
    if (quality != nullptr)
    {
        quality->enabled = q == QualityEnum::HIGHT;
    }
    if (engine::SceneObject* grid = obj_gridbg.Get())
    {
        grid->SetActive(false);
    }
    const char* shaderName = nullptr;
    switch (q)
    {
    case QualityEnum::MIDDLE:
    case QualityEnum::HIGHT: shaderName = "Custom/MyGlass"; break;
    case QualityEnum::LOW: shaderName = "Custom/MyGlassLow"; break;
    }
    // An unknown value leaves here before any material or controller is touched, but post effects
    // and grid background have been switched off by then.
    if (shaderName == nullptr)
    {
        engine::Log::Info(engine::Format("C3CameraControl: quality {0} is none of the three; glass unchanged",
                                         static_cast<int>(q)));
        return;
    }
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find(shaderName);
    for (const auto& material : AllGlass)
    {
        if (material)
        {
            material->SetShader(shader);
        }
    }
    // The glass parameter sets of the new quality go with the shader.
    C3ColorControl::instance().UpdateQuality(q, shader);
    // The level controller's pooled glass and model materials follow; it is only asked when the
    // field is in the scene, so applying a quality never builds a level controller.
    if (NewCircleControl::HasInstance())
    {
        NewCircleControl::instance().UpdateQuality(shader);
    }
    engine::Log::Info(engine::Format("Render quality {0}: glass shader {1}, post effects {2}", static_cast<int>(q),
                                     shaderName, q == QualityEnum::HIGHT ? "on" : "off"));
}

void C3CameraControl::UpdateColor(int old, int cur, float progress)
{
    // The scheme controller recolours the scene (and the grid background) as it hears this.
    eventUpdateColor.Raise(old, cur, progress);
    // Must follow the event: it reads back the tint that the listeners have just written to the
    // grid material.
    CopyGridTint();
}

void C3CameraControl::CopyGridTint()
{
    // Checked first so that a scene without scrollers never loads the grid material.
    if (uvAnimation.empty())
    {
        return;
    }
    std::shared_ptr<engine::Material> grid = LoadedMaterial(mat_gridbg);
    if (!grid)
    {
        return;
    }
    const glm::vec4 tint = grid->GetVector("_TintColor");
    for (const auto& handle : uvAnimation)
    {
        if (UVAnimation* scroll = handle.Get())
        {
            scroll->matDefaultColor = tint;
        }
    }
}

// Recolours the home model and its centre. Without a colour controller it does nothing.
void C3CameraControl::UpdateHomeColor(int old, int to, float progress)
{
    if (!C3ColorControl::HasInstance())
    {
        return;
    }
    C3ColorControl& colors = C3ColorControl::instance();
    for (const std::string& name : mat_homemodel)
    {
        // The colour controller receives both scheme indices raised by 2: a fade from scheme 0 to
        // 1 is passed as 2 to 3, and scheme 3 as 5.
        colors.ChangeGlassMaterialColor(LoadedMaterial(name).get(), old + 2, to + 2, progress);
    }
    colors.ChangeGlassMaterialColor_HomeCenter(LoadedMaterial(mat_homecenter).get(), old + 2, to + 2, progress);
}

// Loads each name once and returns the same material from then on, so colours written by one
// method are seen by the others. The result is null for an empty name or a failed load.
std::shared_ptr<engine::Material> C3CameraControl::LoadedMaterial(const std::string& name)
{
    if (name.empty())
    {
        return nullptr;
    }
    for (const auto& [known, material] : materials_)
    {
        if (known == name)
        {
            return material;
        }
    }
    // Kept even when missing, so a bad name logs once.
    materials_.emplace_back(name, engine::Material::Load(name));
    return materials_.back().second;
}

// Fades one colour property of the grid background over time seconds, one step per frame. The
// material argument is ignored; mat_gridbg is always the one changed.
engine::Routine C3CameraControl::ChangeMaterialColor(engine::Material* /*mat*/, const std::string& colorname,
                                                     float time, glm::vec4 endcolor)
{
    std::shared_ptr<engine::Material> grid = LoadedMaterial(mat_gridbg);
    if (grid)
    {
        const glm::vec4 start = grid->GetVector(colorname);
        float elapsed = 0.0f;
        while (elapsed < time)
        {
            // A straight blend: with time 2 and elapsed 0.5, a quarter of the way from start to
            // endcolor. A time of zero or less skips the loop, so the division is never reached.
            const glm::vec4 blend = start + (endcolor - start) * (elapsed / time);
            grid->SetVector(colorname, blend);
            for (const auto& handle : uvAnimation)
            {
                if (UVAnimation* scroll = handle.Get())
                {
                    // Kept equal to the material, so the scrollers' stored colour follows the
                    // fade.
                    scroll->matDefaultColor = blend;
                }
            }
            co_await engine::NextFrame{};
            elapsed += engine::Clock::DeltaTime();
        }
        // The last step in the loop falls short of the end, so the exact colour is written once
        // more.
        grid->SetVector(colorname, endcolor);
        for (const auto& handle : uvAnimation)
        {
            if (UVAnimation* scroll = handle.Get())
            {
                scroll->matDefaultColor = endcolor;
            }
        }
    }
    // Cleared even when the grid material could not be loaded.
    cor_changeMatColor = 0;
}

// Skips what is left of the current fade or wait and begins a fade from the present target scheme
// to the one after it. The pair 0 and 1 becomes 1 and 2.
void C3CameraControl::RestHomeChangeProgress()
{
    home_change_pregress = 0.0f;
    home_waite_pregress = 0.0f;
    time_home_curchange = 0.0f;
    curcoloridx = nextcoloridx;
    nextcoloridx = NextScheme(nextcoloridx);
}

// The ByName methods are registered under the plain names. This one and the four after it supply
// the current grid's animator, so a caller by name need not pass one.
void C3CameraControl::PlayGameStartByName(int num)
{
    PlayGameStart(CurrentGrid(), num);
}
void C3CameraControl::PlayBodongByName()
{
    PlayBodong(CurrentGrid());
}
void C3CameraControl::PlayToIdleByName()
{
    PlayToIdle(CurrentGrid());
}
void C3CameraControl::PlayGameEndByName()
{
    PlayGameEnd(CurrentGrid());
}
void C3CameraControl::PlayIdelByName()
{
    PlayIdel(CurrentGrid());
}
// Takes an integer in place of a bool; any value other than 0 means on.
void C3CameraControl::SetVortexStateByName(int state)
{
    SetVortexState(state != 0);
}
void C3CameraControl::SetHomeModelStateByName(int state)
{
    SetHomeModelState(state != 0);
}
// Only ever switches off; idx is the list position counted from 0, and one outside the list is
// ignored.
void C3CameraControl::CloseCreatecircleByName(int idx)
{
    SetCreatecircleByIdx(idx, false);
}

void RegisterC3CameraControl()
{
    using C = C3CameraControl;
    // The strings are the names that callers and stored data must use. For the ByName methods they
    // differ from the C++ names: "CloseCreatecircle" reaches CloseCreatecircleByName.
    engine::TypeRegistry::Register<C3CameraControl>("C3CameraControl")
        .Field("time_home_allchange", &C::time_home_allchange)
        .Field("time_wait_change", &C::time_wait_change)
        .Field("obj_gridbg", &C::obj_gridbg)
        .Field("trans_homepoint", &C::trans_homepoint)
        .Field("time_tohome", &C::time_tohome)
        .Field("obj_togame", &C::obj_togame)
        .Field("particle_gameenter", &C::particle_gameenter)
        .Field("obj_createvortex", &C::obj_createvortex)
        .Field("mat_createvortex_clip", &C::mat_createvortex_clip)
        .Field("renderer_createvortex_clip", &C::renderer_createvortex_clip)
        .Field("particle_createcortex_circle", &C::particle_createcortex_circle)
        .Field("particle_createcircle", &C::particle_createcircle)
        .Field("animator_vortex", &C::animator_vortex)
        .Field("animator_border", &C::animator_border)
        .Field("obj_homeModel", &C::obj_homeModel)
        .Field("eff_homeclip", &C::eff_homeclip)
        .Field("newpoint_gameenter", &C::newpoint_gameenter)
        .Field("newpoint_gamecenter", &C::newpoint_gamecenter)
        .Field("newtime_gamecenter", &C::newtime_gamecenter)
        .Field("newpoint_gameangle", &C::newpoint_gameangle)
        .Field("newtime_gameangle", &C::newtime_gameangle)
        .Field("newpoint_gamenext", &C::newpoint_gamenext)
        .Field("newtime_gamenext", &C::newtime_gamenext)
        .Field("newpoint_gamesettlement", &C::newpoint_gamesettlement)
        .Field("newtime_gamesettlement", &C::newtime_gamesettlement)
        .Field("coloridx", &C::coloridx)
        .Field("mat_homemodel", &C::mat_homemodel)
        .Field("mat_homecenter", &C::mat_homecenter)
        .Field("mat_gridbg", &C::mat_gridbg)
        .Field("uvAnimation", &C::uvAnimation)
        .Method("MoveToGame", &C::MoveToGame)
        .Method("MoveToGamePoint", &C::MoveToGamePoint)
        .Method("MoveToGameAngle", &C::MoveToGameAngle)
        .Method("MoveToNextPoint", &C::MoveToNextPoint)
        .Method("MoveToSettlement", &C::MoveToSettlement)
        .Method("MoveToHome", &C::MoveToHome)
        .Method("EditorMoveGame", &C::EditorMoveGame)
        .Method("UpdateParticleMeshType", &C::UpdateParticleMeshType)
        .Method("PlayVortexIdel", &C::PlayVortexIdel)
        .Method("PlayVortexExpedite", &C::PlayVortexExpedite)
        .Method("PlayVortexClose", &C::PlayVortexClose)
        .Method("PlayBorderOpen", &C::PlayBorderOpen)
        .Method("PlayBorderClose", &C::PlayBorderClose)
        .Method("PlayCreateVortex", &C::PlayCreateVortex)
        .Method("CloseCreateVortex", &C::CloseCreateVortex)
        .Method("RestHomeChangeProgress", &C::RestHomeChangeProgress)
        .Method("PlayGameStart", &C::PlayGameStartByName)
        .Method("PlayBodong", &C::PlayBodongByName)
        .Method("PlayToIdle", &C::PlayToIdleByName)
        .Method("PlayGameEnd", &C::PlayGameEndByName)
        .Method("PlayIdel", &C::PlayIdelByName)
        .Method("SetVortexState", &C::SetVortexStateByName)
        .Method("SetHomeModelState", &C::SetHomeModelStateByName)
        .Method("CloseCreatecircle", &C::CloseCreatecircleByName);
}
