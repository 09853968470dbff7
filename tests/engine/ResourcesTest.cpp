/*
 * Exercises the resource loader on files written to a temporary folder and on object templates
 * registered in code. WriteAsset puts files where the engine looks for assets, and RegisterPopup
 * supplies a small tree whose components log when they wake. The tests then load atlases and text
 * or instantiate templates, and check results, wake order and errors. A missing resource is
 * reported by an empty result, whereas a malformed listing or a misused template throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "engine/Atlas.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

using namespace engine;

namespace {

struct Woken : Component {
    // Shared by all instances because the template factory has no fixture at hand to pass in. The
    // fixture sets it before each test and clears it afterwards, so a late Awake never writes to a
    // dead vector.
    static inline std::vector<std::string>* log = nullptr;
    void Awake() override {
        if (log) log->push_back("Awake:" + Owner().Name());
    }
};

struct ResourcesTest : ::testing::Test {
    TempFolder dir;
    // Built from the paths of dir, so dir must be declared first; it also outlives the engine, as
    // members are destroyed in reverse order.
    Engine eng{EngineConfig{dir / "data", dir / "assets", 1, true}};
    std::vector<std::string> log;

    void SetUp() override { Woken::log = &log; }
    void TearDown() override { Woken::log = nullptr; }
    // Creates the folders first, since an ofstream does not, and writes in binary so that line
    // endings and odd bytes arrive exactly as given.
    void WriteAsset(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir / "assets" / path).parent_path());
        std::ofstream(dir / "assets" / path, std::ios::binary) << text;
    }
    void RegisterPopup() {
        // Two of the four objects carry Woken, so each copy that wakes adds two lines to the log.
        // Calling this twice in one test registers the same name again, which throws.
        eng.Res().RegisterTemplate("Prefabs/Popup/Popup_Common", [] {
            auto root = SceneObject::Create("Popup_Common");
            root->AddComponent<Woken>();
            root->CreateChild("Title").AddComponent<Woken>();
            root->CreateChild("Buttons").CreateChild("Yes");
            return root;
        });
    }
};

TEST_F(ResourcesTest, AtlasesListTheirSpritesInFileOrder) {
    // Packs the awkward input into one file: a byte order mark before a comment, CRLF and LF
    // endings, a blank line, outer spaces to trim and an inner space to keep. Were the mark not
    // removed, the first line would not begin with # and would pass for a sprite.
    WriteAsset("Atlases/UI.txt", "\xEF\xBB\xBF# buttons\r\nbtn_yes\r\n\r\n  btn_no  \nicon gold\n");
    const Atlas* ui = eng.Res().GetAtlas("UI");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Sprites(), (std::vector<std::string>{"btn_yes", "btn_no", "icon gold"}));
    EXPECT_EQ(eng.Res().GetAtlas("Atlases/UI"), ui);  // the resource path names the same atlas
    EXPECT_TRUE(eng.Res().HasSprite("UI", "btn_no"));
    EXPECT_TRUE(eng.Res().HasSprite("Atlases/UI", "icon gold"));
    EXPECT_FALSE(eng.Res().HasSprite("UI", "btn"));
    EXPECT_FALSE(eng.Res().HasSprite("UI", "# buttons"));
}

TEST_F(ResourcesTest, AMissingAtlasIsReportedAndHasNoSprites) {
    EXPECT_EQ(eng.Res().GetAtlas("Monsters"), nullptr);
    EXPECT_NE(eng.Res().LastError().find("Atlases/Monsters.txt"), std::string::npos);
    EXPECT_FALSE(eng.Res().HasSprite("Monsters", "slime"));
    EXPECT_EQ(eng.Res().GetAtlas("../assets/Atlases/UI"), nullptr);
}

TEST_F(ResourcesTest, AMalformedAtlasNamesFileAndLine) {
    WriteAsset("Atlases/Tanks.txt", "tank_0\ntank_1\n\ntank_0\n");
    WriteAsset("Atlases/Bad.txt", std::string("ok\nbro\x01ken\n"));
    struct Case {
        const char* atlas;
        const char* where;
    };
    for (Case c : {Case{"Tanks", "Atlases/Tanks.txt line 4"}, Case{"Bad", "Atlases/Bad.txt line 2"}}) {
        try {
            eng.Res().GetAtlas(c.atlas);
            // Reached only if nothing was thrown; without it an accepted bad listing would pass
            // unnoticed.
            ADD_FAILURE() << c.atlas << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST_F(ResourcesTest, LoadingEveryAtlasStopsAtABadListing) {
    WriteAsset("Atlases/A.txt", "a\n");
    EXPECT_NO_THROW(eng.Res().LoadAllAtlases());
    WriteAsset("Atlases/B.txt", "b\nb\n");
    // B was written after the first call succeeded, so the second call has to look at the folder
    // again to find its duplicate.
    EXPECT_THROW(eng.Res().LoadAllAtlases(), std::runtime_error);
}

TEST_F(ResourcesTest, InstantiateBuildsAFreshTreeUnderTheParent) {
    RegisterPopup();
    EXPECT_TRUE(eng.Res().HasTemplate("Prefabs/Popup/Popup_Common"));
    Scene& scene = eng.CreateScene("T");
    scene.Activate();
    SceneObject& canvas = scene.CreateRoot("PopupCanvas");

    SceneObject* a = eng.Res().Instantiate("Prefabs/Popup/Popup_Common", &canvas);
    SceneObject* b = eng.Res().Instantiate("Prefabs/Popup/Popup_Common", &canvas);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Parent(), &canvas);
    EXPECT_EQ(canvas.ChildCount(), 2u);
    // Both copies share the name Popup_Common under the canvas, and the path resolves to the
    // first, which is a.
    EXPECT_EQ(canvas.FindPath("Popup_Common/Buttons/Yes"), a->FindPath("Buttons/Yes"));
    EXPECT_NE(b->FindPath("Buttons/Yes"), nullptr);
    // Placed in a live scene, every object of the copy wakes at once.
    EXPECT_EQ(log, (std::vector<std::string>{"Awake:Popup_Common", "Awake:Title", "Awake:Popup_Common", "Awake:Title"}));
}

TEST_F(ResourcesTest, InstantiateUnderADetachedParentWaitsToWake) {
    RegisterPopup();
    auto holder = SceneObject::Create("Holder");
    ASSERT_NE(eng.Res().Instantiate("Prefabs/Popup/Popup_Common", holder.get()), nullptr);
    EXPECT_TRUE(log.empty());
    Scene& scene = eng.CreateScene("T");
    scene.Activate();
    scene.AddRoot(std::move(holder));
    // The copy stayed silent while its holder was in no scene; adding the holder to an active one
    // wakes both Woken components.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ResourcesTest, InstantiateWithoutParentGoesToTheActiveScene) {
    RegisterPopup();
    eng.Scenes().Register("World", [](Scene& s) { s.CreateRoot("WorldRoot"); });
    // A scene has to be active in the scene manager before a null parent is used, as that is where
    // the copy becomes a root.
    eng.Scenes().LoadNow("World");
    SceneObject* popup = eng.Res().Instantiate("Prefabs/Popup/Popup_Common", nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Parent(), nullptr);
    EXPECT_EQ(popup->GetScene(), eng.Scenes().Active());
    EXPECT_TRUE(popup->ActiveInHierarchy());
}

TEST_F(ResourcesTest, TemplateMistakesAreClear) {
    // An unknown name gives null and leaves the path in LastError. Registering a name twice, or a
    // factory that returns no object, throws logic_error instead.
    EXPECT_EQ(eng.Res().Instantiate("Prefabs/Popup/Popup_Nothing", nullptr), nullptr);
    EXPECT_NE(eng.Res().LastError().find("Prefabs/Popup/Popup_Nothing"), std::string::npos);
    RegisterPopup();
    EXPECT_THROW(RegisterPopup(), std::logic_error);
    eng.Res().RegisterTemplate("Prefabs/Empty", [] { return std::unique_ptr<SceneObject>(); });
    EXPECT_THROW(eng.Res().Instantiate("Prefabs/Empty", nullptr), std::logic_error);
}

TEST_F(ResourcesTest, TextResourcesKeepTheirLookup) {
    WriteAsset("CSV/TankBaseData.csv", "index,name\n0,a\n");
    // The path is given without its .csv extension, and a missing text tests as false rather than
    // throwing.
    EXPECT_EQ(eng.Res().LoadText("CSV/TankBaseData"), "index,name\n0,a\n");
    EXPECT_FALSE(eng.Res().LoadText("CSV/Missing"));
}

}  // namespace
