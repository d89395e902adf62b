/*
 * Plays a grid's dissolve by switching its renderer between two private material copies and
 * starting the matching animator clip. Every entry point first makes sure through FindParts that
 * the parts are there. The closing clip is meant to end in EndClose, which puts the open material
 * back and hides the parent, leaving the grid ready to be opened again.
 */
#include "gameplay/GridDissolve.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// Each part is fetched only while it is missing, so repeated calls are cheap and a material that
// failed to load is tried again.
void GridDissolve::FindParts()
{
    if (!animator_)
    {
        animator_ = GetComponent<engine::Animator>();
    }
    if (!renderer_)
    {
        renderer_ = GetComponent<engine::MeshRenderer>();
    }
    // Each grid dissolves on its own copy, so one grid's state never shows on another.
    if (!openMaterial_ && !mat_open.empty())
    {
        if (auto loaded = engine::Material::Load(mat_open))
        {
            openMaterial_ = std::make_shared<engine::Material>(*loaded);
        }
    }
    if (!closeMaterial_ && !mat_close.empty())
    {
        if (auto loaded = engine::Material::Load(mat_close))
        {
            closeMaterial_ = std::make_shared<engine::Material>(*loaded);
        }
    }
}

void GridDissolve::SetMaterial(const std::string& name)
{
    FindParts();
    if (engine::MeshRenderer* renderer = renderer_.Get())
    {
        // Any name other than mat_close selects the open copy. If that copy is missing, the
        // renderer keeps what it has.
        const auto& material = name == mat_close ? closeMaterial_ : openMaterial_;
        if (material)
        {
            renderer->SetSharedMaterial(material);
        }
    }
}

void GridDissolve::OnEnable()
{
    SetMaterial(mat_open);
    if (openMaterial_)
    {
        // Zero is also the mark by which PlayClose recognises a grid that was never opened.
        openMaterial_->SetFloat("_Amount", 0.0f);
    }
}

void GridDissolve::PlayOpen()
{
    SetMaterial(mat_open);
    if (engine::Animator* animator = animator_.Get(); animator && animator->GetObject()->ActiveInHierarchy())
    {
        animator->Play("open");
    }
}

void GridDissolve::PlayClose()
{
    FindParts();
    engine::MeshRenderer* renderer = renderer_.Get();
    // Must be read before SetMaterial below swaps the material whose amount is being tested.
    const std::shared_ptr<engine::Material>& current =
        renderer != nullptr ? renderer->GetSharedMaterial() : openMaterial_;
    if (!current || current->GetFloat("_Amount") == 0.0f)
    {
        return; // never opened
    }
    SetMaterial(mat_close);
    if (engine::Animator* animator = animator_.Get(); animator && animator->GetObject()->ActiveInHierarchy())
    {
        animator->Play("close");
    }
}

void GridDissolve::EndClose()
{
    SetMaterial(mat_open);
    if (engine::SceneObject* parent = GetObject()->Parent())
    {
        parent->SetActive(false);
    }
}

void GridDissolve::RegisterType()
{
    // EndOpen and PlayIdle are empty but still registered, so clip events naming them find a
    // method.
    engine::TypeRegistry::Register<GridDissolve>("GridDissolve")
        .Field("mat_open", &GridDissolve::mat_open)
        .Field("mat_close", &GridDissolve::mat_close)
        .Field("mat_idle", &GridDissolve::mat_idle)
        .Method("PlayOpen", &GridDissolve::PlayOpen)
        .Method("PlayClose", &GridDissolve::PlayClose)
        .Method("EndClose", &GridDissolve::EndClose)
        .Method("EndOpen", &GridDissolve::EndOpen)
        .Method("PlayIdle", &GridDissolve::PlayIdle);
}

void RegisterGridDissolve()
{
    GridDissolve::RegisterType();
}
