/*
 * Builds the start scene in code: root objects for the controllers, the popup canvas with two
 * sign-in blockers, and the title canvas with its convoy, sign-in panel and nickname entry. The
 * helpers create a group of objects and store pointers to them in the component that drives them.
 * LoginController is made early because the blockers and title widgets are written into its fields
 * as they appear. Canvases are filled while detached, then moved to their owner; the move passes
 * on ownership but leaves the objects where they are, so the stored pointers stay valid.
 */
#include "scenes/IntroSceneBuilder.h"

#include "data/LocalizeKey.h"
#include "data/TableController.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFlipbook.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/AdMobController.h"
#include "online/IAPController.h"
#include "online/LoginController.h"
#include "online/WebController.h"
#include "scenes/GameScenes.h"
#include "scenes/PopupTemplates.h"
#include "scenes/UiFactory.h"
#include "shell/IntroMotion.h"
#include "shell/IntroScene.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"

using namespace engine;

namespace {

// The loading canvas lives with SceneController and survives every scene change.
void BuildSceneController(Scene& scene) {
    auto holder = SceneObject::Create("SceneController");
    auto& controller = holder->AddComponent<SceneController>();
    auto canvas = UiFactory::Canvas("LoadingCanvas", 100);
    SceneObject& root = *canvas;
    Image& picture = UiFactory::Panel(root, "loading", {0, 0}, {720, 1280}, "loading_bg", Color{0.09f, 0.11f, 0.16f, 1});
    UiFactory::Label(picture.Owner(), "Title", {0, 160}, {640, 120}, "BRASSHOLD", 72);
    // The full-screen picture and the progress strip are separate children of the canvas and both
    // start inactive, so either can be shown without the other.
    picture.Owner().SetActive(false);
    // The bar and its tip stand on a dark band at the foot of the screen, where the lobby's tabs
    // appear once it has loaded: over a scene they cover nothing that can be pressed, and they let
    // every press through.
    SceneObject& progress = root.CreateChild("progressLoading");
    progress.GetTransform().SetLocalPosition({0, -560});
    progress.GetTransform().SetSize({720, 120});
    Image& band = UiFactory::Panel(progress, "Band", {0, 10}, {720, 120}, "", Color{0.05f, 0.07f, 0.11f, 0.8f});
    Image& barBack = UiFactory::Panel(progress, "loadingBar", {0, 0}, {600, 28}, "bar_back", Color{0.2f, 0.22f, 0.28f, 1});
    Image& barFill = UiFactory::Panel(barBack.Owner(), "Fill", {0, 0}, {600, 28}, "bar_fill", Color{0.35f, 0.75f, 1.0f, 1});
    barFill.SetFillMethod(Image::FillMethod::Horizontal);
    // An image added to this strip needs the same setting, or it would catch presses meant for the
    // scene underneath.
    for (Image* image : {&band, &barBack, &barFill}) image->raycastTarget = false;
    auto& slider = barBack.Owner().AddComponent<Slider>();
    slider.SetFill(&barFill);
    slider.SetInteractable(false);
    Text& tip = UiFactory::Label(progress, "loadingTip", {0, 44}, {680, 40}, "", 26);
    progress.SetActive(false);
    controller.canvas = &root;
    controller.loading = &picture.Owner();
    controller.progressLoading = &progress;
    controller.loadingTip = &tip;
    controller.loadingBar = &slider;
    holder->AddChild(std::move(canvas));
    scene.AddRoot(std::move(holder));
}

// The title screen's road: monsters of the first chapter walk right with a column of tanks after
// them; IntroMotion moves them and drops the logo in.
void BuildConvoy(SceneObject& canvas, SceneObject& logo) {
    auto& motion = canvas.AddComponent<IntroMotion>();
    motion.logo = &logo;
    // Records the logo's resting height, 260 as Build places it, so the logo must already stand in
    // its final position when this runs.
    motion.logoHome = logo.GetTransform().LocalPosition().y;
    SceneObject& convoy = canvas.CreateChild("Convoy");
    // Between the logo and the sign-in panel, which stands over the lower half.
    convoy.GetTransform().SetLocalPosition({0, 60});
    Image& road = UiFactory::Panel(convoy, "Road", {0, 0}, {760, 120}, "road_1", Color::White());
    road.raycastTarget = false;
    constexpr float kSpeed = 70.0f;
    struct Piece {
        const char* name;
        float x, y, size;
        const char* sprite;
        const char* stem;
    };
    // An empty stem marks a tank, which has a single picture; a monster's stem is its sprite name
    // without the frame number. The monsters start right of the centre and the tanks follow from
    // -120 back to -360, the left edge of the 720-wide canvas.
    const Piece pieces[] = {
        {"Slime", 60, -8, 78, "enemy_slime_right_1", "enemy_slime_right_"},
        {"Beetle", 150, -12, 78, "enemy_beetle_right_1", "enemy_beetle_right_"},
        {"Bat", 110, 80, 70, "enemy_bat_right_1", "enemy_bat_right_"},
        {"Cannon", -120, 0, 96, "tank_0_2", ""},
        {"Rocket", -240, 0, 96, "tank_7_3", ""},
        {"Laser", -360, 0, 96, "tank_12_1", ""},
    };
    for (const Piece& p : pieces) {
        Image& image = UiFactory::Panel(convoy, p.name, {p.x, p.y}, {p.size, p.size}, p.sprite, Color::White());
        image.raycastTarget = false;
        // Tanks are drawn barrel up: a quarter turn points them down the road.
        if (!*p.stem) {
            image.GetTransform().SetLocalEuler({0, 0, -90});
        } else {
            // Walk frames 1, 2, 3, 2: a stride that swings back.
            auto& walk = image.Owner().AddComponent<ImageFlipbook>();
            // Frame names are stem plus number, so the slime runs through enemy_slime_right_1, _2,
            // _3 and _2 again. The atlas is taken from the picture already set, so the walk frames
            // must lie in the same one. Four frames of 0.15 seconds make a stride of 0.6 seconds.
            for (int frame : {1, 2, 3, 2}) walk.frames.push_back(AtlasSprite{image.GetSprite().atlas, p.stem + std::to_string(frame)});
            walk.frameTime = 0.15f;
        }
        // One speed for monsters and tanks keeps the gaps of the table above while the column
        // moves.
        motion.walkers.push_back({&image.Owner(), kSpeed});
    }
}

// A label child that shows a text of the localisation table.
void Localise(SceneObject& label, E_LocalizeKey key, const std::string& textKey = {}) {
    // The enum key is a required argument, so callers that name their text by string still have to
    // pass one; they use cancel.
    auto& localised = label.AddComponent<LocalizeKey>();
    localised.key = key;
    localised.textKey = textKey;
}

// The custom id/password panel, shown to a device without a stored sign-in.
void BuildSignInPanel(SceneObject& canvas, LoginController& login) {
    Image& panel = UiFactory::Panel(canvas, "_IOSPanel", {0, -250}, {600, 470}, "", Color{0.07f, 0.09f, 0.13f, 0.92f});
    SceneObject& p = panel.Owner();
    InputField& id = UiFactory::Input(p, "_IOS_ID", {0, 165}, {520, 80}, "ID");
    // Relies on UiFactory::Input creating a child called "Placeholder": the result is dereferenced
    // without a check, here and for the other input fields.
    Localise(*id.Owner().FindChild("Placeholder"), E_LocalizeKey::cancel, "signin_id");
    // Sixteen letters of up to four bytes stay within the 64 bytes an account id may have.
    id.SetCharacterLimit(16);
    InputField& pw = UiFactory::Input(p, "_IOS_PW", {0, 70}, {520, 80}, "Password");
    Localise(*pw.Owner().FindChild("Placeholder"), E_LocalizeKey::cancel, "signin_password");
    pw.SetContentType(InputField::ContentType::Password);
    pw.SetCharacterLimit(64);
    // The click handlers hold this Ref instead of the plain reference and test it first, so a
    // click does nothing once it no longer refers to a controller.
    engine::Ref<LoginController> ref(&login);
    Button& join = UiFactory::MakeButton(p, "joinButton", {-135, -40}, {250, 90}, "btn_yellow", "");
    Localise(*join.Owner().FindChild("Text"), E_LocalizeKey::join);
    join.onClick.AddListener([ref] {
        if (ref) ref->TryJoinCustom();
    });
    Button& enter = UiFactory::MakeButton(p, "loginButton", {135, -40}, {250, 90}, "btn_blue", "");
    Localise(*enter.Owner().FindChild("Text"), E_LocalizeKey::login);
    enter.onClick.AddListener([ref] {
        if (ref) ref->TryLoginCustom();
    });
    Button& guest = UiFactory::MakeButton(p, "guestButton", {0, -155}, {520, 80}, "btn_gray", "", 30);
    Localise(*guest.Owner().FindChild("Text"), E_LocalizeKey::cancel, "playAsGuest");
    guest.onClick.AddListener([ref] {
        if (ref) ref->TryGuestLogin();
    });
    p.SetActive(false);
    login._IOSPanel = &p;
    login._IOS_ID = &id;
    login._IOS_PW = &pw;
}

// The nickname entry of a new player.
void BuildNicknameEntry(SceneObject& canvas, LoginController& login) {
    // The panel, the input field and the confirm button are siblings on the canvas, not nested, so
    // each is hidden here on its own and has to be shown on its own. The panel comes first so that
    // the other two lie over it: it spans y -415 to -85, and the button at -355 fits inside.
    Image& back = UiFactory::Panel(canvas, "nicknameblock", {0, -250}, {600, 330}, "", Color{0.07f, 0.09f, 0.13f, 0.92f});
    Text& title = UiFactory::Label(back.Owner(), "title", {0, 110}, {520, 60}, "", 34);
    Localise(title.Owner(), E_LocalizeKey::nickname);
    back.Owner().SetActive(false);
    InputField& nickname = UiFactory::Input(canvas, "_inputField_GuestNickname", {0, -250}, {520, 80}, "");
    Localise(*nickname.Owner().FindChild("Placeholder"), E_LocalizeKey::nickname);
    nickname.SetCharacterLimit(16);
    nickname.Owner().SetActive(false);
    Button& confirm = UiFactory::MakeButton(canvas, "confirmButton", {0, -355}, {300, 90}, "btn_blue", "");
    Localise(*confirm.Owner().FindChild("Text"), E_LocalizeKey::Confirm);
    confirm.Owner().SetActive(false);
    login.nicknameblock = &back.Owner();
    login._inputField_GuestNickname = &nickname;
    login.confirmButton = &confirm;
}

}  // namespace

void IntroSceneBuilder::Build(Scene& scene) {
    GameScenes::AddMainCamera(scene);
    auto& login = scene.CreateRoot("LoginController").AddComponent<LoginController>();
    BuildSceneController(scene);
    scene.CreateRoot("WebController").AddComponent<WebController>();
    scene.CreateRoot("IAPController").AddComponent<IAPController>();
    scene.CreateRoot("AdMobController").AddComponent<AdMobController>();

    SceneObject& main = scene.CreateRoot("MainController");
    auto& mainController = main.AddComponent<MainController>();
    scene.CreateRoot("TableController").AddComponent<TableController>();
    SceneObject& popupCanvas = CreatePopupCanvas(scene);
    // The sign-in's blockers sit beneath every popup, so an error dialog stays pressable.
    for (auto [name, target] : {std::pair{"BackendBlock", &login.backendBlock}, std::pair{"LoginBlock", &login.block}}) {
        Image& blocker = UiFactory::Panel(popupCanvas, name, {0, 0}, {720, 1280}, "", Color{0, 0, 0, 0.25f});
        // Each blocker moves itself to the bottom, so the one made last ends up lowest: LoginBlock
        // lies beneath BackendBlock, and both beneath whatever the popup canvas already held.
        blocker.Owner().SetAsFirstSibling();
        blocker.Owner().SetActive(false);
        *target = &blocker.Owner();
    }

    auto title = UiFactory::Canvas("IntroCanvas", static_cast<int>(ConstValue::SORTLAYER_ORDER::UICanvas));
    UiFactory::Panel(*title, "Background", {0, 0}, {720, 1280}, "intro_bg", Color{0.12f, 0.16f, 0.22f, 1});
    Text& logo = UiFactory::Label(*title, "Logo", {0, 260}, {680, 160}, "BRASSHOLD", 96);
    BuildConvoy(*title, logo.Owner());
    Button& enter = UiFactory::MakeButton(*title, "enterButton", {0, -360}, {360, 110}, "btn_blue", "");
    enter.Owner().FindChild("Text")->AddComponent<LocalizeKey>().key = E_LocalizeKey::enter;
    enter.Owner().SetActive(false);
    // The login controller gets the button's object, while IntroScene below gets the Button
    // component of the same object. It starts hidden, so it cannot be pressed until something
    // activates it.
    login.enterButton = &enter.Owner();
    BuildSignInPanel(*title, login);
    BuildNicknameEntry(*title, login);
    login._subText = &UiFactory::Label(*title, "_subText", {0, -520}, {680, 60}, "", 28);
    scene.AddRoot(std::move(title));

    // Comes last because it needs both the enter button and the main controller. The button
    // reference is still good although the title canvas has been moved into the scene.
    auto& entry = scene.CreateRoot("IntroScene").AddComponent<IntroScene>();
    entry.enterButton = &enter;
    entry.mainController = &mainController;
}
