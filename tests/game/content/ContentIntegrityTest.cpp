// Every name the game plays, opens or loads must resolve in the shipped assets. The names are
// found where they are written, not listed here: member defaults and calls in the sources, the
// fields of templates, the scene and clips, material textures and the tables' resource columns.
#include "framework/PanelName.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The path comes from the build as a macro. kAssets is built from it, so the two must stay in this
// order.
const fs::path kSource = RINGSHOT_SOURCE_DIR;
const fs::path kAssets = kSource / "assets";

// Says where a name is looked up. It is also the first half of the key in uses_, so the same name
// used as two kinds is checked twice, and the report comes out sorted in this order.
enum class Kind
{
    Sound,
    Music,
    Template,
    Panel,
    Sprite,
    Material,
    Texture,
    Mesh,
    Clip,
    Marker,
};

const char* KindText(Kind kind)
{
    switch (kind)
    {
    case Kind::Sound:
        return "sound";
    case Kind::Music:
        return "music";
    case Kind::Template:
        return "template";
    case Kind::Panel:
        return "panel";
    case Kind::Sprite:
        return "sprite";
    case Kind::Material:
        return "material";
    case Kind::Texture:
        return "texture";
    case Kind::Mesh:
        return "mesh";
    case Kind::Clip:
        return "clip";
    case Kind::Marker:
        return "tutorial marker";
    }
    // The switch has no default, so a compiler can warn when a new kind is added without a text
    // here.
    return "?";
}

// The name is matched with Glob, so one line can cover a family of names. The owner is only
// printed, to show which panel a stale line belongs to.
struct NotYetBuilt
{
    Kind kind;
    const char* name; // '*' stands for any text
    const char* owner;
};

// Names whose panel or template is not built yet, one per line with the panel it belongs to.
// Delete a panel's lines when it lands: a line that no missing name matches fails the test.
// Empty while every named panel is built; a vector, as an array may not be empty.
const std::vector<NotYetBuilt> kNotYetBuilt = {
};

// Values with no panel class that nothing opens.
const std::set<std::string> kNeverOpened = {"None", "old", "Login", "ChildLock", "ChoosePanel"};

// How the game reads a table's resource column: the name it makes from the cell ({0}).
struct ColumnUse
{
    const char* table;
    const char* column;
    Kind kind;
    // With "effect/{0}_distance", a cell of ball_01 asks for the template effect/ball_01_distance.
    // A column that is read in several ways has one row for each.
    const char* pattern;
};

const ColumnUse kColumns[] = {
    {"BulletSkinConfig", "res", Kind::Template, "effect/{0}_distance"},
    {"BulletSkinConfig", "res", Kind::Template, "effect/{0}_time"},
    {"BulletSkinConfig", "resboom", Kind::Template, "effect/{0}"},
    {"BulletSkinConfig", "icon", Kind::Sprite, "{0}"},
    {"ConstellationConfig", "icon", Kind::Sprite, "{0}"},
    {"ConstellationConfig", "icon", Kind::Sprite, "TT_{0}"},
    {"ConstellationConfig", "icon", Kind::Template, "star_{0}"},
    {"AchievementConfig", "icon", Kind::Sprite, "{0}"},
    {"DailyRewardConfig", "Icon", Kind::Sprite, "{0}"},
    {"GoldStoreConfig", "Icon", Kind::Sprite, "{0}"},
};

// Matches the whole text against a pattern in which '*' stands for any run of characters, none
// included. It goes through once and remembers only the latest star; on a mismatch that star takes
// one more character. For "a*bc" and "abbc" the star first takes nothing, fails at the second b,
// then takes the first b and matches. Case counts, and '/' is nothing special, so a star can reach
// into subfolders.
bool Glob(const std::string& pattern, const std::string& text)
{
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string::npos;
    std::size_t mark = 0;
    while (t < text.size())
    {
        // A star in the pattern must not be taken as a plain character, even when the text has one
        // too: otherwise "a*" would use up the star of "a*b" and then fail at the b.
        if (p < pattern.size() && pattern[p] != '*' && pattern[p] == text[t])
        {
            ++p;
            ++t;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            // The star starts out matching nothing; mark is the place in the text where its run
            // ends so far.
            star = p++;
            mark = t;
        }
        else if (star != std::string::npos)
        {
            p = star + 1;
            t = ++mark;
        }
        else
        {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may only be stars, which can match
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
    {
        ++p;
    }
    return p == pattern.size();
}

// "{0}" and the like become '*': a name made at run time is checked as a family.
std::string Placeholders(const std::string& name)
{
    // Only digits in braces count, so "sky_{0}" becomes "sky_*". Such a family resolves as soon as
    // one shipped name fits; the single numbers are not checked.
    return std::regex_replace(name, std::regex(R"(\{\d+\})"), "*");
}

std::string Relative(const fs::path& path)
{
    // Forward slashes on every platform, so reported places look the same everywhere.
    return fs::relative(path, kSource).generic_string();
}

// What the shipped folder holds.
class ShippedContent
{
  public:
    ShippedContent()
    {
        for (const auto& entry : fs::recursive_directory_iterator(kAssets))
        {
            if (entry.is_regular_file())
            {
                // Kept relative to assets, with forward slashes and the extension, which is the
                // form that Resolves builds. The comparison minds case even where the file system
                // does not.
                files_.push_back(fs::relative(entry.path(), kAssets).generic_string());
            }
        }
        std::ifstream manifest(kAssets / "Image" / "sprites.json");
        // Parsing without exceptions gives a discarded value for a missing or broken manifest.
        // That is not an object, so the sprite list stays empty and sprites can then only resolve
        // as loose image files.
        const nlohmann::json parsed = nlohmann::json::parse(manifest, nullptr, false);
        if (parsed.is_object() && parsed.contains("sprites") && parsed["sprites"].is_object())
        {
            for (const auto& [name, value] : parsed["sprites"].items())
            {
                sprites_.push_back(name);
            }
        }
    }

    // These three lists come from the scans and not from the folder listing, so Resolves gives a
    // full answer only after all the scans have run.
    void AddObjectName(const std::string& name) { objects_.push_back(name); }
    void AddMesh(const std::string& name) { meshes_.push_back(name); }
    void AddPanelTemplate(const std::string& name) { panels_.push_back(name); }

    // The name may hold stars from Placeholders and acts as the pattern; the shipped names are the
    // text it is matched against.
    bool Resolves(Kind kind, const std::string& name) const
    {
        switch (kind)
        {
        case Kind::Sound:
            // Names come both bare and as full paths: ball_enter is looked for as
            // Sound/sfx/ball_enter.ogg or .wav, while one that starts with Sound/ is used as it
            // stands.
            return File(name.starts_with("Sound/") ? name : "Sound/sfx/" + name, {".ogg", ".wav"});
        case Kind::Music:
            return File(name.starts_with("Sound/") ? name : "Sound/bgm/" + name, {".ogg", ".wav"});
        case Kind::Template:
            // The prefix is taken off first, so a name written with it does not end up under
            // Prefab/Prefab/.
            return File("Prefab/" + Strip(name, "Prefab/"), {".json"});
        case Kind::Panel:
            return Any(panels_, name);
        case Kind::Sprite:
            // A sprite may be an entry of the manifest or an image file of its own.
            return Any(sprites_, name) || File("Image/" + name, {".png", ".jpg"});
        case Kind::Material:
            return File(name, {".json"}) || File("Materials/" + name, {".json"});
        case Kind::Texture:
            // The empty extension accepts a name that already carries its own.
            return File(name, {"", ".png", ".jpg"});
        case Kind::Mesh:
            return Any(meshes_, name);
        case Kind::Clip:
            // Clip names are recorded with their Anim/ folder, so they are already paths below
            // assets.
            return File(name, {".json"});
        case Kind::Marker:
            return Any(objects_, name);
        }
        return false;
    }

  private:
    static std::string Strip(const std::string& name, const std::string& prefix)
    {
        return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
    }
    static bool Any(const std::vector<std::string>& known, const std::string& pattern)
    {
        return std::any_of(known.begin(), known.end(),
                           [&](const std::string& k) { return Glob(pattern, k); });
    }
    bool File(const std::string& stem, std::initializer_list<const char*> extensions) const
    {
        for (const char* extension : extensions)
        {
            if (Any(files_, stem + extension))
            {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> files_;
    std::vector<std::string> sprites_;
    std::vector<std::string> objects_;
    std::vector<std::string> meshes_;
    std::vector<std::string> panels_;
};

// The kind a field or member names by its name, or none. A value under "Anim/" is a clip whatever holds it.
std::optional<Kind> KindOfKey(const std::string& key, const std::string& value, const std::string& parent)
{
    // The order of the checks decides. The value comes first, then the parent, because the keys
    // under "textures" are shader names such as _MainTex that say nothing about the kind.
    if (value.starts_with("Anim/"))
    {
        return Kind::Clip;
    }
    if (parent == "textures")
    {
        return Kind::Texture;
    }
    // Static, so the expressions are compiled once although this runs for every string in the
    // assets. Each must match the whole key, and the first that does wins.
    static const std::vector<std::pair<std::regex, Kind>> rules = {
        {std::regex(R"(^sound(_\w+)?s?$)"), Kind::Sound},
        {std::regex(R"(^(music|bgm)(_\w+)?$)"), Kind::Music},
        {std::regex(R"(^(\w*[Tt]emplate\w*)$)"), Kind::Template},
        {std::regex(R"(^(materials?|skybox|(mat|material)_\w+)$)"), Kind::Material},
        {std::regex(R"(^(sprites?|(sprite|spr)_\w+)$)"), Kind::Sprite},
        {std::regex(R"(^(mesh|\w*Mesh)$)"), Kind::Mesh},
    };
    for (const auto& [rule, kind] : rules)
    {
        if (std::regex_match(key, rule))
        {
            return kind;
        }
    }
    std::string lower = key;
    // The unsigned char matters: std::tolower is undefined for the negative values a plain char
    // may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Many keys contain "panel" without naming one, so the value must be a known panel name as
    // well: trans_panel with "Bg/Panel" is not a use. kNeverOpened plays no part here; only "None"
    // is excluded.
    if (lower.find("panel") != std::string::npos && ParsePanelName(value) && value != "None")
    {
        return Kind::Panel;
    }
    return std::nullopt;
}

struct Found
{
    std::set<std::string> where;
};

class ContentIntegrityTest : public ::testing::Test
{
  protected:
    // Every scan reports through here. It only records the use and looks nothing up, so a name may
    // be used before the scan that finds its object, mesh or panel has run.
    void Use(Kind kind, std::string name, const std::string& where)
    {
        name = Placeholders(name);
        // A bare placeholder, a folder alone or a sentence (a log line) names nothing.
        if (name.find_first_not_of("*/") == std::string::npos || name.ends_with("/") ||
            name.find(' ') != std::string::npos)
        {
            // An empty name ends here too, as it has no character other than '*' and '/'.
            // Placeholders are replaced first, so "{0}" has become "*" by now and is dropped.
            return;
        }
        Found& found = uses_[{kind, name}];
        // Three places are enough to find a name again and keep the report short; the set drops
        // repeats of the same place.
        if (found.where.size() < 3)
        {
            found.where.insert(where);
        }
    }

    // Templates, the scene, clips, materials and the colour schemes: every object name is a place
    // a marker can be, every named field a use.
    void WalkJson(const nlohmann::json& node, const std::string& key, const std::string& parent,
                  const std::string& where)
    {
        if (node.is_object())
        {
            // Done for an object at any depth, whether or not it is a scene object, so a named
            // entry inside a field counts as a marker place as well.
            if (auto name = node.find("name"); name != node.end() && name->is_string())
            {
                content_.AddObjectName(name->get<std::string>());
            }
            for (const auto& component : node.value("components", nlohmann::json::array()))
            {
                const nlohmann::json fields = component.value("fields", nlohmann::json::object());
                const std::string panel = fields.value("panel_name", std::string());
                // A panel counts as shipped only when the file is named after it: StorePanel must
                // be set in a StorePanel.json. The same panel_name in a file of another name adds
                // nothing.
                if (!panel.empty() && fs::path(where).stem() == panel)
                {
                    content_.AddPanelTemplate(panel);
                }
            }
            for (const auto& [childKey, child] : node.items())
            {
                // The current key goes down as the parent. For "textures": {"_MainTex":
                // "effect/ring_glow"} the string arrives with the key _MainTex and the parent
                // textures, which makes it a texture.
                WalkJson(child, childKey, key, where);
            }
        }
        else if (node.is_array())
        {
            for (const auto& child : node)
            {
                // Elements keep the key and parent of their array, so each string in a "sprites"
                // list is judged as if it stood under "sprites" itself.
                WalkJson(child, key, parent, where);
            }
        }
        else if (node.is_string())
        {
            const std::string value = node.get<std::string>();
            if (std::optional<Kind> kind = KindOfKey(key, value, parent); kind && !value.empty())
            {
                Use(*kind, value, where);
            }
        }
    }

    void ScanJsonFolder(const std::string& folder)
    {
        for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder))
        {
            if (entry.path().extension() != ".json" || entry.path().filename() == "sprites.json")
            {
                continue;
            }
            std::ifstream in(entry.path());
            const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
            // A broken file fails the test, but the scan goes on, so one run reports all of them.
            if (document.is_discarded())
            {
                ADD_FAILURE() << Relative(entry.path()) << " is not JSON";
                continue;
            }
            WalkJson(document, "", "", Relative(entry.path()));
        }
    }

    void ScanTables()
    {
        const std::regex marker(R"(guidePos_\d+)");
        for (const auto& entry : fs::directory_iterator(kAssets / "Config" / "Json"))
        {
            if (!entry.is_regular_file())
            {
                continue; // Config/Json/Config: rows of the reflective loader, not game tables
            }
            std::ifstream in(entry.path());
            const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
            const std::string table = entry.path().stem().string();
            const std::string where = Relative(entry.path());
            for (const nlohmann::json& row : document.value("dataMaps", nlohmann::json::array()))
            {
                // No early exit: one column can stand in several rows of kColumns, and each makes
                // its own name.
                for (const ColumnUse& use : kColumns)
                {
                    // The type is checked before the text is read, because get throws on a cell
                    // that is not a string. Column names mind case, so "icon" and "Icon" are
                    // different columns.
                    if (table == use.table && row.contains(use.column) && row[use.column].is_string() &&
                        !row[use.column].get<std::string>().empty())
                    {
                        Use(use.kind,
                            std::regex_replace(use.pattern, std::regex(R"(\{0\})"),
                                               row[use.column].get<std::string>()),
                            where + " " + use.column);
                    }
                }
                for (const auto& [column, cell] : row.items())
                {
                    // Kept in a named variable because the regex iterator below points into it. A
                    // cell that is not a string becomes empty text and gives no matches.
                    const std::string text = cell.is_string() ? cell.get<std::string>() : std::string();
                    // Markers are picked out of longer text, so a cell with guidePos_1 and
                    // guidePos_2 in it gives two uses.
                    for (std::sregex_iterator it(text.begin(), text.end(), marker), end; it != end; ++it)
                    {
                        Use(Kind::Marker, it->str(), where + " " + column);
                    }
                }
            }
        }
    }

    // Member defaults ("std::string sound_ball = \"ball_enter\";"), loads and plays by literal name,
    // resource paths in literals, and the panels that code opens.
    void ScanSources()
    {
        // The raw strings need the "re" delimiter, since the patterns contain )" themselves, which
        // would end a plain one. A comparison such as name == "Cube" does not match here, as the
        // quote must follow a single equals sign.
        static const std::regex member(R"re(\b(\w+)\s*=\s*"([^"]+)")re");
        // In each rule the first group is the name. The rules see one line at a time, so a call
        // and its literal must share a line. Several rules may hit the same text, which does no
        // harm because uses_ merges equal names.
        static const std::vector<std::pair<std::regex, Kind>> calls = {
            {std::regex(R"re(\b(?:toSoundPath|PlaySound|PlayEffect|PlayEffectOneShot)\(\s*"([^"]+)")re"),
             Kind::Sound},
            {std::regex(R"re(\b(?:PlayMusic|toMusicPath)\(\s*"([^"]+)")re"), Kind::Music},
            {std::regex(R"re(\b(?:Templates::\w+|LoadUI|LoadEffectObj|toPrefabPath)\(\s*"([^"]+)")re"),
             Kind::Template},
            {std::regex(R"re(\bMaterial::Load\(\s*(?:engine::Format\(\s*)?"([^"]+)")re"), Kind::Material},
            {std::regex(R"re(\b(?:LoadSprite|Sprite::Load)\(\s*"([^"]+)")re"), Kind::Sprite},
            {std::regex(R"re(\bLoadTexture\(\s*"([^"]+)")re"), Kind::Texture},
            {std::regex(R"re(\bMeshLibrary::Find\(\s*"([^"]+)")re"), Kind::Mesh},
            {std::regex(R"re("(Sound/sfx/[^"]+)")re"), Kind::Sound},
            {std::regex(R"re("(Sound/bgm/[^"]+)")re"), Kind::Music},
            {std::regex(R"re("(Anim/[^"]+)")re"), Kind::Clip},
            {std::regex(R"re("Prefab/([^"]+)")re"), Kind::Template},
            {std::regex(R"re(\b(?:OpenPanel|HandOverTo|HandOver|ChangePanel)\([^;]*?PanelName::(\w+))re"),
             Kind::Panel},
        };
        static const std::regex registered(R"re(\bMeshLibrary::Register\(\s*"([^"]+)")re");
        static const std::regex primitive(R"re(\bname == "([^"]+)")re");
        // A new source folder has to be added here, or the names written in it are not checked.
        for (const char* folder :
             {"app", "data", "engine", "framework", "gameplay", "platform", "presentation", "screens"})
        {
            for (const auto& entry : fs::recursive_directory_iterator(kSource / folder))
            {
                const std::string extension = entry.path().extension().string();
                if (extension != ".cpp" && extension != ".h")
                {
                    continue;
                }
                std::ifstream in(entry.path());
                int number = 0;
                for (std::string line; std::getline(in, line);)
                {
                    // Counted before anything is skipped, so the reported numbers agree with the
                    // file.
                    ++number;
                    const std::size_t code = line.find_first_not_of(" \t");
                    // Blank lines and lines that are wholly a comment are passed over, so a name
                    // in an example is no use. A comment after code on the same line is still
                    // scanned.
                    if (code == std::string::npos || line.compare(code, 2, "//") == 0)
                    {
                        continue;
                    }
                    const std::string where = Relative(entry.path()) + ":" + std::to_string(number);
                    // Meshes are made in code and have no files to look for, so the known names
                    // are gathered from the places that register or compare them. The plain
                    // comparison counts in MeshLibrary.cpp only, since elsewhere it could be about
                    // anything.
                    if (line.find("MeshLibrary::Register(") != std::string::npos ||
                        (entry.path().filename() == "MeshLibrary.cpp" &&
                         line.find("name == \"") != std::string::npos))
                    {
                        std::smatch m;
                        if (std::regex_search(line, m, registered) || std::regex_search(line, m, primitive))
                        {
                            content_.AddMesh(m[1]);
                        }
                    }
                    // Saves running the expressions on lines where none can match. It holds as
                    // long as each rule needs a quote or PanelName::, so a rule that needs neither
                    // would have to widen this test.
                    if (line.find('"') == std::string::npos && line.find("PanelName::") == std::string::npos)
                    {
                        continue;
                    }
                    for (std::sregex_iterator it(line.begin(), line.end(), member), end; it != end; ++it)
                    {
                        const std::string value = (*it)[2];
                        // Source lines have no parent key, so textures are found here through the
                        // LoadTexture rule and not by member name.
                        if (std::optional<Kind> kind = KindOfKey((*it)[1], value, ""))
                        {
                            Use(*kind, value, where);
                        }
                    }
                    for (const auto& [rule, kind] : calls)
                    {
                        for (std::sregex_iterator it(line.begin(), line.end(), rule), end; it != end; ++it)
                        {
                            Use(kind, (*it)[1], where);
                        }
                    }
                }
            }
        }
    }

    // Every value of the panel list is a panel the game can open, but for those nothing opens.
    void ScanPanelNames()
    {
        std::ifstream in(kSource / "framework" / "PanelName.h");
        // Takes lines of the form "Name = 12,": a value without its own number or without the
        // comma after it is not seen.
        static const std::regex value(R"(^\s*(\w+)\s*=\s*\d+\s*,)");
        for (std::string line; std::getline(in, line);)
        {
            std::smatch m;
            if (std::regex_search(line, m, value) && kNeverOpened.count(m[1]) == 0)
            {
                Use(Kind::Panel, m[1], "framework/PanelName.h");
            }
        }
    }

    ShippedContent content_;
    // Ordered by kind and then by name, which groups the report of missing names by kind.
    std::map<std::pair<Kind, std::string>, Found> uses_;
};

TEST_F(ContentIntegrityTest, EveryNameTheGameUsesResolvesToAShippedFileOrObject)
{
    // All the scans must come before the first Resolves, as they also collect the object, mesh and
    // panel names it looks in. Among themselves their order is free.
    ScanJsonFolder("Prefab");
    ScanJsonFolder("Scene");
    ScanJsonFolder("Anim");
    ScanJsonFolder("Materials");
    // The game tables lie below Config, so their rows are walked by key here and read again by
    // column in ScanTables.
    ScanJsonFolder("Config");
    ScanSources();
    ScanTables();
    ScanPanelNames();
    // Without this, a scan that finds no files would pass, since nothing would be missing.
    ASSERT_GT(uses_.size(), 100u)
        << "the scan found almost nothing: are the sources and assets where they were?";

    std::ostringstream missing;
    std::vector<bool> pendingUsed(std::size(kNotYetBuilt), false);
    for (const auto& [use, found] : uses_)
    {
        const auto& [kind, name] = use;
        if (content_.Resolves(kind, name))
        {
            // A name that resolves never marks a line of kNotYetBuilt, so once a panel has landed
            // its line is left unmarked and shows up as stale below.
            continue;
        }
        bool pending = false;
        // Runs through the whole list even after a match: two patterns may cover the same name,
        // and both must be marked or one would be reported as stale.
        for (std::size_t i = 0; i < std::size(kNotYetBuilt); ++i)
        {
            if (kNotYetBuilt[i].kind == kind && Glob(kNotYetBuilt[i].name, name))
            {
                pendingUsed[i] = true;
                pending = true;
            }
        }
        if (!pending)
        {
            missing << "  " << KindText(kind) << " \"" << name << "\", used at";
            for (const std::string& where : found.where)
            {
                missing << ' ' << where;
            }
            missing << '\n';
        }
    }
    // The names are collected first and reported together, so one run shows everything that is
    // missing.
    EXPECT_TRUE(missing.str().empty()) << "names that resolve to nothing shipped:\n" << missing.str();

    std::ostringstream stale;
    for (std::size_t i = 0; i < std::size(kNotYetBuilt); ++i)
    {
        if (!pendingUsed[i])
        {
            stale << "  " << KindText(kNotYetBuilt[i].kind) << " \"" << kNotYetBuilt[i].name << "\" ("
                  << kNotYetBuilt[i].owner << ")\n";
        }
    }
    EXPECT_TRUE(stale.str().empty())
        << "these now resolve or are no longer used: delete their lines from kNotYetBuilt:\n"
        << stale.str();
}

// The scan must see the ways a name is written, or a missing one would pass unseen.
TEST(ContentIntegrityRules, FieldNamesSayWhatKindOfNameTheyHold)
{
    struct Case
    {
        const char* key;
        const char* value;
        const char* parent;
        std::optional<Kind> kind;
    };
    // The key decides in most cases: sound_click is a sound though its value is just "ui", and
    // text is nothing though its value is "Sound". The last entries guard against taking too much.
    const Case cases[] = {
        {"sound_ball", "ball_enter", "", Kind::Sound},
        {"sound_click", "ui", "", Kind::Sound},
        {"arcTemplate", "arcitem", "", Kind::Template},
        {"template", "GameRoot", "", Kind::Template},
        {"mat_createvortex_clip", "CreateVortex0", "", Kind::Material},
        {"material_border", "FieldBorder", "", Kind::Material},
        {"skybox", "Backdrop", "", Kind::Material},
        {"sprite", "common/coin", "", Kind::Sprite},
        {"particleMesh", "Cube", "", Kind::Mesh},
        {"clip", "Anim/star_pop", "", Kind::Clip},
        {"_MainTex", "effect/ring_glow", "textures", Kind::Texture},
        {"panelname", "StorePanel", "", Kind::Panel},
        {"FirstPanel", "LogoLoadingPanel", "", Kind::Panel},
        {"panel_name", "None", "", std::nullopt},
        {"trans_panel", "Bg/Panel", "", std::nullopt},
        {"text", "Sound", "", std::nullopt},
        {"method", "OnClickedPlay", "", std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(KindOfKey(c.key, c.value, c.parent), c.kind) << c.key << " = " << c.value;
    }
    EXPECT_TRUE(Glob("effect/ball_*", "effect/ball_01_distance"));
    // The text can be a family as well: a name made at run time keeps its star when it is compared
    // with a line of kNotYetBuilt.
    EXPECT_TRUE(Glob("skybox/sky_*", "skybox/sky_*"));
    EXPECT_FALSE(Glob("skin_*", "ball_01"));
    EXPECT_EQ(Placeholders("skybox/sky_{0}"), "skybox/sky_*");
}
} // namespace
