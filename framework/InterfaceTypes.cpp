/*
 * Registers the framework's interface types in one go and teaches ResourceManager to load sprites
 * by path. The loader is a lambda that runs later, when a sprite is requested, and turns a
 * resource path into a name inside the sprite folder.
 */
#include "framework/InterfaceTypes.h"

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "framework/BasePanel.h"
#include "framework/ChangeScaleByScreen.h"
#include "framework/DragOnePage.h"
#include "framework/EventPenetrate.h"
#include "framework/LocalisedText.h"
#include "framework/ResourceManager.h"
#include "framework/UIAlertItem.h"
#include "framework/UIAlertPanel.h"
#include "framework/UILoadingPanel.h"
#include "framework/UIPanelManager.h"
#include "framework/UIPortRange.h"
#include "framework/UISelfAdaption.h"
#include "framework/UITips.h"
#include "screens/LogoLoadingPanel.h"

void RegisterInterfaceTypes()
{
    RegisterBasePanel();
    RegisterUIPanelManager();
    RegisterUITips();
    RegisterUIAlertPanel();
    RegisterUIAlertItem();
    RegisterUILoadingPanel();
    RegisterDragOnePage();
    RegisterEventPenetrate();
    RegisterChangeScaleByScreen();
    RegisterUIPortRange();
    RegisterUISelfAdaption();
    RegisterLogoLoadingPanel();
    RegisterLocalisedText();

    // "Image/common/panel" is the sprite "common/panel" of the sprite folder.
    ResourceManager::RegisterPathLoader<engine::Sprite>("sprite", [](const std::string& path) {
        const std::string prefix = engine::Sprite::Folder() + "/";
        // rfind with position 0 tests only the start of the path, so a folder name further inside
        // does not count.
        if (path.rfind(prefix, 0) != 0)
        {
            engine::Log::Warning(path + ": sprites are read from " + prefix + " only");
            // An empty pointer of the same type as the other return, since the lambda's return
            // type is deduced from both.
            return std::shared_ptr<engine::Sprite>();
        }
        return engine::Sprite::Load(path.substr(prefix.size()));
    });
}
